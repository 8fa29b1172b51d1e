#pragma once
// What the screen last drew of the status and menu rows, and when it last
// drew the window whole. Typing in insert mode shows the status again at
// every key; drawing three unchanged rows anew costs about a quarter more CPU
// per typed key (0.102 ms against 0.083 in the bench), so an unchanged
// drawing only puts back the cells the status figures wiped since.
#include <array>
#include <cstdint>
#include <optional>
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
    bool endMarker = false;  // the text ends above the window: the arrow stands in column 80

    auto fields() { return std::tie(insertMode, lineLength, documentName, blockStatus, menuTop, menuBottom, blankFg, blankBg, markFg, markBg, endMarker); }
    auto fields() const { return std::tie(insertMode, lineLength, documentName, blockStatus, menuTop, menuBottom, blankFg, blankBg, markFg, markBg, endMarker); }
};

// Status figures noted while more keys were already waiting, and not written
// yet. Each text leaves the cells beyond its end as they were, so of the
// figures owed only those whose text reaches further right than every later
// one's still show once they are written.
class OwedFigures {
public:
    struct Figures {
        int line = 0;
        int column = 0;
        int memory = 0;
        std::size_t length = 0;  // of their text
        friend bool operator==(const Figures&, const Figures&) = default;
    };
    void add(const Figures& figures) {
        if (!owed_.empty() && owed_.back() == figures) return;
        while (!owed_.empty() && owed_.back().length <= figures.length) owed_.pop_back();
        owed_.push_back(figures);
    }
    // Oldest first.
    const std::vector<Figures>& figures() const { return owed_; }
    void clear() { owed_.clear(); }

private:
    std::vector<Figures> owed_;  // keeps its room when cleared: a key allocates nothing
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
