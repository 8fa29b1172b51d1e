#pragma once
// The 80 x 25 PC text screen: writing at a cursor in the current colours over
// a grid of cells. This grid is the authoritative screen: the editor reads its
// own text back from it, and a terminal display only mirrors it.
#include <string>
#include <string_view>

#include "platform/cell_grid.hpp"

namespace okupad {

class Console {
public:
    static constexpr int rows = CellGrid::rows;
    static constexpr int cols = CellGrid::cols;

    void clear();  // every cell blank in the current colours, cursor to (1,1)
    void setColours(int fg, int bg);
    int foreground() const { return fg_; }
    int background() const { return bg_; }

    void moveTo(int row, int col);
    void showCursor(bool shown) { grid_.showCursor(shown); }
    bool cursorShown() const { return grid_.cursorShown(); }
    int cursorRow() const { return grid_.cursorRow(); }
    int cursorCol() const { return grid_.cursorCol(); }

    // Writes at the cursor in the current colours. Past column 80 the text
    // continues on the next row; nothing scrolls: what would fall past
    // (25, 80) is dropped.
    void write(std::string_view text);
    void newLine();  // cursor to column 1 of the next row (stays on row 25)

    unsigned char charAt(int row, int col) const;
    const Cell& cellAt(int row, int col) const;
    std::string rowText(int row) const;  // the 80 characters of a row
    const std::array<Cell, cols>& rowCells(int row) const { return grid_.rowCells(row); }

    void bell() { grid_.bell(); }
    int bellCount() const { return grid_.bellCount(); }

    // The screen as `before` held it comes back, colours and cursor included.
    void restore(const Console& before) {
        grid_.restore(before.grid_);
        fg_ = before.fg_;
        bg_ = before.bg_;
        pastEnd_ = before.pastEnd_;
    }

    // Display modes: only mode 0 (80 x 25 text) exists on a terminal.
    bool setMode(int mode);

    // What the row shows may be left out by a terminal short of rows, until the next write to it.
    void markSpare(int row) { grid_.markSpare(row); }

    bool rowChanged(int row) const { return grid_.rowChanged(row); }
    void markFlushed() { grid_.markFlushed(); }
    std::uint64_t clearCount() const { return grid_.clearCount(); }
    std::uint64_t rowWrites(int row) const { return grid_.rowWrites(row); }

    // The cells, for a display that mirrors them.
    CellGrid& grid() { return grid_; }
    const CellGrid& grid() const { return grid_; }

private:
    CellGrid grid_;
    int fg_ = 7;
    int bg_ = 0;
    bool pastEnd_ = false;
};

}  // namespace okupad
