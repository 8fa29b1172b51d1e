/*
 * Types keys into readConsoleLine from a chosen cell of a cleared console, then checks the
 * returned text, the echoed cells and where the cursor ends. Rows and columns count from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen/prompts.hpp"
#include "support/harness.hpp"

namespace okupad::test {
namespace {

class ConsoleLine : public ::testing::Test {
protected:
    // Clearing comes after the start, so that the blanks the tests expect are not covered by what
    // the editor has drawn.
    void SetUp() override {
        t.start();
        t.console.clear();
    }

    std::string read(int row, int col, const std::string& keys, bool hidden = false) {
        t.console.moveTo(row, col);
        t.keys.add(keys);
        std::string text = readConsoleLine(t.ed, hidden);
        EXPECT_EQ(t.keys.pending(), 0u) << "the input ended before its last key";
        return text;
    }
    std::string cells(int row, int col, int count) const { return t.row(row).substr(col - 1, count); }

    TestEditor t{FileStore::memory};
};

// Up and Ctrl+B leave no trace in the answer or the echo, while character 200 is kept.
TEST_F(ConsoleLine, EchoesAndEndsOnTheNextRow) {
    EXPECT_EQ(read(10, 5, "abc<BS>d<Up><^B><#200><Enter>"), "abd\xC8");
    EXPECT_EQ(cells(10, 5, 5), "abd\xC8 ");
    EXPECT_EQ(t.console.cursorRow(), 11);
    EXPECT_EQ(t.console.cursorCol(), 1);
    EXPECT_TRUE(t.console.cursorShown());
}

TEST_F(ConsoleLine, BackspaceOnNothingDoesNothing) {
    t.console.moveTo(10, 4);
    t.console.write("x");
    EXPECT_EQ(read(10, 5, "<BS><BS>a<BS><BS><Enter>"), "");
    EXPECT_EQ(cells(10, 4, 3), "x  ");
}

// The echo puts a and b in columns 79 and 80, c and d on row 11. Three backspaces return to column
// 80, where e lands.
TEST_F(ConsoleLine, BackspaceFollowsTheEchoBackOverARowEnd) {
    EXPECT_EQ(read(10, 79, "abcd<BS><BS><BS>e<Enter>"), "ae");
    EXPECT_EQ(cells(10, 79, 2), "ae");
    EXPECT_EQ(cells(11, 1, 2), "  ");
}

// Only a and b fit; c and d are dropped, so one backspace removes b and x takes its cell.
TEST_F(ConsoleLine, NothingIsTakenPastTheBottomRightCorner) {
    EXPECT_EQ(read(25, 79, "abcd<BS>x<Enter>"), "ax");
    EXPECT_EQ(cells(25, 79, 2), "ax");
    EXPECT_EQ(t.console.cursorRow(), 25);
    EXPECT_EQ(t.console.cursorCol(), 1);
}

TEST_F(ConsoleLine, HiddenInputShowsNothing) {
    EXPECT_EQ(read(1, 16, "se<BS>x  <Enter>", true), "sx  ");
    EXPECT_EQ(t.row(1), std::string(80, ' '));
    EXPECT_EQ(t.console.cursorRow(), 2);
}

}  // namespace
}  // namespace okupad::test
