#include "editing/paste.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text_setup.hpp"

namespace okupad::test {
namespace {

using Lines = std::vector<std::string>;

// gtest builds a new fixture for every test and every parameter, so t is a freshly started editor
// each time and no state carries over.
class Paste : public ::testing::Test {
protected:
    void SetUp() override { t.start(); }
    int line() const { return t.ed.state.window.cursorLine(); }
    int col() const { return t.ed.state.window.cursorCol(); }
    TestEditor t;
};

struct PasteCase {
    const char* name;
    Lines before;
    int row, col;
    bool insert;
    const char* text;
    Lines after;
    int line, col2;
};

// gtest calls this to print a parameter, so a failure shows the case name instead of the bytes of
// the struct.
void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class PasteCases : public Paste, public ::testing::WithParamInterface<PasteCase> {};

// The first pasted line goes in at the cursor, every further one becomes a
// line of its own, and the rest of the cursor's line follows the last one;
// the cursor ends behind the pasted text.
TEST_P(PasteCases, GiveTheseLines) {
    const PasteCase& c = GetParam();
    loadLines(t, c.before);
    t.ed.state.insertMode = c.insert;
    placeCursor(t, c.row, c.col);
    pasteText(t.ed, c.text);
    EXPECT_EQ(documentLines(t.ed.doc), c.after);
    EXPECT_EQ(line(), c.line);
    EXPECT_EQ(col(), c.col2);
}

INSTANTIATE_TEST_SUITE_P(
    Text, PasteCases,
    ::testing::Values(
        PasteCase{"insertInsideALine", {"Hello world"}, 2, 7, true, "big\nnew\nlast ", {"Hello big", "new", "last world"}, 3, 6},
        PasteCase{"typeoverWritesOverTheFirstLine", {"0123456789"}, 2, 3, false, "ab\ncd", {"01ab", "cd456789"}, 2, 3},
        PasteCase{"typeoverOnOneLine", {"0123456789"}, 2, 3, false, "abc", {"01abc56789"}, 1, 6},
        PasteCase{"everyKindOfLineBreak", {"rest"}, 2, 1, true, "a\r\nb\rc\nd\r\n", {"a", "b", "c", "d", "rest"}, 5, 1},
        PasteCase{"pastTheEndOfTheLineFillsWithBlanks", {"ab"}, 2, 5, true, "x", {"ab  x"}, 1, 6},
        PasteCase{"belowTheLastLine", {"one"}, 4, 1, true, "x\ny", {"one", "", "x", "y"}, 4, 2},
        PasteCase{"tabsToEveryEighthColumnWithoutStops", {""}, 2, 1, true, "\tx\tyz\n ab\t!", {"        x       yz", " ab     !"}, 2, 10},
        PasteCase{"controlCharactersOtherThanTabsAndBreaksGo", {""}, 2, 1, true, "a\x1b\x07" "b", {"ab"}, 1, 3}));

// From column 3 the first tab adds seven blanks, so c stands in column 10, and the second puts d
// in column 20. No stop is left for the third tab.
TEST_F(Paste, TabsGoToTheTabStopsAndOneBlankPastTheLast) {
    t.ed.state.layout.tabStops = {10, 20};
    loadLines(t, {"ab"});
    placeCursor(t, 2, 3);
    pasteText(t.ed, "\tc\td\te");
    EXPECT_EQ(t.ed.doc.line(1), "ab       c         d e");
}

struct WrapCase {
    const char* name;
    int lineLength;
    std::string text;
    Lines after;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class Wrapping : public Paste, public ::testing::WithParamInterface<WrapCase> {};

// Lines longer than the line length are broken at blanks, and a word longer
// than a line across lines, never dropped.
TEST_P(Wrapping, BreaksLongLines) {
    t.ed.state.layout.lineLength = GetParam().lineLength;
    loadLines(t, {""});
    placeCursor(t, 2, 1);
    pasteText(t.ed, GetParam().text);
    EXPECT_EQ(documentLines(t.ed.doc), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Wrapping,
    ::testing::Values(WrapCase{"atTheLastBlank", 20, "aaaa bbbb cccc dddd eeee", {"aaaa bbbb cccc dddd", "eeee"}},
                      WrapCase{"aBlankJustPastTheLength", 20, "aaaa bbbb cccc ddddd eeee", {"aaaa bbbb cccc ddddd", "eeee"}},
                      WrapCase{"aLongWordAcrossLines", 20, std::string(45, 'x'),
                               {std::string(20, 'x'), std::string(20, 'x'), std::string(5, 'x')}},
                      WrapCase{"aLongWordAfterABlankStartsItsOwnLine", 20, "ab " + std::string(45, 'x'),
                               {"ab", std::string(20, 'x'), std::string(20, 'x'), std::string(5, 'x')}},
                      WrapCase{"blanksAtABreakGo", 10, "aaaa bbbbb    cc", {"aaaa bbbbb", "cc"}},
                      WrapCase{"exactlyTheLengthStays", 20, "aaaa bbbb cccc ddddd", {"aaaa bbbb cccc ddddd"}}));

TEST_F(Paste, TheRestOfTheCursorLineIsWrappedWithTheLastPastedLine) {
    t.ed.state.layout.lineLength = 20;
    loadLines(t, {"start of the line"});
    placeCursor(t, 2, 10);
    pasteText(t.ed, "one two three ");
    EXPECT_EQ(documentLines(t.ed.doc), (Lines{"start of one two", "three the line"}));
    EXPECT_EQ(line(), 2);
    EXPECT_EQ(col(), 7);
}

TEST_F(Paste, IsOneRedrawAndBringsTheCursorIntoTheWindow) {
    loadLines(t, {"first", "last"});
    placeCursor(t, 2, 1);
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "pasted " + std::to_string(i) + "\n";
    const auto clears = t.console.clearCount();
    pasteText(t.ed, text);
    EXPECT_EQ(t.console.clearCount(), clears + 1);
    EXPECT_EQ(t.ed.doc.lastLine(), 32);
    EXPECT_EQ(line(), 31);
    EXPECT_EQ(t.ed.state.window.cursorRow(), 23);
    EXPECT_EQ(t.row(23).substr(0, 6), "first ");
    EXPECT_EQ(t.row(22).substr(0, 10), "pasted 30 ");
    EXPECT_EQ(t.ed.doc.line(1), "pasted 1");
}

TEST_F(Paste, TypedTextOfTheCursorRowIsKept) {
    t.send("typed");
    placeCursor(t, 2, 1);
    pasteText(t.ed, "pasted ");
    EXPECT_EQ(t.ed.doc.line(1), "pasted typed");
}

// Nothing goes past line 1500: the lines that fit are stored, the rest of the
// cursor's line follows the last of them, and the bell and a message tell
// how many pasted lines were left out.
TEST_F(Paste, StopsAtTheLastLineOfTheDocument) {
    Lines lines(1497, "old");
    lines[0] = "Xrest";
    loadLines(t, lines);
    placeCursor(t, 2, 2);
    const int bells = t.console.bellCount();
    // Five breaks make six pieces, the last one empty. The cursor line and the three free lines
    // take "1" to "4", which leaves two pieces to report: "5" and the empty one.
    pasteText(t.ed, "1\n2\n3\n4\n5\n");
    EXPECT_EQ(t.ed.doc.lastLine(), 1500);
    EXPECT_EQ(t.ed.doc.line(1), "X1");
    EXPECT_EQ(t.ed.doc.line(3), "3");
    EXPECT_EQ(t.ed.doc.line(4), "4rest");
    EXPECT_EQ(t.ed.doc.line(5), "old");
    EXPECT_EQ(t.ed.doc.line(1500), "old");
    EXPECT_EQ(t.console.bellCount(), bells + 1);
    EXPECT_EQ(t.row(25).substr(0, 35), "Lines not pasted (1500 at most): 2 ");
}

TEST_F(Paste, AFullDocumentStillTakesALineIntoTheCursorLine) {
    loadLines(t, Lines(1500, "old"));
    placeCursor(t, 2, 4);
    pasteText(t.ed, " and new");
    EXPECT_EQ(t.ed.doc.line(1), "old and new");
    pasteText(t.ed, "\nno room");
    EXPECT_EQ(t.ed.doc.lastLine(), 1500);
    EXPECT_EQ(t.ed.doc.line(2), "old");
    EXPECT_EQ(t.row(25).substr(0, 35), "Lines not pasted (1500 at most): 1 ");
}

// A line that needs more rows than are left is not taken, nor any line after
// it: they are counted, not read into lines.
TEST_F(Paste, ALongLineWithoutRoomIsCountedWithTheLinesAfterIt) {
    t.ed.state.layout.lineLength = 20;
    loadLines(t, Lines(1497, "old"));
    placeCursor(t, 2, 1);
    // The 200 characters need ten rows of 20 and only three lines are free. Left out are the long
    // line, "more", "last" and the empty piece after the final break, which makes four.
    pasteText(t.ed, "short\n" + std::string(200, 'x') + "\nmore\r\nlast\r");
    EXPECT_EQ(t.ed.doc.lastLine(), 1497);
    EXPECT_EQ(t.ed.doc.line(1), "shortold");
    EXPECT_EQ(t.ed.doc.line(2), "old");
    EXPECT_EQ(t.row(25).substr(0, 35), "Lines not pasted (1500 at most): 4 ");
}

}  // namespace
}  // namespace okupad::test
