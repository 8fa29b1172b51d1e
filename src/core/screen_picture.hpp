#pragma once
// What the screen last drew of the status and menu rows, and when it last
// drew the window whole. Typing in insert mode shows the status again at
// every key; drawing three unchanged rows anew would cost more than the key
// itself, so an unchanged drawing only puts back the cells the status
// figures wiped since.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/cell_grid.hpp"

namespace okupad {

// What the status and menu rows show; Text is a view while the rows are
// drawn and a copy in the picture kept of them.
template <typename Text>
struct StatusContent {
    bool insertMode = false;
    int lineLength = 0;
    Text documentName{};
    Text blockStatus{};
    Text menuTop{};
    Text menuBottom{};
    int blankFg = 0;  // the colours the status row is blanked in
    int blankBg = 0;
    int markFg = 0;
    int markBg = 0;

    auto fields() { return std::tie(insertMode, lineLength, documentName, blockStatus, menuTop, menuBottom, blankFg, blankBg, markFg, markBg); }
    auto fields() const { return std::tie(insertMode, lineLength, documentName, blockStatus, menuTop, menuBottom, blankFg, blankBg, markFg, markBg); }
};

// Status figures worked out while more keys were already waiting, and not
// written yet. Each text leaves the cells beyond its end as they were, so of
// the texts owed only those that reach further right than every later one
// still show once they are written.
class OwedFigures {
public:
    void add(std::string_view text) {
        while (count_ > 0 && texts_[count_ - 1].size() <= text.size()) --count_;
        if (count_ == texts_.size()) texts_.emplace_back();
        texts_[count_++].assign(text);
    }
    // Oldest first.
    std::span<const std::string> texts() const { return {texts_.data(), count_}; }
    void clear() { count_ = 0; }

private:
    std::vector<std::string> texts_;  // kept with their room, so that a key allocates nothing
    std::size_t count_ = 0;
};

struct ScreenPicture {
    std::optional<StatusContent<std::string>> content;
    std::array<Cell, CellGrid::cols> statusRow{};
    std::array<std::uint64_t, 3> rowWrites{};  // of rows 1, 24 and 25 since
    int figuresEnd = 0;  // the status figures written since reach up to this column
    OwedFigures owedFigures;
    // The console's clearCount() when the window was last drawn whole: while
    // the two agree, no other screen has replaced the window.
    std::uint64_t windowClearCount = 0;
};

}  // namespace okupad
