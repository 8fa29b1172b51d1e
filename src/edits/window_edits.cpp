#include "edits/window_edits.hpp"

#include <algorithm>
#include <new>
#include <string>

#include "core/changes.hpp"
#include "screen/screen.hpp"

namespace okupad {

namespace {

void blankFromCursor(Editor& ed) {
    const EditorState& s = ed.state;
    ed.console.showCursor(false);
    writeAt(ed, s.window.cursorRow(), s.window.cursorCol(), std::string(std::max(0, 80 - s.window.cursorCol()), ' '));
}

}  // namespace

void redrawWindow(Editor& ed) {
    EditorState& s = ed.state;
    s.window.keepColumnWithin(s.layout.leftMargin, s.layout.lineLength);
    drawWindow(ed);
}

void storeRow(Editor& ed) {
    const Window& w = ed.state.window;
    if (ed.typedRow.store(ed.console, w.cursorRow(), ed.doc, w.cursorLine()) == TypedRow::Stored::lineAtNewEnd)
        drawEndMarkers(ed);
    rowStored(ed);
}

const std::string& captureRow(Editor& ed) {
    const Window& w = ed.state.window;
    return ed.typedRow.capture(ed.console, w.cursorRow(), ed.doc, w.cursorLine());
}

int capturedLength(const Editor& ed) {
    const Window& w = ed.state.window;
    return TypedRow::length(ed.console, w.cursorRow(), ed.doc, w.cursorLine());
}

namespace {

bool commitTyped(Editor& ed) {
    const Window& w = ed.state.window;
    TypedRow::Stored stored = ed.typedRow.commit(ed.console, w.cursorRow(), ed.doc, w.cursorLine());
    if (stored == TypedRow::Stored::notTyped) return false;
    try {
        if (stored == TypedRow::Stored::lineAtNewEnd) drawEndMarkers(ed);
        rowStored(ed);
    } catch (const std::bad_alloc&) {
        // The change the row closes may be lost with the memory: the row stays
        // typed, so that it is stored again over whatever is undone.
        ed.typedRow.markTyped();
        throw;
    }
    return true;
}

}  // namespace

void endTyping(Editor& ed) {
    // A row typed below the end of the text is left as typed: the command may
    // still blank it, as a line deletion does, without the text growing.
    if (ed.state.window.cursorLine() <= ed.doc.lastLine()) commitTyped(ed);
}

void commitRow(Editor& ed) {
    EditorState& s = ed.state;
    if (!commitTyped(ed)) return;
    if (s.block.shown()) {
        s.block.hide();
        redrawWindow(ed);
    }
}


void deleteLines(Editor& ed, int first, int count) {
    writeAt(ed, Row(1), Col(1), "DELETING  ");
    int last = ed.doc.lastLine();
    if (last - first < count) {
        for (int n = first; n <= last; ++n) ed.doc.setLine(n, {});
        if (first - 1 < last) ed.doc.setLastLine(first - 1);
    } else {
        ed.doc.shiftLines(first + count, -count);
    }
    redrawWindow(ed);
}

void deleteToEnd(Editor& ed) {
    EditorState& s = ed.state;
    int first = ed.state.window.cursorLine();
    s.block.hide();
    blankFromCursor(ed);
    ed.typedRow.markTyped();
    if (first > ed.doc.lastLine()) return;
    if (s.window.cursorCol() == s.layout.leftMargin) {
        deleteLines(ed, first, 1);
        // The row now pictures the line that moved up (or nothing); storing it
        // again would cut a long line to the row or bring a removed last line back.
        ed.typedRow.markStored();
        return;
    }
    std::string text = ed.doc.line(first);
    text.resize(std::min(text.size(), static_cast<std::size_t>(s.window.cursorCol() - 1)));
    ed.doc.setLine(first, std::move(text));
    blankFromCursor(ed);
}

bool cursorLineAtCapacity(const Editor& ed) { return ed.state.window.cursorLine() >= Document::maxLines; }

void moveCursorTowards(Editor& ed, Row row, Col col) {
    EditorState& s = ed.state;
    Window& w = s.window;
    const int lastReachable = Document::maxLines - w.topLine() + 1;  // the row that shows the last line
    const Row target(std::clamp<int>(row, Window::firstRow, std::min<int>(Window::lastRow, lastReachable)));
    if (target != w.cursorRow()) commitRow(ed);
    w.moveCursor(target, Col(std::clamp<int>(col, s.layout.leftMargin, s.layout.lineLength)));
}

void scrollDown(Editor& ed, int lines) {
    EditorState& s = ed.state;
    commitRow(ed);
    s.window.scrollDown(lines);
    redrawWindow(ed);
}

ResumePoint scrollUp(Editor& ed, int lines) {
    EditorState& s = ed.state;
    commitRow(ed);
    s.window.scrollUp(lines, Line(ed.doc.lastLine()));
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

bool roomForLines(Editor& ed, int lines) {
    if (lines <= Document::maxLines) return true;
    ed.console.bell();
    return false;
}

}  // namespace okupad
