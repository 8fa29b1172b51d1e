#pragma once
// The 80 x 25 PC text screen as a grid of cells. This grid is the
// authoritative screen: the editor reads its own text back from it, and a
// terminal display only mirrors it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace okupad {

struct Cell {
    unsigned char ch = ' ';
    int fg = 7;  // PC palette 0-15; 16 and above blink
    int bg = 0;  // PC palette 0-7
    bool operator==(const Cell&) const = default;
};

class Console {
public:
    static constexpr int rows = 25;
    static constexpr int cols = 80;

    Console();

    void clear();  // every cell blank in the current colours, cursor to (1,1)
    void setColours(int fg, int bg);
    int foreground() const { return fg_; }
    int background() const { return bg_; }

    void moveTo(int row, int col);
    void showCursor(bool shown) { cursorShown_ = shown; }
    bool cursorShown() const { return cursorShown_; }
    int cursorRow() const { return row_; }
    int cursorCol() const { return col_; }

    // Writes at the cursor in the current colours. Past column 80 the text
    // continues on the next row; nothing scrolls: what would fall past
    // (25, 80) is dropped.
    void write(std::string_view text);
    void newLine();  // cursor to column 1 of the next row (stays on row 25)

    unsigned char charAt(int row, int col) const;
    const Cell& cellAt(int row, int col) const;
    std::string rowText(int row) const;  // the 80 characters of a row
    const std::array<Cell, cols>& rowCells(int row) const { return cells_[row - 1]; }  // row 1..rows

    void bell() { ++bells_; }
    int bellCount() const { return bells_; }

    // Display modes: only mode 0 (80 x 25 text) exists on a terminal.
    bool setMode(int mode);

    // Rows changed since the last markFlushed(), for displays that mirror the grid.
    bool rowChanged(int row) const { return changed_[row - 1]; }
    void markFlushed() { changed_.fill(false); }
    // Incremented by clear(): lets a display tell a full repaint from an edit.
    std::uint64_t clearCount() const { return clears_; }

private:
    std::array<std::array<Cell, cols>, rows> cells_{};
    std::array<bool, rows> changed_{};
    int fg_ = 7;
    int bg_ = 0;
    int row_ = 1;
    int col_ = 1;
    bool pastEnd_ = false;
    bool cursorShown_ = true;
    int bells_ = 0;
    std::uint64_t clears_ = 0;
};

}  // namespace okupad
