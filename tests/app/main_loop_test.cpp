/*
 * Types keys into an editor with in-memory files and insert mode off, then compares screen, cursor
 * and document.
 */
#include <gtest/gtest.h>

#include "support/harness.hpp"
#include "support/text_setup.hpp"

namespace okupad::test {
namespace {

// The vector counts from 0, so rows[0] is screen row 1.
std::vector<std::string> screenRows(const TestEditor& t) {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) rows.push_back(t.row(r));
    return rows;
}

TEST(MainLoop, TypeoverTypingLandsOnTheScreenAndMovesTheFigures) {
    TestEditor t{FileStore::memory};
    t.ed.state.insertMode = false;
    t.start("Hello");
    EXPECT_EQ(t.row(2).substr(0, 6), "Hello ");
    EXPECT_EQ(t.console.cursorCol(), 6);
    EXPECT_TRUE(t.ed.typedRow.typed());
    EXPECT_EQ(t.row(1).substr(11, 10), "  1 , 6   ");
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_EQ(t.console.cursorCol(), 6);
    EXPECT_EQ(t.ed.doc.lastLine(), 0) << "the row is stored only when it is left";
}

TEST(MainLoop, KeysWithoutACommandChangeNothing) {
    TestEditor t{FileStore::memory};
    t.ed.state.insertMode = false;
    t.start("ab");
    auto before = screenRows(t);
    int col = t.ed.state.window.cursorCol();
    t.send("<^B><^O><#28><#0><ext200><ext1>");
    EXPECT_EQ(screenRows(t), before);
    EXPECT_EQ(t.console.cursorCol(), col);
}

TEST(MainLoop, TypingInsideAHighlightedBlockKeepsTheBlockColourUnderTheCursor) {
    TestEditor t{FileStore::memory};
    t.ed.state.insertMode = false;
    t.start();
    EditorState& s = t.ed.state;
    showBlock(s, 1, 1, 1, 5);
    t.send("x");
    EXPECT_EQ(t.cell(2, 1), (Cell{'x', 7, 0}));
    // The x moved the cursor on to column 2, which lies within the block's columns 1 to 5 and so
    // keeps background 7.
    EXPECT_EQ(t.cell(2, 2).bg, 7);
}

}  // namespace
}  // namespace okupad::test
