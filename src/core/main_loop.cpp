/*
 * Drives the editor as a small state machine: each step does its work and returns the point to go
 * on at, and the loop runs that next. A usual round redraws the cursor's cell, updates the status
 * numbers and waits for a key, which is either typed as text or looked up in the key table.
 * Handlers choose how much is redrawn by the point they return. Failures are turned into a resume
 * point as well, so the loop goes on after them.
 */
#include "core/main_loop.hpp"

#include <new>
#include <string>

#include "core/movement.hpp"
#include "core/screen.hpp"
#include "files/error_recovery.hpp"
#include "files/load.hpp"
#include "files/save.hpp"
#include "format/fill.hpp"
#include "format/layout.hpp"
#include "platform/error.hpp"
#include "search/replace.hpp"
#include "search/search.hpp"

namespace okupad {

namespace {

ResumePoint menuCommand(Editor& ed) {
    nextMenu(ed);
    return ResumePoint::redisplayStatus;
}

struct Binding {
    std::string key;
    CommandHandler handler;
    int reference;  // reported for failures that carry none
};

// Searched from top to bottom. The exit entry must stay above the F7 entry, because a save chosen
// on exit continues the same search downwards.
const std::vector<Binding>& dispatchTable() {
    static const std::vector<Binding> table = {
        {"\x0b", menuCommand, 1311},
        {"\x0c", setLineLength, 4201},
        {"\x06", fillCommand, 4101},
        {"\x0a", justifyLine, 4203},
        {"\x12", replaceCommand, 3201},
        {"\x13", searchCommand, 3101},
        {"\x14", setTabStops, 4202},
        {"\x1b", confirmExit, 5120},
        {"\t", tab, 1509},
        {extendedKey(scan::pgUp), pageUp, 1507},
        {extendedKey(scan::pgDn), pageDown, 1508},
        {extendedKey(scan::end), end, 1506},
        {extendedKey(scan::home), home, 1505},
        {extendedKey(scan::left), cursorLeft, 1503},
        {extendedKey(scan::right), cursorRight, 1504},
        {extendedKey(scan::down), cursorDown, 1502},
        {extendedKey(scan::up), cursorUp, 1501},
        {extendedKey(scan::f3), topOfFile, 1510},
        {extendedKey(scan::f4), bottomOfFile, 1511},
        {extendedKey(scan::f5), filesCommand, 5201},
        {extendedKey(scan::f7), saveDocument, 5101},
        {extendedKey(scan::f6), centreLine, 4204},
        {extendedKey(scan::ctrlF3), unmarkedTopOfFile, 1512},
        {extendedKey(scan::ctrlF4), bottomOfFileMidWindow, 1513},
    };
    return table;
}

// The character goes out at the console's own cursor, and syncColumn then reads the new column
// back into the state, so the column is not counted here.
ResumePoint typeCharacter(Editor& ed) {
    EditorState& s = ed.state;
    ed.console.write(s.keyText);
    s.lineDirty = 1;
    return ResumePoint::syncColumn;
}

ResumePoint echoCursorCell(Editor& ed) {
    EditorState& s = ed.state;
    unsigned char c = ed.console.charAt(s.cursorRow, s.cursorCol);
    int line = s.topLine + s.cursorRow - 1;
    bool inBlock = s.markShown == 1 && line >= s.markFirstLine && line <= s.markLastLine &&
                   s.cursorCol >= s.markFirstCol && s.cursorCol <= s.markLastCol;
    if (inBlock) useMarkColours(ed);
    writeAt(ed, s.cursorRow, s.cursorCol, std::string(1, static_cast<char>(c)));
    if (inBlock) useTextColours(ed);
    // Writing the cell moved the console cursor on, so it is put back.
    ed.console.moveTo(s.cursorRow, s.cursorCol);
    return ResumePoint::loopTop;
}

ResumePoint awaitKey(Editor& ed) {
    EditorState& s = ed.state;
    s.keyText = ed.keyboard.readKey();
    if (s.keyText.empty()) return ResumePoint::awaitKey;
    // The cast keeps bytes from 128 up as text; as negative chars they would go to the key table
    // instead.
    if (static_cast<unsigned char>(s.keyText[0]) >= 32) return typeCharacter(ed);
    return dispatchKey(ed);
}

}  // namespace

ResumePoint dispatchKey(Editor& ed) {
    for (const Binding& b : dispatchTable()) {
        if (b.key != ed.state.keyText) continue;
        // Set before the handler runs, so that a failure inside it can be reported under this
        // key's number.
        ed.step = b.reference;
        ResumePoint next = b.handler(ed);
        // Choosing to save in the exit dialog goes on as F7, further down the table.
        if (b.handler == confirmExit && ed.state.resultFlag == 1) {
            ed.state.keyText = extendedKey(scan::f7);
            continue;
        }
        return next;
    }
    // A key without a binding changes nothing and needs no redraw.
    return ResumePoint::awaitKey;
}

ResumePoint runResumePoint(Editor& ed, ResumePoint at) {
    EditorState& s = ed.state;
    switch (at) {
    // Resets the cursor but leaves topLine alone, so a caller that wants the start of the text
    // must set it first.
    case ResumePoint::restartView:
        s.cursorCol = s.leftMargin;
        s.cursorRow = 2;
        ed.console.moveTo(2, s.leftMargin);
        useTextColours(ed);
        ed.console.clear();
        drawStatus(ed);
        return ResumePoint::echoCursorCell;
    case ResumePoint::redisplayStatus:
        drawStatus(ed);
        return ResumePoint::echoCursorCell;
    case ResumePoint::syncColumn:
        s.cursorCol = ed.console.cursorCol();
        return ResumePoint::echoCursorCell;
    case ResumePoint::echoCursorCell:
        return echoCursorCell(ed);
    case ResumePoint::loopTop:
        updateStatusNumbers(ed);
        ed.console.moveTo(s.cursorRow, s.cursorCol);
        ed.console.showCursor(true);
        return ResumePoint::awaitKey;
    case ResumePoint::awaitKey:
        return awaitKey(ed);
    }
    return ResumePoint::awaitKey;
}

// Only these two kinds of failure are handled here; others, ProgramEnd among them, pass through
// and end the loop. A failure's own reference wins over the current step, so 0 means that it
// carries none.
void mainLoop(Editor& ed, ResumePoint entry) {
    ResumePoint at = entry;
    for (;;) {
        try {
            at = runResumePoint(ed, at);
        } catch (const EditorError& e) {
            at = errorRecovery(ed, e.code(), e.reference() != 0 ? e.reference() : ed.step);
        } catch (const std::bad_alloc&) {
            at = errorRecovery(ed, err::outOfMemory, ed.step);
        }
    }
}

}  // namespace okupad
