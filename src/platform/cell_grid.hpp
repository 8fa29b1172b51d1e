#pragma once
// The 80 x 25 cells a terminal display mirrors: characters with their
// colours, the cursor, and the bells rung, with the rows changed since the
// display last caught up.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace okupad {

struct Cell {
    unsigned char ch = ' ';
    int fg = 7;  // PC palette 0-15; 16 and above blink
    int bg = 0;  // PC palette 0-7
    bool operator==(const Cell&) const = default;
};

class CellGrid {
public:
    static constexpr int rows = 25;
    static constexpr int cols = 80;

    CellGrid() { changed_.fill(true); }

    // Rows and columns from 1; callers keep them within the grid.
    void set(int row, int col, Cell cell) {
        cells_[row - 1][col - 1] = cell;
        changed_[row - 1] = true;
        ++writes_[row - 1];
        spare_[row - 1] = false;
    }
    // `text` from (row, col) on, within the row, in one pair of colours.
    void setRun(int row, int col, std::string_view text, int fg, int bg) {
        std::transform(text.begin(), text.end(), cells_[row - 1].begin() + (col - 1),
                       [fg, bg](char c) { return Cell{static_cast<unsigned char>(c), fg, bg}; });
        changed_[row - 1] = true;
        ++writes_[row - 1];
        spare_[row - 1] = false;
    }
    // Every cell becomes `cell`; counted, so a display can tell a full repaint from an edit.
    void fill(Cell cell) {
        for (auto& row : cells_) row.fill(cell);
        changed_.fill(true);
        std::for_each(writes_.begin(), writes_.end(), [](std::uint64_t& w) { ++w; });
        spare_.fill(false);
        ++clears_;
    }
    // The row shows something a display short of rows may leave out (a menu
    // text), until the next write to it.
    void markSpare(int row) { spare_[row - 1] = true; }
    bool isSpare(int row) const { return spare_[row - 1]; }
    const Cell& at(int row, int col) const { return cells_[row - 1][col - 1]; }
    const std::array<Cell, cols>& rowCells(int row) const { return cells_[row - 1]; }

    void placeCursor(int row, int col) {
        cursorRow_ = row;
        cursorCol_ = col;
    }
    int cursorRow() const { return cursorRow_; }
    int cursorCol() const { return cursorCol_; }
    void showCursor(bool shown) { cursorShown_ = shown; }
    bool cursorShown() const { return cursorShown_; }

    void bell() { ++bells_; }
    int bellCount() const { return bells_; }

    // The cells, the cursor and the spare rows of `before` come back, every
    // row to be shown again; the bells rung meanwhile stay rung.
    void restore(const CellGrid& before) {
        cells_ = before.cells_;
        spare_ = before.spare_;
        cursorRow_ = before.cursorRow_;
        cursorCol_ = before.cursorCol_;
        cursorShown_ = before.cursorShown_;
        clears_ = before.clears_;
        changed_.fill(true);
        std::for_each(writes_.begin(), writes_.end(), [](std::uint64_t& w) { ++w; });
    }

    bool rowChanged(int row) const { return changed_[row - 1]; }
    void markFlushed() { changed_.fill(false); }
    std::uint64_t clearCount() const { return clears_; }
    // Counts the writes into a row: the same count, the same cells.
    std::uint64_t rowWrites(int row) const { return writes_[row - 1]; }

private:
    std::array<std::array<Cell, cols>, rows> cells_{};
    std::array<bool, rows> changed_{};
    std::array<std::uint64_t, rows> writes_{};
    std::array<bool, rows> spare_{};
    int cursorRow_ = 1;
    int cursorCol_ = 1;
    bool cursorShown_ = true;
    int bells_ = 0;
    std::uint64_t clears_ = 0;
};

}  // namespace okupad
