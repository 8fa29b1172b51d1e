#include "app/main_loop.hpp"

#include <new>
#include <string>

#include "blocks/line_delete.hpp"
#include "blocks/mark_copy.hpp"
#include "app/alt_keys.hpp"
#include "editing/typing.hpp"
#include "editing/movement.hpp"
#include "screen/screen.hpp"
#include "app/error_recovery.hpp"
#include "files/lesson_run.hpp"
#include "files/load.hpp"
#include "files/outside.hpp"
#include "files/save.hpp"
#include "format/fill.hpp"
#include "format/layout.hpp"
#include "model/editor_error.hpp"
#include "search/replace.hpp"
#include "search/search.hpp"

namespace okupad {

namespace {

ResumePoint menuCommand(Editor& ed) {
    nextMenu(ed);
    return ResumePoint::redisplayStatus;
}

std::string ctrl(char letter) { return std::string(1, static_cast<char>(letter - 'A' + 1)); }

struct Binding {
    std::string key;
    CommandHandler handler;
    int reference;  // reported for failures that carry none
};

ResumePoint lessonCommand(Editor& ed) {
    commitRow(ed);
    runLesson(ed);
    // Only a runner that gave the terminal back instead of replacing the editor gets here.
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

const std::vector<Binding>& dispatchTable() {
    static const std::vector<Binding> table = {
        {"\r", newLineCommand, 1601},
        {"\b", backspaceCommand, 1602},
        {ctrl('D'), deleteToEndCommand, 2103},
        {ctrl('K'), menuCommand, 1311},
        {ctrl('L'), setLineLength, 4201},
        {ctrl('Y'), deleteLineCommand, 2102},
        {ctrl('A'), upperCaseCommand, 1605},
        {ctrl('Z'), lowerCaseCommand, 1606},
        {ctrl('W'), deleteWordCommand, 2104},
        {ctrl('F'), fillCommand, 4101},
        {ctrl('C'), overwriteCopyCommand, 2203},
        {ctrl('G'), lessonCommand, 5310},
        {ctrl('J'), justifyLine, 4203},
        {ctrl('R'), replaceCommand, 3201},
        {ctrl('S'), searchCommand, 3101},
        {ctrl('T'), setTabStops, 4202},
        {"\x1b" /* Esc */, confirmExit, 5120},
        {"\t", tab, 1509},
        {extendedKey(scan::pgUp), pageUp, 1507},
        {extendedKey(scan::pgDn), pageDown, 1508},
        {extendedKey(scan::ins), toggleInsertCommand, 1603},
        {extendedKey(scan::del), deleteCharacterCommand, 1604},
        {extendedKey(scan::end), end, 1506},
        {extendedKey(scan::home), home, 1505},
        {extendedKey(scan::left), cursorLeft, 1503},
        {extendedKey(scan::right), cursorRight, 1504},
        {extendedKey(scan::down), cursorDown, 1502},
        {extendedKey(scan::up), cursorUp, 1501},
        {extendedKey(scan::f1), showHelp, 5401},
        {extendedKey(scan::f2), deleteLinesCommand, 2101},
        {extendedKey(scan::f3), topOfFile, 1510},
        {extendedKey(scan::f4), bottomOfFile, 1511},
        {extendedKey(scan::f5), filesCommand, 5201},
        {extendedKey(scan::f7), saveDocument, 5101},
        {extendedKey(scan::f9), markCommand, 2201},
        {extendedKey(scan::f10), insertCopyCommand, 2202},
        {extendedKey(scan::f8), clearWorkspaceCommand, 2105},
        {extendedKey(scan::f6), centreLine, 4204},
        {extendedKey(scan::ctrlF3), unmarkedTopOfFile, 1512},
        {extendedKey(scan::ctrlF4), bottomOfFileMidWindow, 1513},
        {extendedKey(scan::ctrlF1), dosShell, 5402},
        {extendedKey(scan::ctrlF2), listAltKeys, 1402},
    };
    return table;
}

ResumePoint typeCharacter(Editor& ed) {
    EditorState& s = ed.state;
    if (s.insertMode) {
        s.lineDirty = 1;
        ed.step = 1607;
        if (insertCharacter(ed) == InsertOutcome::handled) return ResumePoint::redisplayStatus;
    }
    ed.console.write(s.keyText);
    s.lineDirty = 1;
    return ResumePoint::syncColumn;
}

ResumePoint echoCursorCell(Editor& ed) {
    EditorState& s = ed.state;
    unsigned char c = ed.console.charAt(s.window.cursorRow, s.window.cursorCol);
    int line = s.window.topLine + s.window.cursorRow - 1;
    bool inBlock = s.block.shown && line >= s.block.firstLine && line <= s.block.lastLine &&
                   s.window.cursorCol >= s.block.firstCol && s.window.cursorCol <= s.block.lastCol;
    if (inBlock) useMarkColours(ed);
    writeAt(ed, s.window.cursorRow, s.window.cursorCol, std::string(1, static_cast<char>(c)));
    if (inBlock) useTextColours(ed);
    ed.console.moveTo(s.window.cursorRow, s.window.cursorCol);
    if (s.window.cursorCol > s.layout.lineLength) {
        ed.step = 1608;
        return wordWrap(ed);
    }
    return ResumePoint::loopTop;
}

ResumePoint awaitKey(Editor& ed) {
    EditorState& s = ed.state;
    s.keyText = ed.keyboard.readKey();
    if (s.keyText.empty()) return ResumePoint::awaitKey;
    // An ALT key is examined again as the character it stands for.
    do {
        if (static_cast<unsigned char>(s.keyText[0]) >= 32) return typeCharacter(ed);
    } while (translateAltKey(ed));
    return dispatchKey(ed);
}

}  // namespace

ResumePoint dispatchKey(Editor& ed) {
    for (const Binding& b : dispatchTable()) {
        if (b.key != ed.state.keyText) continue;
        ed.step = b.reference;
        ResumePoint next = b.handler(ed);
        // Choosing to save in the exit dialog goes on as F7, further down the table.
        if (b.handler == confirmExit && ed.state.resultFlag == 1) {
            ed.state.keyText = extendedKey(scan::f7);
            continue;
        }
        return next;
    }
    return ResumePoint::awaitKey;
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
            at = errorRecovery(ed, e.code(), referenceOf(e, ed.step));
        } catch (const std::bad_alloc&) {
            at = errorRecovery(ed, err::outOfMemory, ed.step);
        }
    }
}

}  // namespace okupad
