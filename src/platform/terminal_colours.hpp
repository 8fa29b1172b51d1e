#pragma once
// PC text colours on a terminal.

namespace okupad {

struct TerminalStyle {
    short fg = 7;  // curses (ANSI) colour numbers
    short bg = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

// The curses colour of a PC colour 0-7: the PC counts blue as 1 and red as 4,
// curses the other way round.
short cursesColour(int pcColour);

// A cell's PC colours (foreground 0-15, 16 and above blinking; background
// 0-7) on a terminal of `colours` colours and `pairs` colour pairs. Bright
// foregrounds use the colours 8-15 where the terminal has 16 colours and
// enough pairs for all 128 combinations, else bold. Without colours, a
// non-black background shows reversed.
TerminalStyle terminalStyle(int fg, int bg, int colours, int pairs);

}  // namespace okupad
