/*
 * Writes text into the grid at the grid's own cursor, in colours kept here. Once the last cell is
 * filled, pastEnd_ makes further writes drop their text until the cursor is placed anew.
 */
#include "platform/console.hpp"

#include <algorithm>

namespace okupad {

void Console::clear() {
    grid_.fill(Cell{' ', fg_, bg_});
    // Going through moveTo also lifts pastEnd_, so writing works again after a clear.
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
    // Row by row: the part that fits, then on at the next row's start.
    while (!text.empty() && !pastEnd_) {
        // From column 78, ten characters split into 3 here (80 - 78 + 1) and 7 on the next row.
        const std::size_t fits = std::min(text.size(), static_cast<std::size_t>(cols - col + 1));
        grid_.setRun(row, col, text.substr(0, fits), fg_, bg_);
        text.remove_prefix(fits);
        col += static_cast<int>(fits);
        // A text ending exactly in column 80 leaves col at 81, so the cursor still moves on to the
        // next row.
        if (col <= cols) break;
        if (row < rows) {
            col = 1;
            ++row;
        } else {
            col = cols;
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
    std::string text(cols, ' ');
    const auto& cells = grid_.rowCells(std::clamp(row, 1, rows));
    std::transform(cells.begin(), cells.end(), text.begin(), [](const Cell& c) { return static_cast<char>(c.ch); });
    return text;
}

bool Console::setMode(int mode) {
    if (mode != 0) return false;
    clear();
    return true;
}

}  // namespace okupad
