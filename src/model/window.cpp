#include "model/window.hpp"

#include <algorithm>
#include <cassert>

namespace okupad {

void Window::checkRules() const {
    assert(topLine_ >= 0);
    assert(cursorRow_ >= firstRow && cursorRow_ <= lastRow);
    assert(cursorCol_ >= 1 && cursorCol_ <= lastCol);
}

void Window::setTopLine(int top) {
    topLine_ = Line(std::max(top, 0));
    checkRules();
}

void Window::setCursorRow(int row) {
    cursorRow_ = Row(std::clamp(row, static_cast<int>(firstRow), static_cast<int>(lastRow)));
    checkRules();
}

void Window::setCursorCol(int col) {
    cursorCol_ = Col(std::clamp(col, 1, static_cast<int>(lastCol)));
    checkRules();
}

void Window::keepColumnWithin(int leftMargin, int lineLength) {
    if (cursorCol_ < leftMargin || cursorCol_ > lineLength) setCursorCol(leftMargin);
}

void Window::scrollDown(int lines) {
    int row = cursorRow_;
    if (lines < row) row -= lines;
    setTopLine(topLine_ + lines);
    setCursorRow(row);
}

void Window::scrollUp(int lines, int lastLine) {
    int row = cursorRow_;
    if (lines > row) row += lines;
    // The row number itself is compared with the line count.
    if (lastLine < row) row = lastLine;
    setTopLine(std::max(0, topLine_ - lines));
    setCursorRow(row);
}

}  // namespace okupad
