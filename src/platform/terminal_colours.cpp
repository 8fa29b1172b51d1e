/*
 * Turns a cell's PC colours into curses colour numbers and attributes, in a form chosen by how
 * many colours and pairs the terminal offers.
 */
#include "platform/terminal_colours.hpp"

#include <array>

namespace okupad {

namespace {
constexpr std::array<short, 8> pcToCurses = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr short white = 7;
constexpr short black = 0;
}  // namespace

short cursesColour(int pcColour) { return pcToCurses[static_cast<unsigned>(pcColour) & 7]; }

TerminalStyle terminalStyle(int fg, int bg, int colours, int pairs) {
    TerminalStyle style;
    style.blink = fg >= 16;
    fg &= 15;
    bg &= 7;
    const bool bright = fg >= 8;
    style.fg = cursesColour(fg);
    style.bg = cursesColour(bg);
    if (colours < 8 || pairs < 64) {
        style.fg = white;
        style.bg = black;
        style.bold = bright;
        style.reverse = bg != 0;
        return style;
    }
    // Foreground 14 maps to 3 and becomes 11 here; with fewer colours or pairs it stays 3 and
    // turns bold.
    if (bright && colours >= 16 && pairs >= 128)
        style.fg = static_cast<short>(style.fg + 8);
    else
        style.bold = bright;
    return style;
}

}  // namespace okupad
