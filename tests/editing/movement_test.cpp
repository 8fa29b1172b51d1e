#include "editing/movement.hpp"
#include "edits/window_edits.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "screen/screen.hpp"
#include "support/harness.hpp"
#include "support/text_setup.hpp"

namespace okupad::test {
namespace {

// Line n of the test documents reads "<n>ab"; lines 1 to 9 have three characters.
std::string lineText(int n) { return std::to_string(n) + "ab"; }

class Movement : public ::testing::Test {
protected:
    void SetUp() override {
        t.start();
        t.ed.state.insertMode = false;  // start-up always begins in insert mode
    }

    // Writes straight into the document, without keys, so no row counts as typed. A `lastLine` of
    // 0 writes nothing and leaves an empty document.
    void load(int lastLine) {
        for (int n = 1; n <= lastLine; ++n) t.ed.doc.setLine(n, lineText(n));
        t.ed.doc.setLastLine(lastLine);
    }

    // Puts the window and the cursor at a position, as a redraw leaves them.
    void at(int topLine, int row, int col) {
        EditorState& s = t.ed.state;
        s.window.setTopLine(Line(topLine));
        s.window.setCursorRow(Row(row));
        s.window.setCursorCol(Col(col));
        // The redraw paints from the state, so the top line has to be set before it. The console
        // keeps its own cursor, which many tests read, so it is moved to match at the end.
        redrawWindow(t.ed);
        t.ed.console.moveTo(s.window.cursorRow(), s.window.cursorCol());
    }

    int line() const { return t.ed.state.window.cursorLine(); }

    // Rows 2..23 picture their document lines, and the end marker stands
    // where a redraw puts it.
    void expectWindowShowsDocument() {
        const EditorState& s = t.ed.state;
        int last = t.ed.doc.lastLine();
        for (int r = Window::firstRow; r <= Window::lastRow; ++r) {
            int n = s.window.topLine() + r - 1;
            std::string shown = n <= last ? t.ed.doc.line(n) : "";
            // Pads a short line and cuts a long one to 79 columns; column 80 is left out because
            // it belongs to the end marker. Rows past the last line are expected blank.
            shown.resize(79, ' ');
            EXPECT_EQ(t.row(r).substr(0, 79), shown) << "row " << r;
        }
        int markerRow = last > s.window.topLine() ? last - s.window.topLine() + 1 : 1;
        // A marker on the status line goes with the next status display.
        for (int r = Window::firstRow; r <= Window::lastRow; ++r) {
            bool marker = markerRow < Window::lastRow && r == markerRow;
            EXPECT_EQ(t.cell(r, 80).ch == 27, marker) << "end marker on row " << r;
        }
    }

    TestEditor t{FileStore::memory};
};

// A start position, the keys, and the position they should lead to. `lastLine` is also the
// expected document length afterwards, as moving must not add lines.
struct MoveCase {
    const char* name;
    int lastLine;
    int topLine, row, col;
    const char* keys;
    int wantTop, wantRow, wantCol;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the type's namespace.
// It puts the case name into the output, where the suites otherwise number their cases.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// `Movement` already derives from `::testing::Test`, so the parameter comes in through the
// interface; `TestWithParam` would bring in a second `Test` base.
class MovementCases : public Movement, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovementCases, WindowAndCursorEndWhereExpected) {
    const MoveCase& c = GetParam();
    load(c.lastLine);
    at(c.topLine, c.row, c.col);
    t.send(c.keys);
    EXPECT_EQ(t.shownTopLine(), c.wantTop);
    EXPECT_EQ(t.console.cursorRow(), c.wantRow);
    EXPECT_EQ(t.console.cursorCol(), c.wantCol);
    EXPECT_EQ(t.console.cursorRow(), c.wantRow);
    EXPECT_EQ(t.console.cursorCol(), c.wantCol);
    EXPECT_EQ(t.ed.doc.lastLine(), c.lastLine) << "moving stores no clean row";
    expectWindowShowsDocument();
}

const MoveCase moveCases[] = {
    {"UpInsideTheWindow", 30, 3, 5, 7, "<Up>", 3, 4, 7},
    {"UpOnTheTopRowOfLineOne", 30, 0, 2, 7, "<Up>", 0, 2, 7},
    {"UpOnTheTopRowScrollsOneLine", 30, 3, 2, 7, "<Up>", 2, 2, 7},
    {"DownInsideTheWindow", 30, 0, 5, 7, "<Down>", 0, 6, 7},
    {"DownOnTheBottomRowScrollsOneLine", 30, 0, 23, 7, "<Down>", 1, 23, 7},
    {"DownGoesOnPastTheEnd", 5, 10, 23, 7, "<Down><Down>", 12, 23, 7},
    {"LeftInsideTheRow", 30, 0, 5, 7, "<Left>", 0, 5, 6},
    {"LeftAtColumnOneOfLineOne", 30, 0, 2, 1, "<Left>", 0, 2, 1},
    {"LeftAtColumnOneOfLineFive", 30, 0, 6, 1, "<Left>", 0, 5, 4},
    {"LeftAtColumnOneOfTheTopRowScrolls", 30, 4, 2, 1, "<Left>", 3, 2, 4},
    {"LeftAtColumnOneBelowTheEnd", 3, 0, 8, 1, "<Left>", 0, 7, 1},
    {"RightInsideTheRow", 30, 0, 5, 7, "<Right>", 0, 5, 8},
    {"RightOverBlanksUpToTheLineLength", 30, 0, 5, 78, "<Right>", 0, 5, 79},
    {"RightAtTheLineLength", 30, 0, 5, 79, "<Right>", 0, 6, 1},
    {"RightAtTheLineLengthOnTheBottomRow", 30, 0, 23, 79, "<Right>", 1, 23, 1},
    {"HomeGoesToTheMargin", 30, 4, 10, 30, "<Home>", 4, 10, 1},
    {"PgDnFromRowFifteenKeepsTheLine", 100, 0, 15, 7, "<PgDn>", 11, 4, 7},
    {"PgDnFromRowFiveKeepsTheRow", 100, 0, 5, 7, "<PgDn>", 11, 5, 7},
    // Row 12 moves up to row 1, which the redraw brings back to row 2.
    {"PgDnFromRowTwelveEndsOnTheTopRow", 100, 0, 12, 7, "<PgDn>", 11, 2, 7},
    {"PgDnFromRowThirteenKeepsTheLine", 100, 0, 13, 7, "<PgDn>", 11, 2, 7},
    {"PgDnFromRowElevenKeepsTheRow", 100, 0, 11, 7, "<PgDn>", 11, 11, 7},
    {"PgDnPastTheEnd", 5, 0, 5, 7, "<PgDn><PgDn>", 22, 5, 7},
    {"PgUpNearTheTopMovesTheCursorDownTheText", 100, 5, 3, 7, "<PgUp>", 0, 14, 7},
    {"PgUpInAShortDocumentRaisesTheRow", 5, 0, 20, 7, "<PgUp>", 0, 5, 7},
    {"PgUpFromALowRowKeepsTheRow", 100, 30, 12, 7, "<PgUp>", 19, 12, 7},
    {"PgUpFromAHighRowKeepsTheLine", 100, 30, 5, 7, "<PgUp>", 19, 16, 7},
    {"PgUpOnAnEmptyDocument", 0, 0, 9, 7, "<PgUp>", 0, 2, 7},
    {"F3GoesToLineOne", 100, 50, 9, 5, "<F3>", 0, 2, 5},
    {"F4OnAShortDocumentKeepsEverything", 10, 0, 7, 5, "<F4>", 0, 7, 5},
    {"F4OnALongDocument", 100, 0, 7, 5, "<F4>", 78, 23, 5},
    {"F4OnTwentyThreeLines", 23, 0, 7, 5, "<F4>", 1, 23, 5},
    {"CtrlF4OnALongDocument", 100, 0, 7, 5, "<^F4>", 89, 7, 5},
    {"CtrlF4OnAShortDocument", 7, 40, 7, 5, "<^F4>", 0, 7, 5},
    {"CtrlF3GoesToLineOne", 100, 50, 9, 5, "<^F3>", 0, 2, 5},
};

INSTANTIATE_TEST_SUITE_P(Keys, MovementCases, ::testing::ValuesIn(moveCases));

TEST_F(Movement, PgDnAndPgUpScrollElevenLinesAndUpOnTheTopRowOne) {
    load(100);
    at(0, 5, 1);
    t.send("<PgDn>");
    EXPECT_EQ(t.shownTopLine(), 11);
    t.send("<Up>");
    EXPECT_EQ(t.shownTopLine(), 11) << "a move inside the window does not scroll";
    // On row 2 the cursor has no row above it, so this Up has to scroll, from 20 to 19; PgUp then
    // takes off 11 and gives 8.
    at(20, 2, 1);
    t.send("<Up>");
    EXPECT_EQ(t.shownTopLine(), 19);
    t.send("<PgUp>");
    EXPECT_EQ(t.shownTopLine(), 8);
}

TEST_F(Movement, HomeTwiceGoesToTheTopRow) {
    load(30);
    at(4, 10, 30);
    t.send("<Home>");
    EXPECT_EQ(t.console.cursorCol(), 1);
    EXPECT_EQ(t.console.cursorRow(), 10);
    // The cursor is at column 1 already, and from there the key goes on to row 2 without
    // scrolling.
    t.send("<Home>");
    EXPECT_EQ(t.console.cursorCol(), 1);
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_EQ(t.shownTopLine(), 4);
    EXPECT_EQ(t.console.cursorRow(), 2);
}

struct EndCase {
    const char* name;
    std::string text;
    int wantCol;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndCases : public Movement, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndCases, CursorGoesAfterTheText) {
    t.ed.doc.setLine(1, "first");
    // The text under test stands between two other lines, on row 3, so that the end of the
    // document plays no part.
    t.ed.doc.setLine(2, GetParam().text);
    t.ed.doc.setLine(3, "third");
    t.ed.doc.setLastLine(3);
    at(0, 3, 10);
    t.send("<End>");
    EXPECT_EQ(t.console.cursorCol(), GetParam().wantCol);
    EXPECT_EQ(t.console.cursorCol(), GetParam().wantCol);
    EXPECT_EQ(t.console.cursorRow(), 3);
}

INSTANTIATE_TEST_SUITE_P(Lines, EndCases,
                         ::testing::Values(EndCase{"Empty", "", 1}, EndCase{"Short", "abc", 4},
                                           EndCase{"TrailingBlanks", "abc   ", 4},
                                           EndCase{"LeadingBlanks", "   abc", 7},
                                           EndCase{"SeventyNine", std::string(79, 'w'), 79},
                                           EndCase{"SeventyEight", std::string(78, 'w'), 79}));

TEST_F(Movement, EndDoesNotRefreshTheStatusFigures) {
    load(3);
    at(0, 3, 10);
    t.send("<Right>");
    std::string figures = t.row(1).substr(11, 12);
    EXPECT_EQ(figures, "  2 , 11    ");
    t.send("<End>");
    EXPECT_EQ(t.console.cursorCol(), 4);
    EXPECT_EQ(t.row(1).substr(11, 12), figures);
    // End left the figures at column 11 while the cursor stood on 4; Left goes to 3 and refreshes
    // them.
    t.send("<Left>");
    EXPECT_EQ(t.row(1).substr(11, 12), "  2 , 3     ");
}

TEST_F(Movement, EndAfterDroppingAHighlightShowsTheCursor) {
    load(30);
    EditorState& s = t.ed.state;
    showBlock(s, 1, 3, 1, 5);
    at(0, 8, 1);
    t.send("<End>");
    EXPECT_FALSE(s.block.shown());
    EXPECT_TRUE(t.console.cursorShown());
    EXPECT_EQ(t.console.cursorCol(), 4);
}

TEST_F(Movement, StoringAnEmptyRowBelowTheEndExtendsTheDocument) {
    // Neither sequence types anything; both store the row the cursor is on, and that alone moves
    // the end of the document.
    for (const char* keys : {"<End>", "<Home><Home>"}) {
        SCOPED_TRACE(keys);
        // The first round leaves six lines behind, so the second has to start from an empty
        // document.
        t.ed.doc.clear();
        load(3);
        at(0, 7, 5);  // line 6, three rows below the end
        t.send(keys);
        EXPECT_EQ(t.ed.doc.lastLine(), 6);
        EXPECT_EQ(t.ed.doc.line(4), "");
        EXPECT_EQ(t.ed.doc.line(5), "");
        EXPECT_EQ(t.ed.doc.line(6), "");
        EXPECT_EQ(t.cell(8, 80).ch, 27);
        // The marker drawn for a last line of 3 stood on row 4 and has to be erased when the end
        // moves down.
        EXPECT_EQ(t.cell(4, 80).ch, ' ');
    }
}

TEST_F(Movement, EndKeepsALineLongerThanTheRow) {
    load(3);
    // The row shows 79 columns, so the tail is nowhere on the screen. Storing the row must keep
    // it; a line rebuilt from the screen would lose it.
    std::string longLine = std::string(79, 'a') + "tail beyond the screen";
    t.ed.doc.setLine(2, longLine);
    at(0, 3, 5);
    t.send("<End><Home><Home>");
    EXPECT_EQ(t.ed.doc.line(2), longLine);
    at(0, 3, 5);
    t.send("<End>");
    EXPECT_EQ(t.console.cursorCol(), 79);
}

TEST_F(Movement, LeftAfterALongLineStopsAtTheLastColumn) {
    load(3);
    t.ed.doc.setLine(1, std::string(100, 'a'));
    at(0, 3, 1);
    t.send("<Left>");
    EXPECT_EQ(t.console.cursorRow(), 2);
    // Left aims one past the text, which would be column 101 here, and is held at 80. End stops
    // one column earlier, at 79.
    EXPECT_EQ(t.console.cursorCol(), 80);
}

TEST_F(Movement, LeftOntoALineWithTrailingBlanksCountsThem) {
    load(3);
    t.ed.doc.setLine(1, "ab   ");
    at(0, 3, 1);
    t.send("<Left>");
    // Left counts the stored length, 5, and lands on 6; End ignores trailing blanks and would stop
    // at 3.
    EXPECT_EQ(t.console.cursorCol(), 6);
}

struct TabCase {
    const char* name;
    std::vector<int> stops;
    int from, want;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class TabCases : public Movement, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabCases, GoesToTheFirstGreaterStopInStoredOrder) {
    load(3);
    t.ed.state.layout.tabStops = GetParam().stops;
    at(0, 3, GetParam().from);
    t.send("<Tab>");
    EXPECT_EQ(t.console.cursorCol(), GetParam().want);
    EXPECT_EQ(t.console.cursorRow(), 3);
    // Tab moves the cursor and puts no blanks into the line.
    EXPECT_EQ(t.ed.doc.line(2), lineText(2));
}

// The stops are searched in the order given, not by distance: with {30, 10} and the cursor on 5,
// the answer is 30 although 10 is nearer. When no stop is greater than the column, or there are
// none, the cursor stays.
INSTANTIATE_TEST_SUITE_P(Stops, TabCases,
                         ::testing::Values(TabCase{"Sorted", {10, 20, 30}, 15, 20},
                                           TabCase{"FromTheFirstColumn", {10, 20, 30}, 1, 10},
                                           TabCase{"OnTheLastStop", {10, 20, 30}, 30, 30},
                                           TabCase{"Unsorted", {30, 10}, 5, 30},
                                           TabCase{"UnsortedPastTheFirst", {30, 10}, 30, 30},
                                           TabCase{"NoStops", {}, 7, 7}));

TEST_F(Movement, F3BringsAColumnPastTheLineLengthToTheMargin) {
    load(30);
    at(5, 9, 60);
    // Column 60 lies beyond the shortened line, so F3 cannot keep it and uses column 1; a column
    // within the line length is kept, as in the F3 case of the table above.
    t.ed.state.layout.lineLength = 50;
    t.send("<F3>");
    EXPECT_EQ(t.shownTopLine(), 0);
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_EQ(t.console.cursorCol(), 1);
}

// Which keys store the typed cursor row into the document.
struct StoreCase {
    const char* name;
    const char* keys;
    // When false, the row stays marked as typed and the document keeps its old text.
    bool stores;
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class StoreCases : public Movement, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreCases, TypedRowEntersTheDocumentWhenTheRowIsLeft) {
    load(30);
    at(10, 6, 1);  // line 15
    // Insert mode is off, so the three characters replace "15a" of "15ab" and leave "xyzb"; the
    // cursor ends on column 4.
    t.send("xyz");
    ASSERT_TRUE(t.ed.typedRow.typed());
    t.send(GetParam().keys);
    if (GetParam().stores) {
        EXPECT_EQ(t.ed.doc.line(15), "xyzb");
        EXPECT_FALSE(t.ed.typedRow.typed());
    } else {
        EXPECT_EQ(t.ed.doc.line(15), lineText(15));
        EXPECT_TRUE(t.ed.typedRow.typed());
    }
}

// The row is stored when the cursor leaves it, and also by End, which stays on it. After "xyz" the
// cursor is on column 4, so three Lefts reach column 1 and the fourth goes to the row above. Home
// needs two presses for the same reason: the first one stays on the row.
INSTANTIATE_TEST_SUITE_P(Keys, StoreCases,
                         ::testing::Values(StoreCase{"Up", "<Up>", true}, StoreCase{"Down", "<Down>", true},
                                           StoreCase{"PgUp", "<PgUp>", true},
                                           StoreCase{"PgDn", "<PgDn>", true}, StoreCase{"F3", "<F3>", true},
                                           StoreCase{"F4", "<F4>", true}, StoreCase{"CtrlF3", "<^F3>", true},
                                           StoreCase{"CtrlF4", "<^F4>", true}, StoreCase{"End", "<End>", true},
                                           StoreCase{"HomeTwice", "<Home><Home>", true},
                                           StoreCase{"LeftIntoTheRowAbove", "<Left><Left><Left><Left>", true},
                                           StoreCase{"Left", "<Left>", false},
                                           StoreCase{"Right", "<Right>", false},
                                           StoreCase{"Tab", "<Tab>", false},
                                           StoreCase{"HomeOnce", "<Home>", false}));

TEST_F(Movement, RightAtTheLineLengthStoresTheRow) {
    load(30);
    t.ed.state.layout.lineLength = 40;
    // The letters fill columns 37 to 39 and leave the cursor on 40, the line length, where Right
    // goes to the next row. The stored line is the 3 old characters, 33 blanks up to column 36,
    // then "xyz".
    at(0, 6, 37);
    t.send("xyz<Right>");
    EXPECT_EQ(t.ed.doc.line(5), lineText(5) + std::string(33, ' ') + "xyz");
    EXPECT_EQ(t.console.cursorRow(), 7);
    EXPECT_EQ(t.console.cursorCol(), 1);
}

TEST_F(Movement, LeavingTheRowDropsTheBlockHighlight) {
    load(30);
    EditorState& s = t.ed.state;
    showBlock(s, 1, 3, 1, 5);
    at(0, 8, 1);
    ASSERT_EQ(t.cell(3, 2).bg, 7);
    t.send("x<Down>");
    EXPECT_FALSE(s.block.shown());
    EXPECT_EQ(t.cell(3, 2).bg, 0);
    EXPECT_EQ(s.block.firstLine(), 1) << "the bounds stay";
}

TEST_F(Movement, CtrlF3AndCtrlF4DropTheHighlightOfACleanRow) {
    for (const char* key : {"<^F3>", "<^F4>"}) {
        SCOPED_TRACE(key);
        load(30);
        EditorState& s = t.ed.state;
        // The block covers all 22 text rows, so a row that is not repainted would show. Nothing is
        // typed, so dropping the highlight cannot depend on a row being stored.
        showBlock(s, 1, 30, 1, 5);
        at(0, 8, 1);
        t.send(key);
        EXPECT_FALSE(s.block.shown());
        for (int r = 2; r <= 23; ++r) EXPECT_EQ(t.cell(r, 2).bg, 0) << r;
    }
}

TEST_F(Movement, ScrollDownReturnsToItsCaller) {
    load(100);
    at(0, 15, 1);
    scrollDown(t.ed, 1);
    EXPECT_EQ(t.ed.state.window.topLine(), 1);
    EXPECT_EQ(t.ed.state.window.cursorRow(), 14);
    scrollDown(t.ed, 11);
    EXPECT_EQ(t.ed.state.window.topLine(), 12);
    EXPECT_EQ(t.ed.state.window.cursorRow(), 3);
    expectWindowShowsDocument();
    EXPECT_EQ(scrollUp(t.ed, 11), ResumePoint::redisplayStatus);
    EXPECT_EQ(t.ed.state.window.topLine(), 1);
    EXPECT_EQ(t.ed.state.window.cursorRow(), 14);
    expectWindowShowsDocument();
}

// The cursor line never passes the document's capacity.
class Capacity : public Movement {
protected:
    void SetUp() override {
        // googletest calls the most derived `SetUp`, so the base one has to be called by hand, and
        // before `load`, since it starts the editor.
        Movement::SetUp();
        load(Document::maxLines);
    }
};

TEST_F(Capacity, DownAndRightStopOnTheLastLineWithTheBell) {
    for (const char* keys : {"<Down>", "<Right>"}) {
        SCOPED_TRACE(keys);
        at(1478, 23, 79);
        ASSERT_EQ(line(), 1500);
        ASSERT_TRUE(cursorLineAtCapacity(t.ed));
        // The count runs on over both rounds, so the check is for one more bell.
        int bells = t.console.bellCount();
        t.send(keys);
        EXPECT_EQ(t.console.bellCount(), bells + 1);
        EXPECT_EQ(t.shownTopLine(), 1478);
        EXPECT_EQ(t.console.cursorRow(), 23);
        EXPECT_EQ(t.console.cursorCol(), 79);
    }
}

TEST_F(Capacity, DownReachesTheLastLine) {
    at(1477, 23, 1);
    t.send("<Down>");
    EXPECT_EQ(line(), 1500);
    EXPECT_EQ(t.console.bellCount(), 0);
    at(1470, 20, 1);
    t.send("<Down><Down><Down><Down><Down>");
    EXPECT_EQ(line(), 1494);
    EXPECT_FALSE(cursorLineAtCapacity(t.ed));
}

TEST_F(Capacity, PgDnStopsTheCursorOnTheLastLine) {
    at(1490, 5, 1);  // line 1494
    t.send("<PgDn>");
    EXPECT_EQ(t.console.bellCount(), 1);
    EXPECT_EQ(t.console.cursorRow(), 5);
    EXPECT_EQ(line(), 1500);
    expectWindowShowsDocument();
    t.send("<PgDn>");
    EXPECT_EQ(t.console.bellCount(), 2);
    EXPECT_EQ(line(), 1500);
    EXPECT_EQ(t.shownTopLine(), 1496);
}

TEST_F(Capacity, PgDnFromALowRowKeepsTheLineAndRings) {
    at(1478, 23, 1);
    t.send("<PgDn>");
    EXPECT_EQ(t.console.bellCount(), 0) << "the cursor keeps its line";
    EXPECT_EQ(t.shownTopLine(), 1489);
    EXPECT_EQ(t.console.cursorRow(), 12);
    EXPECT_EQ(line(), 1500);
}

TEST_F(Capacity, PgDnFromRowTwelveOnTheLastLineStaysOnIt) {
    at(1489, 12, 1);
    t.send("<PgDn>");
    EXPECT_EQ(t.console.bellCount(), 1);
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_EQ(line(), 1500);
    t.send("<PgDn>");
    EXPECT_EQ(t.console.bellCount(), 2);
    EXPECT_EQ(t.shownTopLine(), 1499);
    EXPECT_EQ(line(), 1500);
}

TEST_F(Capacity, CtrlF4KeepsTheCursorWithinTheDocument) {
    at(0, 20, 1);
    t.send("<^F4>");
    EXPECT_EQ(t.shownTopLine(), 1489);
    EXPECT_EQ(t.console.cursorRow(), 12);
    EXPECT_EQ(line(), 1500);
}

TEST_F(Capacity, RandomMovementStaysInsideTheDocumentAndTheWindow) {
    // Repeated entries make the downward keys come up more often, which pushes the run towards the
    // capacity.
    const std::vector<std::string> keys = {"<Up>",  "<Down>", "<Down>", "<Down>", "<Left>", "<Right>",
                                           "<Right>", "<Home>", "<End>", "<PgUp>", "<PgDn>", "<PgDn>",
                                           "<PgDn>", "<Tab>", "<F3>",  "<F4>",  "<F4>",  "<^F3>", "<^F4>"};
    t.ed.state.layout.tabStops = {10, 40, 78, 20};
    // A fixed seed gives the same keys on each run with the same standard library; how the
    // distribution maps numbers may differ between libraries.
    std::mt19937 random(1500);
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    int maxLine = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string& key = keys[pick(random)];
        t.send(key);
        ASSERT_GE(t.shownTopLine(), 0) << "after key " << i << " " << key;
        ASSERT_LE(line(), Document::maxLines) << "after key " << i << " " << key;
        ASSERT_GE(t.console.cursorRow(), Window::firstRow) << "after key " << i << " " << key;
        ASSERT_LE(t.console.cursorRow(), Window::lastRow) << "after key " << i << " " << key;
        ASSERT_LE(t.ed.doc.lastLine(), Document::maxLines);
        // Keeps the furthest line reached. Without it, a run that stayed near the top would pass
        // the limit checks and prove nothing about them.
        maxLine = std::max(maxLine, line());
    }
    EXPECT_EQ(maxLine, Document::maxLines) << "the run reached the capacity";
    EXPECT_GT(t.console.bellCount(), 0);
}

}  // namespace
}  // namespace okupad::test
