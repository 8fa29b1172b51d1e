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
    bool inBlock = s.block.covers(w.cursorLine(), w.cursorCol());
    if (inBlock) useMarkColours(ed);
    writeAt(ed, w.cursorRow(), w.cursorCol(), std::string(1, static_cast<char>(c)));
    if (inBlock) useTextColours(ed);
}

// Row 24 shows the menu text of the menu index, row 25 the next one; the
// fifth is the ruler, which has no key labels.
bool showsKeyLabels(const EditorState& s, int row) {
    const int index = row == 24 ? s.menu.index() : s.menu.index() % 6 + 1;
    return index != 5;
}

std::optional<MouseGesture> gestureOf(const MouseReport& m) {
    using Action = MouseReport::Action;
    const bool onText = m.row >= Window::firstRow && m.row <= Window::lastRow;
    if (m.action == Action::wheelUp) return MouseGesture::wheelUp;
    if (m.action == Action::wheelDown) return MouseGesture::wheelDown;
    if (m.button != MouseReport::Button::left && m.action != Action::release) return std::nullopt;
    if (m.action == Action::press && onText) return MouseGesture::click;
    const bool pressedOnText = m.fromRow >= Window::firstRow && m.fromRow <= Window::lastRow;
    if (m.action == Action::release && pressedOnText && (m.fromRow != m.row || m.fromCol != m.col))
        return MouseGesture::drag;
    return std::nullopt;
}

ResumePoint mouseInput(Editor& ed, const MouseReport& m) {
    if (m.action == MouseReport::Action::press && m.button == MouseReport::Button::left && m.row >= 24 &&
        showsKeyLabels(ed.state, m.row)) {
        if (std::optional<PcKey> key = menuLabelKey(ed.console.rowText(m.row), m.col)) return dispatchKey(ed, *key);
        return ResumePoint::awaitKey;
    }
    std::optional<MouseGesture> gesture = gestureOf(m);
    if (!gesture) return ResumePoint::awaitKey;
    const MouseBinding& binding = bindingOf(*gesture);
    StepReference running(ed, binding.reference);
    beforeKey(ed);
    return binding.handler(ed, m);
}

// While the author pauses, the journal catches up with the text, at most
// once a second; a key already waiting goes first, so that typing never
// pays for it. Memory the journal cannot have only leaves it as it was.
void keepJournal(Editor& ed) {
    if (ed.keyboard.keyQueued()) return;
    try {
        std::chrono::milliseconds wait{0};
        switch (ed.journal.need(ed, wait)) {
        case Journal::Need::nothing:
            return;
        case Journal::Need::remove:
            ed.journal.remove(ed);
            return;
        case Journal::Need::write:
            if (ed.keyboard.keyWaiting(wait)) return;
            if (std::optional<std::string> failure = ed.journal.write(ed)) {
                drawNotice(ed, *failure);
                showTextCursor(ed);
            }
            return;
        }
    } catch (const std::bad_alloc&) {
    }
}

LoopPosition awaitKey(Editor& ed) {
    showTextCursor(ed);
    keepJournal(ed);
    PcKey key = ed.keyboard.readKey();
    // Typing goes on without the figures; any other key may show the screen.
    if (!key.isPrintable() && writeOwedStatusNumbers(ed)) showTextCursor(ed);
    if (key.isMouse()) return {mouseInput(ed, ed.keyboard.takeMouse())};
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
        // The figures are written once the keys that came together are done.
        if (ed.keyboard.keyQueued())
            oweStatusNumbers(ed);
        else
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
