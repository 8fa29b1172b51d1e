#pragma once
// Setting up a document and a cursor position in a started TestEditor.
#include <string>
#include <vector>

#include "screen/screen.hpp"
#include "edits/window_edits.hpp"
#include "support/harness.hpp"

namespace okupad::test {

// Lines 1..n of the document become `lines`, the text undo goes back to;
// the window is redrawn.
inline void loadLines(TestEditor& t, const std::vector<std::string>& lines) {
    t.ed.doc.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) t.ed.doc.setLine(static_cast<int>(i) + 1, lines[i]);
    t.ed.doc.setLastLine(static_cast<int>(lines.size()));
    t.ed.doc.takeChange();  // the text a test starts from is no change to undo
    redrawWindow(t.ed);
}

// Lines 1..lastLine of the document.
inline std::vector<std::string> documentLines(const Document& doc) {
    std::vector<std::string> lines;
    for (int n = 1; n <= doc.lastLine(); ++n) lines.push_back(doc.line(n));
    return lines;
}

// The cursor at (row, col), on the screen and in the state.
inline void placeCursor(TestEditor& t, int row, int col) {
    t.ed.state.window.setCursorRow(Row(row));
    t.ed.state.window.setCursorCol(Col(col));
    t.ed.console.moveTo(row, col);
}

// Columns from..to of a screen row.
inline std::string cells(const TestEditor& t, int row, int from, int to) {
    return t.row(row).substr(from - 1, to - from + 1);
}

// A shown block over lines firstLine..lastLine and columns firstCol..lastCol,
// marked as F9 marks it.
inline void showBlock(EditorState& s, int firstLine, int lastLine, int firstCol, int lastCol) {
    s.block.startMark(firstLine, firstCol);
    s.block.finishMark(lastLine, lastCol, lastLine - firstLine + 1);
}

inline std::string blanks(int n) { return std::string(n, ' '); }

// `head`, then filler lines, together exactly `free` bytes short of the text memory.
inline std::vector<std::string> nearlyFullText(std::vector<std::string> head, std::size_t free) {
    std::size_t used = 0;
    for (const std::string& line : head) used += line.size();
    const std::size_t wanted = Document::textMemory - free;
    while (used + 147 <= wanted) {
        head.emplace_back(147, 'm');
        used += 147;
    }
    if (used < wanted) head.emplace_back(wanted - used, 'r');
    return head;
}

}  // namespace okupad::test
