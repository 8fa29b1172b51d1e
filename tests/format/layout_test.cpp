/*
 * Tests the line length, the tab stops with their ruler, and the justify and centre commands. Most
 * tests drive a TestEditor with key scripts and read back its screen rows and layout state; a few
 * call parseTabStops, buildRuler or centreCommand directly. Line length and tab stops meet in
 * rulerText, a string of 79 characters in which column n is index n - 1. The justify and centre
 * tests set the line length after the start and then load the text with showRow, so the command
 * finds it on row 2.
 */
#include <gtest/gtest.h>

#include "model/blanks.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "format/layout.hpp"
#include "support/harness.hpp"

namespace okupad::test {
namespace {

// Puts `text` on the cursor's row (row 2) as if it had been loaded there.
void showRow(TestEditor& t, const std::string& text) {
    t.ed.doc.setLine(1, text);
    t.ed.doc.setLastLine(1);
    redrawWindow(t.ed);
}

struct LineLengthCase {
    const char* answer;
    int expected;
    bool asksAgain;
};

void PrintTo(const LineLengthCase& c, std::ostream* os) { *os << c.answer; }

class LineLengthAnswer : public ::testing::TestWithParam<LineLengthCase> {};

TEST_P(LineLengthAnswer, SetsKeepsOrAsksAgain) {
    const LineLengthCase& c = GetParam();
    TestEditor t;
    t.start(std::string("<^L>") + c.answer);
    EXPECT_EQ(t.ed.state.layout.lineLength, c.expected);
    if (c.asksAgain) {
        // The script ran out at the repeated question.
        EXPECT_EQ(t.row(25).substr(0, 37), "Line length is  79  reset at length :");
    } else {
        EXPECT_EQ(t.row(25).substr(0, 15), "Esc-End F1-Help") << "back in the main loop";
        EXPECT_EQ(t.ed.state.layout.rulerText[c.expected - 1], '|');
    }
}

// Values from 20 to 79 are taken, and 19, 80 and -30 bring the question back. An answer of 0, one
// without a number, an empty one and Esc keep the old length without asking again. Halves round to
// the even number, so 20.5 gives 20 and 21.5 gives 22, and text after the number is ignored.
INSTANTIATE_TEST_SUITE_P(LineLength, LineLengthAnswer,
                         ::testing::Values(LineLengthCase{"20<Enter>", 20, false},
                                           LineLengthCase{"79<Enter>", 79, false},
                                           LineLengthCase{"19<Enter>", 79, true},
                                           LineLengthCase{"80<Enter>", 79, true},
                                           LineLengthCase{"-30<Enter>", 79, true},
                                           LineLengthCase{"20.5<Enter>", 20, false},
                                           LineLengthCase{"21.5<Enter>", 22, false},
                                           LineLengthCase{"  45xyz<Enter>", 45, false},
                                           LineLengthCase{"abc<Enter>", 79, false},
                                           LineLengthCase{"0<Enter>", 79, false},
                                           LineLengthCase{"<Enter>", 79, false},
                                           LineLengthCase{"<Esc>", 79, false}));

TEST(LineLength, AsksAgainUntilTheValueFitsAndMovesTheRuler) {
    TestEditor t;
    t.start("<^L>");
    EXPECT_EQ(t.row(25), "Line length is  79  reset at length :" + std::string(43, ' '));
    TestEditor u;
    // 19 and 85 are refused in turn and 40 ends the loop. The ruler's right bar must then stand at
    // column 40, with none left at 79.
    u.start("<^L>19<Enter>85<Enter>40<Enter>");
    EditorState& s = u.ed.state;
    EXPECT_EQ(s.layout.lineLength, 40);
    EXPECT_EQ(s.layout.rulerText, "|" + std::string(38, ' ') + "|" + std::string(39, ' '));
    u.send("<^L>");
    EXPECT_EQ(u.row(25).substr(0, 37), "Line length is  40  reset at length :");
}

struct TabCase {
    const char* text;
    std::vector<int> stops;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.text; }

class TabStopText : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabStopText, KeepsTheValidStopsInTheirOrder) {
    EditorState s;
    // A stop set beforehand shows that the parsed list replaces the old one, even when the text
    // holds no valid stop.
    s.layout.tabStops = {5};
    parseTabStops(s, GetParam().text);
    EXPECT_EQ(s.layout.tabStops, GetParam().stops);
    EXPECT_EQ(s.layout.rulerText.size(), 79u);
}

// Stops from 2 to 78 are kept in the order typed, and duplicates stay. Values outside that range
// and pieces without a number are dropped. Halves round to even: 10.5 gives 10 and 11.5 gives 12.
// The last case offers 18 stops, 2 to 19, and just the first 16 are kept.
INSTANTIATE_TEST_SUITE_P(
    TabStops, TabStopText,
    ::testing::Values(TabCase{"10;20;30", {10, 20, 30}}, TabCase{"30;10;20", {30, 10, 20}},
                      TabCase{"1;10;79;80", {10}}, TabCase{"10;20;", {10, 20}},
                      TabCase{"10;;10", {10, 10}}, TabCase{" 2; 78 ;x;-4", {2, 78}},
                      TabCase{"10.5;11.5", {10, 12}}, TabCase{"abc", {}}, TabCase{";", {}},
                      TabCase{"2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19",
                              {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}}));

TEST(TabStops, AnEmptyTextChangesNothing) {
    EditorState s;
    s.layout.tabStops = {5};
    // A ruler text that buildRuler would not produce reveals any rebuild. An empty text must not
    // cause one, whereas ";" clears the stops.
    s.layout.rulerText = "old";
    parseTabStops(s, "");
    EXPECT_EQ(s.layout.tabStops, std::vector<int>{5});
    EXPECT_EQ(s.layout.rulerText, "old");
}

TEST(Ruler, MarksTheMarginTheLineLengthAndTheStops) {
    EditorState s;
    s.layout.tabStops = {10, 20};
    buildRuler(s);
    std::string expected(79, ' ');
    expected[0] = '|';
    expected[9] = 'T';
    expected[19] = 'T';
    expected[78] = '|';
    EXPECT_EQ(s.layout.rulerText, expected);

    s.layout.lineLength = 40;
    s.layout.tabStops = {40};
    buildRuler(s);
    EXPECT_EQ(s.layout.rulerText[39], 'T') << "a stop at the line length covers its bar";
    // The search starts at index 1 to pass over the left margin bar. Finding no other also proves
    // that the earlier bar at column 79 is gone.
    EXPECT_EQ(s.layout.rulerText.find('|', 1), std::string::npos);
}

TEST(TabStops, CommandReplacesTheStopsAndTheRulerMenu) {
    TestEditor prompt;
    prompt.start("<^T>");
    EXPECT_EQ(prompt.row(25), "Tab stops (e.g. 10;20;30):" + std::string(54, ' '));
    TestEditor t;
    t.start("<^T>30;10;20<Enter><^K><^K><^K><^K>");
    EditorState& s = t.ed.state;
    EXPECT_EQ(s.layout.tabStops, (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(t.row(25).substr(0, 79), s.layout.rulerText) << "the ruler follows menu text 4";
    EXPECT_EQ(s.layout.rulerText[29], 'T');
    t.send("<^T><Esc>");
    EXPECT_EQ(s.layout.tabStops, (std::vector<int>{30, 10, 20}));
}

TEST(TabStops, StartUpTakesThemFromTheConfiguration) {
    TestEditor t;
    // The file has to exist before the start, which reads it. Its 72 puts the right bar at index
    // 71, and the stop at 1 is dropped as in typed text.
    t.dir.write("OKUPAD2.INI", "C:\\\r\n72\r\n10;20;30;1\r\n7,0\r\n0,7\r\n");
    t.start();
    EditorState& s = t.ed.state;
    EXPECT_EQ(s.layout.tabStops, (std::vector<int>{10, 20, 30}));
    std::string expected(79, ' ');
    expected[0] = '|';
    expected[9] = expected[19] = expected[29] = 'T';
    expected[71] = '|';
    EXPECT_EQ(s.layout.rulerText, expected);
}

TEST(TabStops, StartUpWithoutConfigurationBuildsTheBareRuler) {
    TestEditor t;
    t.start();
    EXPECT_TRUE(t.ed.state.layout.tabStops.empty());
    EXPECT_EQ(t.ed.state.layout.rulerText, "|" + std::string(77, ' ') + "|");
}

struct JustifyCase {
    int lineLength;
    std::string row;   // the row's text before CTRL-J
    int firstCol;      // where the text stands afterwards
    int cursorCol;
};

void PrintTo(const JustifyCase& c, std::ostream* os) { *os << "width" << c.lineLength << "," << ::testing::PrintToString(c.row); }

class Justify : public ::testing::TestWithParam<JustifyCase> {};

TEST_P(Justify, EndsTheTextOneColumnShortOfTheLineLength) {
    const JustifyCase& c = GetParam();
    TestEditor t;
    t.start();
    t.ed.state.layout.lineLength = c.lineLength;
    showRow(t, c.row);
    t.send("<^J>");
    std::string expected = std::string(c.firstCol - 1, ' ') + withoutBlanksAround(c.row);
    expected.resize(79, ' ');
    EXPECT_EQ(t.row(2).substr(0, 79), expected);
    EXPECT_EQ(t.console.cursorCol(), c.cursorCol);
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_TRUE(t.ed.typedRow.typed());
    EXPECT_EQ(t.ed.doc.line(1), c.row) << "the row reaches the document when it is committed";
}

// The text without its outer blanks starts at line length minus its own length: 79 - 5 = 74 for
// "hello", which fills columns 74 to 78 and leaves the cursor on 79. A text as long as the line
// length has no column to spare, so it stays at column 1 with the cursor there.
INSTANTIATE_TEST_SUITE_P(
    Widths, Justify,
    ::testing::Values(JustifyCase{79, "hello", 74, 79}, JustifyCase{79, "   two words  ", 70, 79},
                      JustifyCase{40, "hello", 35, 40}, JustifyCase{20, "abc", 17, 20},
                      JustifyCase{79, std::string(78, 'x'), 1, 79},
                      JustifyCase{79, std::string(79, 'x'), 1, 1},
                      JustifyCase{40, std::string(40, 'y'), 1, 1},
                      JustifyCase{40, " " + std::string(39, 'y'), 1, 40}));

TEST(Justify, BlanksTheRowToColumn79AndLeavesNoWrapBehind) {
    TestEditor t;
    t.start();
    t.ed.state.layout.lineLength = 40;
    // The z stands in column 79, beyond the line length of 40. It has to move to column 39 and its
    // old cell has to be blanked.
    showRow(t, std::string(78, ' ') + "z");
    t.send("<^J>");
    EXPECT_EQ(t.row(2).substr(0, 79), std::string(38, ' ') + "z" + std::string(40, ' '));
    EXPECT_EQ(t.console.cursorCol(), 40);
    EXPECT_EQ(t.ed.doc.lastLine(), 1) << "no word wrap opened a line";
}

TEST(Justify, AnEmptyRowPutsTheCursorAtTheLineLength) {
    TestEditor t;
    t.start("<^J>");
    EXPECT_EQ(t.row(2).substr(0, 79), std::string(79, ' '));
    EXPECT_EQ(t.console.cursorCol(), 79);
}

struct CentreCase {
    int lineLength;
    int length;  // of the text
    int pad;
};

void PrintTo(const CentreCase& c, std::ostream* os) { *os << "width" << c.lineLength << ",text" << c.length; }

class Centre : public ::testing::TestWithParam<CentreCase> {};

TEST_P(Centre, PadsHalfTheRoomWithHalvesToEven) {
    const CentreCase& c = GetParam();
    TestEditor t;
    t.start();
    t.ed.state.layout.lineLength = c.lineLength;
    std::string text(c.length, 'c');
    // An inner blank checks that blanks inside the text count towards its length. A text of two is
    // left out, since its second character would be a trailing blank.
    if (c.length > 2) text[1] = ' ';
    showRow(t, "  " + text);
    t.send("<F6>");
    std::string expected = std::string(c.pad, ' ') + text;
    expected.resize(79, ' ');
    EXPECT_EQ(t.row(2).substr(0, 79), expected);
    EXPECT_EQ(t.console.cursorCol(), c.pad + c.length + 1);
    EXPECT_TRUE(t.ed.typedRow.typed());
}

// The pad is half of line length minus text length, with halves going to the even number. For 79
// and 10 that is 34.5, so 34; for 79 and 12 it is 33.5, so 34 again; for 20 and 19 it is 0.5, so
// 0.
INSTANTIATE_TEST_SUITE_P(Widths, Centre,
                         ::testing::Values(CentreCase{79, 10, 34}, CentreCase{79, 11, 34},
                                           CentreCase{79, 12, 34}, CentreCase{60, 11, 24},
                                           CentreCase{79, 0, 40}, CentreCase{20, 19, 0},
                                           CentreCase{20, 1, 10}));

TEST(Centre, ATextFillingTheWidthStaysAndTheCursorPassesTheLineLength) {
    TestEditor t;
    t.start();
    t.ed.state.layout.lineLength = 30;
    std::string text = "aaaa bbbb cccc dddd eeee fffff";
    showRow(t, text);
    // Calling the command directly shows the state it leaves before the main loop acts on it. The
    // text has exactly 30 characters, so the pad is 0 and the cursor lands on column 31.
    EXPECT_EQ(centreCommand(t.ed), ResumePoint::echoCursorCell);
    EXPECT_EQ(t.row(2).substr(0, 30), text);
    EXPECT_EQ(t.ed.state.window.cursorCol(), 31) << "the word wrap follows from here";
}

TEST(Centre, ATextWiderThanTheWidthIsLeftAlone) {
    TestEditor t;
    t.start();
    t.ed.state.layout.lineLength = 30;
    t.ed.state.window.setCursorCol(Col(5));
    // Without its leading blank the text has 31 characters, one too many for 30. The blank must
    // then stay as well, and the cursor does not move.
    std::string text = " " + std::string(31, 'w');
    showRow(t, text);
    EXPECT_EQ(centreCommand(t.ed), ResumePoint::echoCursorCell);
    EXPECT_EQ(t.row(2).substr(0, 32), text);
    EXPECT_EQ(t.ed.state.window.cursorCol(), 5);
}

}  // namespace
}  // namespace okupad::test
