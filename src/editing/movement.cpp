#include "editing/movement.hpp"

#include <algorithm>
#include <string>

#include "model/blanks.hpp"
#include "screen/screen.hpp"
#include "core/typed_row.hpp"
#include "edits/window_edits.hpp"

namespace okupad {

namespace {

constexpr int pageStep = 11;

// Stores the cursor row even when it was not changed, so that an empty row
// below the text becomes part of the document.
void storeRowAlways(Editor& ed) {
    ed.typedRow.markTyped();
    commitRow(ed);
}

}  // namespace

ResumePoint cursorUpCommand(Editor& ed) {
    Window& w = ed.state.window;
    commitRow(ed);
    if (w.cursorRow() > Window::firstRow) {
        w.setCursorRow(Row(w.cursorRow() - 1));
        return ResumePoint::loopTop;
    }
    return scrollUp(ed, 1);
}

ResumePoint cursorDownCommand(Editor& ed) {
    Window& w = ed.state.window;
    if (cursorLineAtCapacity(ed)) {
        ed.console.bell();
        return ResumePoint::loopTop;
    }
    commitRow(ed);
    if (w.cursorRow() < Window::lastRow) {
        w.setCursorRow(Row(w.cursorRow() + 1));
        return ResumePoint::loopTop;
    }
    scrollDown(ed, 1);
    // The cursor stays on the last row, on the line that came into the window.
    w.setCursorRow(Window::lastRow);
    return ResumePoint::redisplayStatus;
}

ResumePoint cursorLeftCommand(Editor& ed) {
    EditorState& s = ed.state;
    if (s.window.cursorCol() > s.layout.leftMargin) {
        s.window.setCursorCol(Col(s.window.cursorCol() - 1));
        return ResumePoint::loopTop;
    }
    // To the end of the line above; a copied line can be longer than the
    // screen is wide, and the cursor stops at its last column.
    int above = static_cast<int>(std::min<std::size_t>(ed.doc.line(ed.state.window.cursorLine() - 1).size(), TypedRow::cells));
    s.window.setCursorCol(Col(above + 1));
    return cursorUpCommand(ed);
}

ResumePoint cursorRightCommand(Editor& ed) {
    EditorState& s = ed.state;
    if (s.window.cursorCol() < s.layout.lineLength) {
        s.window.setCursorCol(Col(s.window.cursorCol() + 1));
        return ResumePoint::loopTop;
    }
    if (cursorLineAtCapacity(ed)) {
        ed.console.bell();
        return ResumePoint::loopTop;
    }
    s.window.setCursorCol(Col(s.layout.leftMargin));
    return cursorDownCommand(ed);
}

ResumePoint homeCommand(Editor& ed) {
    EditorState& s = ed.state;
    if (s.window.cursorCol() == s.layout.leftMargin) {
        storeRowAlways(ed);
        s.window.setCursorRow(Window::firstRow);
    } else {
        s.window.setCursorCol(Col(s.layout.leftMargin));
    }
    return ResumePoint::echoCursorCell;
}

ResumePoint endCommand(Editor& ed) {
    EditorState& s = ed.state;
    storeRowAlways(ed);
    int length = static_cast<int>(lengthWithoutTrailingBlanks(ed.doc.line(ed.state.window.cursorLine())));
    s.window.setCursorCol(Col(std::min(length + 1, TypedRow::cells)));
    return ResumePoint::awaitKey;
}

ResumePoint tabCommand(Editor& ed) {
    EditorState& s = ed.state;
    auto next = std::find_if(s.layout.tabStops.begin(), s.layout.tabStops.end(), [&](int stop) { return stop > s.window.cursorCol(); });
    if (next != s.layout.tabStops.end()) s.window.setCursorCol(Col(*next));
    return ResumePoint::echoCursorCell;
}

ResumePoint pageUpCommand(Editor& ed) { return scrollUp(ed, pageStep); }

ResumePoint pageDownCommand(Editor& ed) {
    EditorState& s = ed.state;
    // Where the scroll would leave the cursor, the redraw's correction of a
    // row above the window included.
    int row = pageStep < s.window.cursorRow() ? std::max<int>(s.window.cursorRow() - pageStep, Window::firstRow) : s.window.cursorRow();
    if (s.window.topLine() + pageStep + row - 1 > Document::maxLines) {
        // The window moves only as far as brings the cursor to the last line
        // the document can hold.
        ed.console.bell();
        int top = Document::maxLines - row + 1;
        if (top == s.window.topLine() && row == s.window.cursorRow()) return ResumePoint::loopTop;
        commitRow(ed);
        s.window.setTopLine(Line(top));
        s.window.setCursorRow(Row(row));
        redrawWindow(ed);
        return ResumePoint::redisplayStatus;
    }
    scrollDown(ed, pageStep);
    return ResumePoint::redisplayStatus;
}

ResumePoint topOfFileCommand(Editor& ed) {
    EditorState& s = ed.state;
    s.window.setTopLine(Line(0));
    s.window.setCursorRow(Window::firstRow);
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint unmarkedTopOfFileCommand(Editor& ed) {
    ed.state.block.hide();
    commitRow(ed);
    return topOfFileCommand(ed);
}

ResumePoint bottomOfFileCommand(Editor& ed) {
    if (ed.doc.lastLine() > Window::rows) {
        EditorState& s = ed.state;
        s.window.setTopLine(Line(ed.doc.lastLine() - Window::rows));
        s.window.setCursorRow(Window::lastRow);
    }
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint unmarkedBottomOfFileCommand(Editor& ed) {
    EditorState& s = ed.state;
    s.block.hide();
    commitRow(ed);
    s.window.setTopLine(Line(std::max(0, ed.doc.lastLine() - pageStep)));
    // The cursor keeps its row unless that row lies past the last line the
    // document can hold.
    s.window.setCursorRow(Row(std::min<int>(s.window.cursorRow(), Document::maxLines - s.window.topLine() + 1)));
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

namespace {
constexpr int wheelLines = 3;
}  // namespace

ResumePoint clickCommand(Editor& ed, Row row, Col col) {
    moveCursorTowards(ed, row, col);
    return ResumePoint::loopTop;
}

ResumePoint wheelDownCommand(Editor& ed) {
    const Window& w = ed.state.window;
    const int lines = std::min(wheelLines, Document::maxLines - w.lineOn(Window::lastRow));
    if (lines <= 0) return ResumePoint::loopTop;
    scrollDown(ed, lines);
    return ResumePoint::redisplayStatus;
}

ResumePoint wheelUpCommand(Editor& ed) {
    const int lines = std::min<int>(wheelLines, ed.state.window.topLine());
    if (lines <= 0) return ResumePoint::loopTop;
    return scrollUp(ed, lines);
}

}  // namespace okupad
