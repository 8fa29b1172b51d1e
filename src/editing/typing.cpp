#include "editing/typing.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "model/blanks.hpp"
#include "model/editor_error.hpp"
#include "editing/movement.hpp"
#include "screen/screen.hpp"
#include "core/typed_row.hpp"
#include "edits/window_edits.hpp"
#include "model/references.hpp"

namespace okupad {

namespace {

constexpr int wrapEchoRow = 13;
constexpr int wrapScroll = 11;

// Columns from..to (counted from 1) of the captured cells; empty when none.
std::string columns(const std::string& cells, int from, int to) {
    from = std::max(from, 1);
    to = std::min(to, static_cast<int>(cells.size()));
    if (from > to) return {};
    return cells.substr(from - 1, to - from + 1);
}

int length(const std::string& text) { return static_cast<int>(text.size()); }

// Line `at` becomes an empty line of the document: the lines from `at` on
// move down by one, or the document grows to `at` when it ends before.
void openLine(Editor& ed, int at) {
    if (at <= ed.doc.lastLine())
        ed.doc.shiftLines(at, 1);
    else
        ed.doc.setLastLine(at);
}

// Whether the document can take one more line after the cursor line.
bool roomBelowCursorLine(Editor& ed) {
    return roomForLines(ed, std::max<int>(ed.doc.lastLine(), ed.state.window.cursorLine()) + 1);
}

// Joins the cursor line (the cursor at the left margin) to the line above:
// the whole line when both fit within the line length, else the words that
// fit; an empty line is removed. Leaves the cursor column at the join point.
void joinWithLineAbove(Editor& ed) {
    EditorState& s = ed.state;
    int line = ed.state.window.cursorLine();
    storeRow(ed);
    const std::string current = ed.doc.line(line);
    if (current.empty()) {
        deleteToEnd(ed);
        int above = length(ed.doc.line(line - 1));
        // Past the line length the cursor would start a word wrap of the line above.
        s.window.setCursorCol(Col(above + 1 > s.layout.lineLength ? s.layout.leftMargin : above + 1));
    } else if (line == 1) {
        s.window.setCursorCol(Col(1));
        redrawWindow(ed);
    } else {
        const std::string above = ed.doc.line(line - 1);
        int aboveLength = length(above);
        if (aboveLength + length(current) < s.layout.lineLength) {
            ed.doc.setLine(line - 1, above + current);
            s.window.setCursorCol(Col(1));
            deleteToEnd(ed);
        } else {
            int k = std::min(s.layout.lineLength - aboveLength, length(current));
            while (k >= 1 && current[k - 1] != ' ') --k;
            if (k >= 1) {
                ed.doc.setLine(line - 1, above + current.substr(0, k));
                ed.doc.setLine(line, current.substr(k));
            }
        }
        s.window.setCursorCol(Col(aboveLength + 1));
        redrawWindow(ed);
    }
    // Every row now pictures its document line.
    ed.typedRow.markStored();
}

ResumePoint upAfterJoin(Editor& ed) {
    Window& w = ed.state.window;
    if (w.cursorRow() == Window::firstRow) return scrollUp(ed, 1);
    w.setCursorRow(Row(w.cursorRow() - 1));
    return ResumePoint::echoCursorCell;
}

// The row's text from `col` on becomes `rest`: the cells show it up to column
// 79, blanks after it, and a line that reaches past column 79 keeps the rest
// of its end in the document, where the typed row takes it from.
void rewriteRowFrom(Editor& ed, int col, const std::string& captured, const std::string& rest) {
    writeRowText(ed, ed.state.window.cursorRow(), Col(col), rest + std::string(TypedRow::cells, ' '));
    if (captured.size() > static_cast<std::size_t>(TypedRow::cells))
        ed.doc.setLine(ed.state.window.cursorLine(), withoutTrailingBlanks(columns(captured, 1, col - 1) + rest));
}

ResumePoint changeCase(Editor& ed, char from, char to) {
    EditorState& s = ed.state;
    ed.typedRow.markTyped();
    unsigned char c = ed.console.charAt(s.window.cursorRow(), s.window.cursorCol());
    if (c >= from && c <= to) c = static_cast<unsigned char>(c - from + (from == 'a' ? 'A' : 'a'));
    writeAt(ed, s.window.cursorRow(), s.window.cursorCol(), std::string(1, static_cast<char>(c)));
    return cursorRightCommand(ed);
}

}  // namespace

bool roomForTypedCharacter(Editor& ed) {
    const Document& doc = ed.doc;
    // A stored row holds at most its cells and, after a wrap, one blank more.
    constexpr std::size_t mostARowNeeds = TypedRow::cells + 1;
    if (doc.freeMemory() >= mostARowNeeds) return true;
    const EditorState& s = ed.state;
    const int len = length(withoutTrailingBlanks(captureRow(ed)));
    const bool inserted = s.insertMode && len >= s.window.cursorCol();
    const auto needed = static_cast<std::size_t>(std::max<int>(inserted ? len + 1 : len, s.window.cursorCol())) + 1;
    return doc.roomFor(needed, doc.line(ed.state.window.cursorLine()).size());
}

InsertOutcome insertCharacter(Editor& ed, PcKey key) {
    EditorState& s = ed.state;
    // Typing after the text, and a row that would overflow into a full
    // document, need no copy of the row.
    const int len = capturedLength(ed);
    if (len < s.window.cursorCol()) return InsertOutcome::typeOver;
    const bool overflows = len + 1 >= s.layout.lineLength;
    // A merge with the line below needs the fewest lines.
    const int fewestNeeded = std::max(ed.doc.lastLine(), ed.state.window.cursorLine() + 1);
    if (overflows && fewestNeeded > Document::maxLines) {
        roomForLines(ed, fewestNeeded);
        return InsertOutcome::handled;
    }
    // Views into the captured row: typing inside the text copies nothing.
    const std::string& cells = captureRow(ed);
    const std::string_view text = std::string_view(cells).substr(0, static_cast<std::size_t>(len));
    const std::string_view tail = text.substr(static_cast<std::size_t>(s.window.cursorCol() - 1));
    int tailLength = static_cast<int>(tail.size());
    if (!overflows) {
        writeAt(ed, s.window.cursorRow(), s.window.cursorCol(), key.bytes());
        ed.console.write(tail);
        s.window.setCursorCol(Col(s.window.cursorCol() + 1));
        return InsertOutcome::handled;
    }

    // The row overflows: the words after the last blank that still fits go
    // to the line below.
    int scanFrom = tailLength > s.layout.lineLength ? s.layout.lineLength - 1 : tailLength - 1;
    int brk = std::min(scanFrom, tailLength);
    while (brk >= 2 && tail[static_cast<std::size_t>(brk - 1)] != ' ') --brk;
    std::string_view carried = tail;
    std::string_view kept;
    if (brk >= 2) {
        carried = tail.substr(static_cast<std::size_t>(brk));
        kept = tail.substr(0, static_cast<std::size_t>(brk - 1));
    }
    int line = ed.state.window.cursorLine();
    const std::string& below = ed.doc.line(line + 1);
    bool merge = s.carryMergeArmed && length(below) + static_cast<int>(carried.size()) <= s.layout.lineLength - 1;
    int needed = merge ? std::max(ed.doc.lastLine(), line + 1) : std::max(ed.doc.lastLine(), line) + 1;
    if (!roomForLines(ed, needed)) return InsertOutcome::handled;

    std::string joined = columns(cells, 1, s.window.cursorCol() - 1) + key.bytes();
    joined += kept;
    std::string carriedLine(carried);
    if (merge) {
        carriedLine += ' ';
        carriedLine += below.substr(0, static_cast<std::size_t>(s.layout.lineLength - 1));
    }
    ed.doc.setLine(line, std::move(joined));
    if (merge) {
        ed.doc.setLine(line + 1, std::move(carriedLine));
        if (line + 1 > ed.doc.lastLine()) ed.doc.setLastLine(line + 1);
    } else {
        s.carryMergeArmed = !s.carryMergeArmed;
        openLine(ed, line + 1);
        ed.doc.setLine(line + 1, std::move(carriedLine));
    }
    s.window.setCursorCol(Col(s.window.cursorCol() + 1));
    redrawWindow(ed);
    return InsertOutcome::handled;
}

void typeOver(Editor& ed, PcKey key) {
    Window& w = ed.state.window;
    writeAt(ed, w.cursorRow(), w.cursorCol(), key.bytes());
    ed.typedRow.markTyped();
    w.setCursorCol(Col(w.cursorCol() + 1));
}

ResumePoint wordWrap(Editor& ed, WrapAfter typed) {
    EditorState& s = ed.state;
    if (!roomBelowCursorLine(ed)) {
        // The document is full: the cursor stays on the last column.
        s.window.setCursorCol(Col(s.layout.lineLength));
        ed.console.moveTo(s.window.cursorRow(), s.window.cursorCol());
        return ResumePoint::loopTop;
    }
    ed.console.showCursor(false);
    const std::string cells = captureRow(ed);
    int b = s.layout.lineLength - 1;
    while (b >= 1 && cells[b - 1] != ' ') --b;
    bool atBlank = b >= 1;
    if (!atBlank) b = std::max(1, s.layout.lineLength - 1);
    std::string carried = withoutBlanksAround(columns(cells, b, length(cells)));
    if (typed == WrapAfter::blank) carried += ' ';
    writeAt(ed, s.window.cursorRow(), Col(b), std::string(TypedRow::cells - b + 1, ' '));

    int line = ed.state.window.cursorLine();
    ed.doc.setLine(line, columns(cells, 1, atBlank ? b : b - 1));
    bool wrappedIsLast = line >= ed.doc.lastLine();
    if (wrappedIsLast) ed.doc.setLastLine(line);

    if (s.window.cursorRow() < Window::lastRow) {
        writeAt(ed, Row(s.window.cursorRow() + 1), Col(1), std::string(80, ' '));
        if (!wrappedIsLast) {
            openLine(ed, line + 1);
            for (int row = s.window.cursorRow(); row <= Window::lastRow; ++row) {
                int shown = s.window.lineOn(Row(row));
                drawDocumentRow(ed, Row(row), Line(shown));
                if (shown > ed.doc.lastLine()) break;
            }
        }
        s.window.setCursorRow(Row(s.window.cursorRow() + 1));
        writeRowText(ed, s.window.cursorRow(), Col(s.layout.leftMargin), carried);
        // Carried text that passes column 79 keeps its end in the new line.
        if (length(carried) + s.layout.leftMargin - 1 > TypedRow::cells) {
            ed.doc.setLine(line + 1, std::string(s.layout.leftMargin - 1, ' ') + carried);
            if (line + 1 > ed.doc.lastLine()) ed.doc.setLastLine(line + 1);
        }
        ed.typedRow.markTyped();
        // After the carried text, as far as the row's text cells reach.
        s.window.setCursorCol(Col(std::min(s.layout.leftMargin + length(carried), TypedRow::cells + 1)));
        return ResumePoint::echoCursorCell;
    }

    openLine(ed, line + 1);
    ed.doc.setLine(line + 1, carried);
    s.window.setCursorCol(Col(length(carried) + s.layout.leftMargin));
    scrollDown(ed, wrapScroll);
    // The carried text shows at once on the row the window moved it to.
    s.window.setCursorRow(Row(wrapEchoRow));
    writeRowText(ed, s.window.cursorRow(), Col(1), carried + " ");
    return ResumePoint::redisplayStatus;
}

ResumePoint toggleInsertCommand(Editor& ed) {
    ed.state.insertMode = !ed.state.insertMode;
    return ResumePoint::redisplayStatus;
}

ResumePoint backspaceCommand(Editor& ed) {
    EditorState& s = ed.state;
    ed.typedRow.markTyped();
    if (s.window.cursorCol() > s.layout.leftMargin) {
        s.window.setCursorCol(Col(s.window.cursorCol() - 1));
        const std::string cells = captureRow(ed);
        ed.console.showCursor(false);
        rewriteRowFrom(ed, s.window.cursorCol(), cells, columns(cells, s.window.cursorCol() + 1, length(cells)));
        return ResumePoint::echoCursorCell;
    }
    joinWithLineAbove(ed);
    return upAfterJoin(ed);
}

ResumePoint deleteCharacterCommand(Editor& ed) {
    EditorState& s = ed.state;
    const std::string cells = captureRow(ed);
    ed.console.moveTo(s.window.cursorRow(), s.window.cursorCol());
    ed.console.showCursor(false);
    if (length(withoutTrailingBlanks(cells)) < s.window.cursorCol()) {
        // The next line joins this one; there is none below the window's last
        // row or below the last line the document can hold.
        if (s.window.cursorRow() == Window::lastRow || cursorLineAtCapacity(ed)) return ResumePoint::echoCursorCell;
        commitRow(ed);
        s.window.setCursorCol(Col(1));
        s.window.setCursorRow(Row(s.window.cursorRow() + 1));
        ed.typedRow.markTyped();
        joinWithLineAbove(ed);
        return upAfterJoin(ed);
    }
    const std::string rest = columns(cells, s.window.cursorCol() + 1, length(cells));
    rewriteRowFrom(ed, s.window.cursorCol(), cells, rest);
    ed.typedRow.markTyped();
    if (rest.find_first_not_of(' ') == std::string::npos) deleteToEnd(ed);
    return ResumePoint::loopTop;
}

ResumePoint newLineCommand(Editor& ed) {
    EditorState& s = ed.state;
    if (!roomBelowCursorLine(ed)) return ResumePoint::loopTop;
    ed.console.showCursor(false);
    const std::string cells = captureRow(ed);
    int line = ed.state.window.cursorLine();
    std::string kept = columns(cells, 1, s.window.cursorCol() - 1);
    std::string moved = std::string(s.layout.leftMargin - 1, ' ') + columns(cells, s.window.cursorCol(), length(cells));
    if (!ed.doc.roomFor(kept.size() + moved.size(), ed.doc.line(line).size()))
        throw EditorError(err::textMemoryFull, ref::newLine);
    openLine(ed, line + 1);
    ed.doc.setLine(line, std::move(kept));
    writeAt(ed, s.window.cursorRow(), Col(1), std::string(80, ' '));
    ed.doc.setLine(line + 1, std::move(moved));
    redrawWindow(ed);
    ed.typedRow.markStored();
    s.window.setCursorCol(Col(s.layout.leftMargin));
    if (s.window.cursorRow() >= Window::lastRow) {
        s.window.setCursorRow(Window::lastRow);
        scrollDown(ed, 1);
    }
    return cursorDownCommand(ed);
}

ResumePoint upperCaseCommand(Editor& ed) { return changeCase(ed, 'a', 'z'); }
ResumePoint lowerCaseCommand(Editor& ed) { return changeCase(ed, 'A', 'Z'); }

}  // namespace okupad
