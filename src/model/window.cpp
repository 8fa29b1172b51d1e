/*
 * Moves the window and the cursor in it. The setters clamp each value before storing it, so the
 * scrolls can hand over whatever row they reach.
 */
#include "model/window.hpp"

#include <algorithm>
#include <cassert>

namespace okupad {

void Window::checkRules() const {
    assert(topLine_ >= 0);
    assert(cursorRow_ >= firstRow && cursorRow_ <= lastRow);
    assert(cursorCol_ >= 1 && cursorCol_ <= lastCol);
}

void Window::setTopLine(Line top) {
    topLine_ = Line(std::max<int>(top, 0));
    checkRules();
}

void Window::setCursorRow(Row row) {
    cursorRow_ = Row(std::clamp<int>(row, firstRow, lastRow));
    checkRules();
}

void Window::setCursorCol(Col col) {
    cursorCol_ = Col(std::clamp<int>(col, 1, lastCol));
    checkRules();
}

// When lineLength is below leftMargin no column passes, and the cursor goes to leftMargin.
void Window::keepColumnWithin(int leftMargin, int lineLength) {
    if (cursorCol_ < leftMargin || cursorCol_ > lineLength) setCursorCol(Col(leftMargin));
}

void Window::scrollDown(int lines) {
    int row = cursorRow_;
    // Row 10 scrolled by 3 becomes row 7, the same document line.
    if (lines < row) row -= lines;
    setTopLine(Line(topLine_ + lines));
    setCursorRow(Row(row));
}

void Window::scrollUp(int lines, Line lastLine) {
    int row = cursorRow_;
    if (lines > row) row += lines;
    // The row number itself is compared with the line count.
    if (lastLine < row) row = lastLine;
    setTopLine(Line(std::max(0, topLine_ - lines)));
    // A lastLine of 0 or 1 is raised to firstRow here.
    setCursorRow(Row(row));
}

}  // namespace okupad
