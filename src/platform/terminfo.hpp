#pragma once
// What a terminal can do and the sequences that do it, from its terminfo entry.
#include <string>
#include <vector>

#include "platform/key_decoder.hpp"

namespace okupad {

struct TerminalCapabilities {
    // Sequences without parameters; empty where the terminal has none.
    std::string clearScreen;      // also homes the cursor
    std::string clearToLineEnd;
    std::string clearToScreenEnd;
    std::string resetAttributes;
    std::string bold;
    std::string blink;
    std::string reverse;
    std::string cursorInvisible;
    std::string cursorVisible;
    std::string carriageReturn;
    std::string cursorDown;       // one row down, same column (scrolls at the region's bottom)
    std::string cursorUp;
    std::string cursorLeft;
    std::string saveCursor;       // the position (and, on some terminals, the pen)
    std::string restoreCursor;
    std::string scrollForward;    // at the region's bottom row
    std::string scrollReverse;    // at the region's top row
    std::string insertCharacter;
    std::string deleteCharacter;
    std::string audibleBell;
    std::string enterFullScreen;
    std::string exitFullScreen;
    // Templates with parameters, for formatCapability().
    std::string cursorAddress;    // row, column from 0
    std::string columnAddress;
    std::string rowAddress;
    std::string cursorRight;      // by n columns
    std::string scrollRegion;     // top, bottom row from 0
    std::string scrollForwardBy;
    std::string scrollReverseBy;
    std::string insertCharacters;
    std::string deleteCharacters;
    std::string foreground;       // ANSI colour number
    std::string background;
    int colours = 0;
    int pairs = 0;
    bool backColourErase = false;  // erased cells take the current background
    bool autoMargin = false;
    bool eatsNewline = false;      // the cursor stays put after the last column
};

// The entry of $TERM. Throws std::runtime_error when there is none or the
// terminal cannot place its cursor.
TerminalCapabilities readTerminfo(int fd);

// The key strings of $TERM's entry for the PC keys the editor uses (F1-F10,
// CTRL-F1-F4 as F25-F28, the cursor block); empty when there is no entry.
std::vector<KeyString> readTerminalKeys(int fd);

// A template with its parameters put in and any padding left out.
std::string formatCapability(const std::string& capability, int first, int second = 0);

}  // namespace okupad
