#pragma once
// The editor's state: the window, the block, the layout settings, the
// session and the menu.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/block_state.hpp"
#include "model/session_state.hpp"
#include "platform/alt_scan_codes.hpp"
#include "model/window.hpp"

namespace okupad {

struct AltKey {
    char keyName;
    int scanCode;
    int assignedChar = 0;
};
constexpr std::size_t altKeyCount = altScanCodes.size();
std::array<AltKey, altKeyCount> builtInAltKeys();

inline const std::string pressEnterText = "Press Enter: ";

std::array<std::string, 6> initialMenuTexts();

struct LayoutSettings {
    int leftMargin = 1;
    int lineLength = 79;
    int configuredLineLength = 0;
    std::vector<int> tabStops;  // at most 16, in the order given
    std::string rulerText;
};

struct Colours {
    int textFg = 7;
    int textBg = 0;
    int markFg = 0;
    int markBg = 7;
};

// Rows 24 and 25 show the menu texts numbered index() and the one after it
// (1 to 6; the sixth is followed by the first).
class MenuState {
public:
    int index() const { return index_; }
    void advance() { index_ = index_ % 6 + 1; }
    void showBanner() { index_ = 6; }
    const std::string& text(int number) const { return texts_[static_cast<std::size_t>(number - 1)]; }
    // A message the next showing of the status puts over row 25, once.
    void setNotice(std::string notice) { notice_ = std::move(notice); }
    // Another message behind the one already waiting, if any.
    void addNotice(const std::string& notice) { notice_ += (notice_.empty() ? "" : "; ") + notice; }
    std::optional<std::string> takeNotice() {
        if (notice_.empty()) return std::nullopt;
        return std::exchange(notice_, {});
    }

private:
    int index_ = 6;
    std::string notice_;
    std::array<std::string, 6> texts_ = initialMenuTexts();
};

struct EditorState {
    Window window;
    LayoutSettings layout;
    Colours colours;
    BlockState block;
    std::vector<std::string> copyBuffer;  // its size is the copy count, at most 100
    // Whether the next overflow of an inserting row may join its carried words to the line below.
    bool carryMergeArmed = false;
    SessionState session;
    MenuState menu;
    bool insertMode = true;
    std::string lastSearch;
    std::array<AltKey, altKeyCount> altKeyTable = builtInAltKeys();
};

}  // namespace okupad
