#include "platform/terminal_colours.hpp"

#include <gtest/gtest.h>

namespace okupad {
namespace {

TEST(TerminalColours, RedAndBlueSwap) {
    const short expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(cursesColour(pc), expected[pc]) << pc;
}

struct StyleCase {
    int fg, bg, colours, pairs;
    short cursesFg, cursesBg;
    bool bold, blink, reverse;
};

TEST(TerminalColours, Styles) {
    const StyleCase cases[] = {
        {7, 0, 256, 65536, 7, 0, false, false, false},   // light grey on black
        {1, 4, 256, 65536, 4, 1, false, false, false},   // blue on red
        {14, 1, 256, 65536, 11, 4, false, false, false}, // yellow on blue: colour 8 + brown
        {15, 0, 16, 256, 15, 0, false, false, false},
        {14, 1, 8, 64, 3, 4, true, false, false},        // 8 colours: bold for bright
        {14, 1, 16, 64, 3, 4, true, false, false},       // too few pairs for 16 foregrounds
        {20, 2, 256, 65536, 1, 2, false, true, false},   // 16 + red blinks
        {31, 15, 256, 65536, 15, 7, false, true, false}, // background masked to 0-7
        {0, 7, 2, 0, 7, 0, false, false, true},          // no colours: reversed
        {15, 0, 0, 0, 7, 0, true, false, false},
    };
    for (const StyleCase& c : cases) {
        TerminalStyle style = terminalStyle(c.fg, c.bg, c.colours, c.pairs);
        SCOPED_TRACE(testing::Message() << "fg " << c.fg << " bg " << c.bg << " colours " << c.colours);
        EXPECT_EQ(style.fg, c.cursesFg);
        EXPECT_EQ(style.bg, c.cursesBg);
        EXPECT_EQ(style.bold, c.bold);
        EXPECT_EQ(style.blink, c.blink);
        EXPECT_EQ(style.reverse, c.reverse);
    }
}

}  // namespace
}  // namespace okupad
