#include "editing/movement.hpp"

#include <algorithm>
#include <string>

#include "model/blanks.hpp"
#include "screen/screen.hpp"
#include "core/typed_row.hpp"
#include "screen/window.hpp"

namespace okupad {

namespace {

constexpr int pageStep = 11;
constexpr int windowRows = lastTextRow - firstTextRow + 1;

void placeCursor(Editor& ed) {
    ed.console.moveTo(ed.state.window.cursorRow, ed.state.window.cursorCol);
    ed.console.showCursor(true);
}

// Stores the cursor row even when it was not changed, so that an empty row
// below the text becomes part of the document.
void storeRowAlways(Editor& ed) {
    ed.typedRow.markTyped();
    commitRow(ed);
}

}  // namespace

ResumePoint cursorUpCommand(Editor& ed) {
    EditorState& s = ed.state;
    commitRow(ed);
    --s.window.cursorRow;
    if (s.window.cursorRow >= firstTextRow) {
        placeCursor(ed);
        return ResumePoint::loopTop;
    }
    s.window.cursorRow = firstTextRow;
    return scrollUp(ed, 1);
}

ResumePoint cursorDownCommand(Editor& ed) {
    EditorState& s = ed.state;
    if (cursorLineAtCapacity(ed)) {
        ed.console.bell();
        return ResumePoint::loopTop;
    }
    commitRow(ed);
    ++s.window.cursorRow;
    if (s.window.cursorRow <= lastTextRow) {
        placeCursor(ed);
        return ResumePoint::loopTop;
    }
    s.window.cursorRow = lastTextRow + 1;
    scrollDown(ed, 1);
    return ResumePoint::redisplayStatus;
}

ResumePoint cursorLeftCommand(Editor& ed) {
    EditorState& s = ed.state;
    --s.window.cursorCol;
    if (s.window.cursorCol >= s.layout.leftMargin) {
        placeCursor(ed);
        return ResumePoint::loopTop;
    }
    // To the end of the line above; a copied line can be longer than the
    // screen is wide, and the cursor stops at its last column.
    int above = static_cast<int>(std::min<std::size_t>(ed.doc.line(cursorLine(ed) - 1).size(), TypedRow::cells));
    s.window.cursorCol = above + 1;
    return cursorUpCommand(ed);
}

ResumePoint cursorRightCommand(Editor& ed) {
    EditorState& s = ed.state;
    if (s.window.cursorCol < s.layout.lineLength) {
        ++s.window.cursorCol;
        placeCursor(ed);
        return ResumePoint::loopTop;
    }
    if (cursorLineAtCapacity(ed)) {
        ed.console.bell();
        return ResumePoint::loopTop;
    }
    s.window.cursorCol = s.layout.leftMargin;
    return cursorDownCommand(ed);
}

ResumePoint homeCommand(Editor& ed) {
    EditorState& s = ed.state;
    if (s.window.cursorCol == s.layout.leftMargin) {
        storeRowAlways(ed);
        s.window.cursorRow = firstTextRow;
    } else {
        s.window.cursorCol = s.layout.leftMargin;
    }
    ed.console.moveTo(s.window.cursorRow, s.window.cursorCol);
    return ResumePoint::syncColumn;
}

ResumePoint endCommand(Editor& ed) {
    EditorState& s = ed.state;
    storeRowAlways(ed);
    int length = static_cast<int>(lengthWithoutTrailingBlanks(ed.doc.line(cursorLine(ed))));
    s.window.cursorCol = std::min(length + 1, TypedRow::cells);
    // Shown as well: a redraw that dropped a block highlight hid it.
    placeCursor(ed);
    return ResumePoint::awaitKey;
}

ResumePoint tabCommand(Editor& ed) {
    EditorState& s = ed.state;
    auto next = std::find_if(s.layout.tabStops.begin(), s.layout.tabStops.end(), [&](int stop) { return stop > s.window.cursorCol; });
    if (next != s.layout.tabStops.end()) s.window.cursorCol = *next;
    ed.console.moveTo(s.window.cursorRow, s.window.cursorCol);
    return ResumePoint::echoCursorCell;
}

ResumePoint pageUpCommand(Editor& ed) { return scrollUp(ed, pageStep); }

ResumePoint pageDownCommand(Editor& ed) {
    EditorState& s = ed.state;
    // Where the scroll would leave the cursor, the redraw's correction of a
    // row above the window included.
    int row = pageStep < s.window.cursorRow ? std::max(s.window.cursorRow - pageStep, firstTextRow) : s.window.cursorRow;
    if (s.window.topLine + pageStep + row - 1 > Document::maxLines) {
        // The window moves only as far as brings the cursor to the last line
        // the document can hold.
        ed.console.bell();
        int top = Document::maxLines - row + 1;
        if (top == s.window.topLine && row == s.window.cursorRow) return ResumePoint::loopTop;
        commitRow(ed);
        s.window.topLine = top;
        s.window.cursorRow = row;
        redrawWindow(ed);
        return ResumePoint::redisplayStatus;
    }
    scrollDown(ed, pageStep);
    return ResumePoint::redisplayStatus;
}

ResumePoint topOfFileCommand(Editor& ed) {
    EditorState& s = ed.state;
    s.window.topLine = 0;
    s.window.cursorRow = 1;  // the redraw brings it to the first row of the window
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint unmarkedTopOfFileCommand(Editor& ed) {
    ed.state.block.hide();
    commitRow(ed);
    return topOfFileCommand(ed);
}

ResumePoint bottomOfFileCommand(Editor& ed) {
    if (ed.doc.lastLine() > windowRows) {
        EditorState& s = ed.state;
        s.window.topLine = ed.doc.lastLine() - windowRows;
        s.window.cursorRow = lastTextRow;
    }
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint unmarkedBottomOfFileCommand(Editor& ed) {
    EditorState& s = ed.state;
    s.block.hide();
    commitRow(ed);
    s.window.topLine = std::max(0, ed.doc.lastLine() - pageStep);
    // The cursor keeps its row unless that row lies past the last line the
    // document can hold.
    s.window.cursorRow = std::min(s.window.cursorRow, Document::maxLines - s.window.topLine + 1);
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

}  // namespace okupad
