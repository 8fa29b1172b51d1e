#include "screen/window.hpp"

#include <algorithm>
#include <string>

#include "screen/screen.hpp"

namespace okupad {

namespace {

void blankFromCursor(Editor& ed) {
    const EditorState& s = ed.state;
    ed.console.showCursor(false);
    writeAt(ed, s.window.cursorRow, s.window.cursorCol, std::string(std::max(0, 80 - s.window.cursorCol), ' '));
}

}  // namespace

void deleteLines(Editor& ed, int first, int count) {
    writeAt(ed, 1, 1, "DELETING  ");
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
    int first = cursorLine(ed);
    s.block.hide();
    blankFromCursor(ed);
    ed.typedRow.markTyped();
    if (first > ed.doc.lastLine()) return;
    if (s.window.cursorCol == s.layout.leftMargin) {
        deleteLines(ed, first, 1);
        // The row now pictures the line that moved up (or nothing); storing it
        // again would cut a long line to the row or bring a removed last line back.
        ed.typedRow.markStored();
        return;
    }
    std::string text = ed.doc.line(first);
    text.resize(std::min(text.size(), static_cast<std::size_t>(s.window.cursorCol - 1)));
    ed.doc.setLine(first, std::move(text));
    blankFromCursor(ed);
}

int cursorLine(const Editor& ed) { return ed.state.window.cursorLine(); }

bool cursorLineAtCapacity(const Editor& ed) { return cursorLine(ed) >= Document::maxLines; }

void scrollDown(Editor& ed, int lines) {
    EditorState& s = ed.state;
    commitRow(ed);
    s.window.topLine += lines;
    if (lines < s.window.cursorRow) s.window.cursorRow -= lines;
    redrawWindow(ed);
}

ResumePoint scrollUp(Editor& ed, int lines) {
    EditorState& s = ed.state;
    commitRow(ed);
    s.window.topLine -= lines;
    if (lines > s.window.cursorRow) s.window.cursorRow += lines;
    // The row number itself is compared with the line count; the redraw
    // brings a row below 2 back into the window.
    if (ed.doc.lastLine() < s.window.cursorRow) s.window.cursorRow = ed.doc.lastLine();
    if (s.window.topLine < 0) s.window.topLine = 0;
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

bool roomForLines(Editor& ed, int lines) {
    if (lines <= Document::maxLines) return true;
    ed.console.bell();
    return false;
}

}  // namespace okupad
