/*
 * Runs each key that hands the console to another program twice: once with processes that start,
 * checking what was launched and the redrawn screen, and once with processes that refuse to start.
 */
#include "files/outside.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

namespace okupad::test {
namespace {

struct OutsideCase {
    const char* key;
    std::vector<std::string> commands;
    int shells;
};

void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.key; }

class OutsideProgram : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(OutsideProgram, RunsAndReturnsToTheDocument) {
    TestEditor t;
    t.start("abc");
    // Typing leaves the cursor behind the last letter. Column 3 differs from that place, so the
    // last check shows that the column survived the redraw.
    t.ed.state.window.setCursorCol(Col(3));
    t.send(GetParam().key);
    EXPECT_EQ(t.processes.commands, GetParam().commands);
    EXPECT_EQ(t.processes.shells, GetParam().shells);
    EXPECT_EQ(t.ed.doc.line(1), "abc") << "the typed row was stored first";
    EXPECT_EQ(t.row(2).substr(0, 4), "abc ");
    EXPECT_EQ(t.row(2)[79], '\x1b') << "the window was redrawn with its end marker";
    EXPECT_EQ(t.row(25).substr(0, 15), "Esc-End F1-Help");
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_EQ(t.console.cursorCol(), 3);
}

TEST_P(OutsideProgram, OneThatCannotStartGoesToTheErrorScreen) {
    TestEditor t;
    // The number given here is the one row 18 has to show.
    t.processes.failWith = 53;
    t.start(std::string("abc") + GetParam().key);
    EXPECT_EQ(t.row(18).substr(0, 12), "Error  53   ");
    EXPECT_EQ(t.ed.doc.line(1), "abc");
}

// The first key runs one command and no shell, the second one shell and no command.
INSTANTIATE_TEST_SUITE_P(Keys, OutsideProgram,
                         ::testing::Values(OutsideCase{"<F1>", {"zqhelp oku.hlp"}, 0}, OutsideCase{"<^F1>", {}, 1}));

}  // namespace
}  // namespace okupad::test
