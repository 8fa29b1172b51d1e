#include "app/main_loop.hpp"

#include <new>
#include <optional>
#include <string>

#include "app/alt_keys.hpp"
#include "app/error_recovery.hpp"
#include "app/key_map.hpp"
#include "core/changes.hpp"
#include "core/step_reference.hpp"
#include "editing/paste.hpp"
#include "editing/typing.hpp"
#include "model/editor_error.hpp"
#include "model/references.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"

namespace okupad {

namespace {

ResumePoint typeCharacter(Editor& ed, PcKey key) {
    if (!roomForTypedCharacter(ed)) {
        // What was typed before still fits and is kept.
        commitRow(ed);
        throw EditorError(err::textMemoryFull, ref::typing);
    }
    if (ed.state.insertMode) {
        ed.typedRow.markTyped();
        StepReference inserting(ed, ref::insertCharacter);
        if (insertCharacter(ed, key) == InsertOutcome::handled) return ResumePoint::redisplayStatus;
    }
    typeOver(ed, key);
    return ResumePoint::echoCursorCell;
}

// The cell under the cursor written again, in the block's colours where the
// block is shown there.
void echoCursorCell(Editor& ed) {
    const EditorState& s = ed.state;
    const Window& w = s.window;
    unsigned char c = ed.console.charAt(w.cursorRow(), w.cursorCol());
    const int line = w.cursorLine();
    bool inBlock = s.block.shown && line >= s.block.firstLine && line <= s.block.lastLine &&
                   w.cursorCol() >= s.block.firstCol && w.cursorCol() <= s.block.lastCol;
    if (inBlock) useMarkColours(ed);
    writeAt(ed, w.cursorRow(), w.cursorCol(), std::string(1, static_cast<char>(c)));
    if (inBlock) useTextColours(ed);
}

LoopPosition awaitKey(Editor& ed) {
    showTextCursor(ed);
    PcKey key = ed.keyboard.readKey();
    if (key.isPaste()) {
        beforeKey(ed);
        return {pasteText(ed, ed.keyboard.takePaste())};
    }
    // An ALT key is examined again as the character it stands for.
    for (;;) {
        if (key.isPrintable()) {
            beforeKey(ed);
            return {typeCharacter(ed, key), key == PcKey::character(' ')};
        }
        std::optional<PcKey> translated = translateAltKey(ed.state, key);
        if (!translated) break;
        key = *translated;
    }
    return {dispatchKey(ed, key)};
}

}  // namespace

ResumePoint dispatchKey(Editor& ed, PcKey key) {
    const KeyBinding* binding = bindingOf(key);
    if (binding == nullptr) return ResumePoint::awaitKey;
    StepReference running(ed, binding->reference);
    beforeKey(ed);
    if (binding->typedRow == RowFirst::storedFirst) commitRow(ed);
    if (binding->typedRow == RowFirst::typingEnds) endTyping(ed);
    const bool typed = ed.typedRow.typed();
    try {
        return binding->handler(ed);
    } catch (const std::bad_alloc&) {
        // What the command did to the row on the screen goes with what it did
        // to the text; typing from before it stays.
        if (!typed) ed.typedRow.markStored();
        throw;
    }
}

void showStatus(Editor& ed) {
    EditorState& s = ed.state;
    s.window.keepColumnWithin(s.layout.leftMargin, s.layout.lineLength);
    drawStatus(ed);
    if (std::optional<std::string> notice = s.menu.takeNotice()) drawNotice(ed, *notice);
}

LoopPosition runResumePoint(Editor& ed, LoopPosition position) {
    EditorState& s = ed.state;
    switch (position.at) {
    case ResumePoint::restartView:
        s.window.moveCursor(Window::firstRow, Col(s.layout.leftMargin));
        useTextColours(ed);
        ed.console.clear();
        ed.picture.windowClearCount = ed.console.clearCount();
        showStatus(ed);
        return {ResumePoint::echoCursorCell, position.blankTyped};
    case ResumePoint::redisplayStatus:
        showStatus(ed);
        return {ResumePoint::echoCursorCell, position.blankTyped};
    case ResumePoint::echoCursorCell:
        echoCursorCell(ed);
        if (s.window.cursorCol() > s.layout.lineLength) {
            StepReference wrapping(ed, ref::wordWrap);
            return {wordWrap(ed, position.blankTyped ? WrapAfter::blank : WrapAfter::other), position.blankTyped};
        }
        return {ResumePoint::loopTop};
    case ResumePoint::loopTop:
        updateStatusNumbers(ed);
        return {ResumePoint::awaitKey};
    case ResumePoint::awaitKey:
        return awaitKey(ed);
    }
    return {ResumePoint::awaitKey};
}

void mainLoop(Editor& ed, ResumePoint entry) {
    LoopPosition position{entry};
    for (;;) {
        try {
            position = runResumePoint(ed, position);
        } catch (const DosError& e) {
            position = {errorRecovery(ed, e.code(), referenceOf(e, ed.step), e.fileName())};
        } catch (const std::bad_alloc&) {
            // Refused as a full text memory is: the text as before the step,
            // and what was typed on the row kept.
            ed.doc.abandonChange();
            try {
                commitRow(ed);
            } catch (const std::bad_alloc&) {
            }
            position = {errorRecovery(ed, err::outOfMemory, ed.step)};
        }
    }
}

}  // namespace okupad
