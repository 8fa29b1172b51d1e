/*
 * Writes characters into the cell grid from its cursor on, in the colours last set, going on from
 * the last column to the first of the next row. Positions are clamped to the screen and nothing
 * scrolls: once the bottom right cell is written, further text is dropped until the cursor is
 * placed again.
 */
#include "screen/console.hpp"

#include <algorithm>

namespace okupad {

void Console::clear() {
    grid_.fill(Cell{' ', fg_, bg_});
    moveTo(1, 1);
}

void Console::setColours(int fg, int bg) {
    fg_ = fg;
    bg_ = bg;
}

void Console::moveTo(int row, int col) {
    grid_.placeCursor(std::clamp(row, 1, rows), std::clamp(col, 1, cols));
    pastEnd_ = false;
}

void Console::write(std::string_view text) {
    int row = grid_.cursorRow();
    int col = grid_.cursorCol();
    for (char c : text) {
        if (pastEnd_) break;
        grid_.set(row, col, Cell{static_cast<unsigned char>(c), fg_, bg_});
        if (col < cols) {
            ++col;
        } else if (row < rows) {
            col = 1;
            ++row;
        } else {
            // The flag outlasts this call, so that a later write() does not overwrite the corner
            // cell.
            pastEnd_ = true;
        }
    }
    grid_.placeCursor(row, col);
}

void Console::newLine() {
    grid_.placeCursor(std::min(grid_.cursorRow() + 1, rows), 1);
    pastEnd_ = false;
}

unsigned char Console::charAt(int row, int col) const { return cellAt(row, col).ch; }

const Cell& Console::cellAt(int row, int col) const {
    return grid_.at(std::clamp(row, 1, rows), std::clamp(col, 1, cols));
}

std::string Console::rowText(int row) const {
    std::string text;
    text.reserve(cols);
    for (const Cell& c : grid_.rowCells(std::clamp(row, 1, rows))) text += static_cast<char>(c.ch);
    return text;
}

bool Console::setMode(int mode) {
    if (mode != 0) return false;
    clear();
    return true;
}

}  // namespace okupad
