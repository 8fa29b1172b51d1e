#include "app/main_loop.hpp"

#include <new>
#include <optional>
#include <string>

#include "app/alt_keys.hpp"
#include "app/error_recovery.hpp"
#include "app/key_map.hpp"
#include "editing/paste.hpp"
#include "editing/typing.hpp"
#include "model/editor_error.hpp"
#include "core/changes.hpp"
#include "screen/screen.hpp"
#include "core/step_reference.hpp"
#include "model/references.hpp"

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
    ed.console.write(key.bytes());
    ed.typedRow.markTyped();
    return ResumePoint::syncColumn;
}

ResumePoint echoCursorCell(Editor& ed) {
    EditorState& s = ed.state;
    unsigned char c = ed.console.charAt(s.window.cursorRow, s.window.cursorCol);
    int line = s.window.topLine + s.window.cursorRow - 1;
    bool inBlock = s.block.covers(line, s.window.cursorCol);
    if (inBlock) useMarkColours(ed);
    writeAt(ed, s.window.cursorRow, s.window.cursorCol, std::string(1, static_cast<char>(c)));
    if (inBlock) useTextColours(ed);
    ed.console.moveTo(s.window.cursorRow, s.window.cursorCol);
    if (s.window.cursorCol > s.layout.lineLength) {
        StepReference wrapping(ed, ref::wordWrap);
        return wordWrap(ed);
    }
    return ResumePoint::loopTop;
}

ResumePoint awaitKey(Editor& ed) {
    PcKey key = ed.keyboard.readKey();
    if (key.isPaste()) {
        beforeKey(ed);
        return pasteText(ed, ed.keyboard.takePaste());
    }
    // An ALT key is examined again as the character it stands for.
    for (;;) {
        if (key.isPrintable()) {
            beforeKey(ed);
            ed.state.wrap.blankTyped = key == PcKey::character(' ');
            return typeCharacter(ed, key);
        }
        std::optional<PcKey> translated = translateAltKey(ed.state, key);
        if (!translated) break;
        key = *translated;
    }
    ed.state.wrap.blankTyped = false;
    return dispatchKey(ed, key);
}

}  // namespace

ResumePoint dispatchKey(Editor& ed, PcKey key) {
    const KeyBinding* binding = bindingOf(key);
    if (binding == nullptr) return ResumePoint::awaitKey;
    StepReference running(ed, binding->reference);
    beforeKey(ed);
    if (binding->typedRow == RowFirst::storedFirst) commitRow(ed);
    return binding->handler(ed);
}

ResumePoint runResumePoint(Editor& ed, ResumePoint at) {
    EditorState& s = ed.state;
    switch (at) {
    case ResumePoint::restartView:
        s.window.cursorCol = s.layout.leftMargin;
        s.window.cursorRow = 2;
        ed.console.moveTo(2, s.layout.leftMargin);
        useTextColours(ed);
        ed.console.clear();
        s.window.clearCount = ed.console.clearCount();
        drawStatus(ed);
        return ResumePoint::echoCursorCell;
    case ResumePoint::redisplayStatus:
        drawStatus(ed);
        return ResumePoint::echoCursorCell;
    case ResumePoint::syncColumn:
        s.window.cursorCol = ed.console.cursorCol();
        return ResumePoint::echoCursorCell;
    case ResumePoint::echoCursorCell:
        return echoCursorCell(ed);
    case ResumePoint::loopTop:
        updateStatusNumbers(ed);
        ed.console.moveTo(s.window.cursorRow, s.window.cursorCol);
        ed.console.showCursor(true);
        return ResumePoint::awaitKey;
    case ResumePoint::awaitKey:
        return awaitKey(ed);
    }
    return ResumePoint::awaitKey;
}

void mainLoop(Editor& ed, ResumePoint entry) {
    ResumePoint at = entry;
    for (;;) {
        try {
            at = runResumePoint(ed, at);
        } catch (const DosError& e) {
            at = errorRecovery(ed, e.code(), referenceOf(e, ed.step), e.fileName());
        } catch (const std::bad_alloc&) {
            at = errorRecovery(ed, err::outOfMemory, ed.step);
        }
    }
}

}  // namespace okupad
