#pragma once
// Where the window stands over the document and where the cursor is in it.
// Screen row r of the window shows document line topLine() + r - 1; the
// cursor stays on a text row (2 to 23) and within the 80 columns, and the
// window never starts above the first line.
#include "model/coordinates.hpp"

namespace okupad {

class Window {
public:
    static constexpr Row firstRow{2};
    static constexpr Row lastRow{23};
    static constexpr int rows = lastRow - firstRow + 1;
    static constexpr Col lastCol{80};

    Line topLine() const { return topLine_; }
    Row cursorRow() const { return cursorRow_; }
    Col cursorCol() const { return cursorCol_; }
    // The document line under the cursor, and the line a window row shows.
    Line cursorLine() const { return lineOn(cursorRow_); }
    Line lineOn(Row row) const { return Line(topLine_ + row - 1); }

    // A row outside the window is brought back to its nearest text row, a
    // column to the screen, a top line above the document to the first.
    void setTopLine(Line top);
    void setCursorRow(Row row);
    void setCursorCol(Col col);
    void moveCursor(Row row, Col col) {
        setCursorRow(row);
        setCursorCol(col);
    }
    // A column outside leftMargin..lineLength goes back to the left margin,
    // as before every full status display.
    void keepColumnWithin(int leftMargin, int lineLength);

    // The window moves down by `lines`; the cursor keeps its line where that
    // line stays in the window, else its row.
    void scrollDown(int lines);
    // The window moves up by `lines`: the cursor keeps its line where it
    // can, but not below the row numbered as the document's line count.
    void scrollUp(int lines, Line lastLine);

private:
    void checkRules() const;

    Line topLine_{0};
    Row cursorRow_ = firstRow;
    Col cursorCol_{1};
};

}  // namespace okupad
