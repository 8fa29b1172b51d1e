#pragma once
// What the last full drawing of the status and menu rows showed and what it
// was drawn from. While neither changed, drawing them again would change
// nothing but the status figures written since.
#include <array>
#include <cstdint>
#include <string>

#include "platform/cell_grid.hpp"

namespace okupad {

struct StatusPicture {
    bool drawn = false;
    bool insertMode = false;
    int lineLength = 0;
    std::string documentName;
    std::string blockStatus;
    std::string menuTop;
    std::string menuBottom;
    int blankFg = 0;  // the colours the status row was blanked in
    int blankBg = 0;
    int markFg = 0;
    int markBg = 0;
    std::array<Cell, CellGrid::cols> statusRow{};
    std::array<std::uint64_t, 3> rowWrites{};  // of rows 1, 24 and 25 since
    int figuresEnd = 0;  // the status figures written since reach up to this column
};

}  // namespace okupad
