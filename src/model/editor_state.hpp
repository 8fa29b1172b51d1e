#pragma once
// The editor's state: the window, the block, the layout settings, the
// session and the menu.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/block_state.hpp"
#include "model/session_state.hpp"
#include "platform/alt_scan_codes.hpp"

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

// Where the window stands over the document and where the cursor is in it.
struct WindowState {
    int cursorRow = 2;
    int cursorCol = 1;
    int topLine = 0;
    int cursorLine() const { return topLine + cursorRow - 1; }
    // The console's clearCount() when the window was last drawn whole: while
    // the two agree, no other screen has replaced the window.
    std::uint64_t clearCount = 0;
};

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

// What a word wrap on the last window row leaves for the next redraw.
struct WrapState {
    int pendingEchoRow = 0;
    std::string pendingEchoText;
    bool carryMergeArmed = false;
    bool blankTyped = false;  // the main loop's last key typed a blank
};

struct MenuState {
    int index = 6;
    std::string notice;  // written over row 25 by the next status display, once
    std::array<std::string, 6> texts = initialMenuTexts();  // numbered 1..6: texts[i - 1]
};

struct EditorState {
    WindowState window;
    LayoutSettings layout;
    Colours colours;
    BlockState block;
    std::vector<std::string> copyBuffer;  // its size is the copy count, at most 100
    WrapState wrap;
    SessionState session;
    MenuState menu;
    bool insertMode = true;
    std::string lastSearch;
    std::array<AltKey, altKeyCount> altKeyTable = builtInAltKeys();
};

}  // namespace okupad
