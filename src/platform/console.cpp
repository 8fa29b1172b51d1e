/*
 * Keeps the screen as cells and writes into them at a cursor. write, moveTo and newLine share that
 * cursor and pastEnd_, while changed_ collects the rows a mirroring display has to repaint.
 */
#include "platform/console.hpp"

#include <algorithm>

namespace okupad {

Console::Console() { changed_.fill(true); }

void Console::clear() {
    for (auto& row : cells_) row.fill(Cell{' ', fg_, bg_});
    changed_.fill(true);
    ++clears_;
    moveTo(1, 1);
}

void Console::setColours(int fg, int bg) {
    fg_ = fg;
    bg_ = bg;
}

void Console::moveTo(int row, int col) {
    row_ = std::clamp(row, 1, rows);
    col_ = std::clamp(col, 1, cols);
    pastEnd_ = false;
}

void Console::write(std::string_view text) {
    for (char c : text) {
        if (pastEnd_) return;
        cells_[row_ - 1][col_ - 1] = Cell{static_cast<unsigned char>(c), fg_, bg_};
        changed_[row_ - 1] = true;
        if (col_ < cols) {
            ++col_;
        } else if (row_ < rows) {
            col_ = 1;
            ++row_;
        } else {
            // The cursor stays on (25, 80), so without this flag the next character would
            // overwrite the last cell. moveTo and newLine lift it.
            pastEnd_ = true;
        }
    }
}

void Console::newLine() {
    if (row_ < rows) ++row_;
    col_ = 1;
    pastEnd_ = false;
}

unsigned char Console::charAt(int row, int col) const { return cellAt(row, col).ch; }

const Cell& Console::cellAt(int row, int col) const {
    // A place off the grid reads the nearest edge cell: (0, 90) gives (1, 80).
    return cells_[std::clamp(row, 1, rows) - 1][std::clamp(col, 1, cols) - 1];
}

std::string Console::rowText(int row) const {
    std::string text;
    for (const Cell& c : cells_[std::clamp(row, 1, rows) - 1]) text += static_cast<char>(c.ch);
    return text;
}

bool Console::setMode(int mode) {
    if (mode != 0) return false;
    clear();
    return true;
}

}  // namespace okupad
