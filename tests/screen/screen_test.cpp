/*
 * Checks what the editor draws on its 80 by 25 screen and what it reads back from there into the
 * document. Row 1 is the status line and rows 2 to 23 show text, so row r holds line topLine + r -
 * 1. Tests put the document, window or block state in place, call a drawing or storing function,
 * and then compare cells, rows or stored lines. Drawing and storing are separate steps: text
 * written to the console reaches the document only through commitRow or storeRow. The last test
 * covers the number formatting and parsing helpers without a screen.
 */
#include <gtest/gtest.h>

#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "model/text_form.hpp"
#include "model/editor_error.hpp"
#include "support/harness.hpp"
#include "support/long_line.hpp"
#include "support/text_setup.hpp"
#include "support/menu_texts.hpp"

namespace okupad::test {
namespace {

TEST(Screen, EndMarkerFollowsTheDocument) {
    TestEditor t{FileStore::memory};
    t.start();
    loadLines(t, {"one", "two", "three"});
    redrawWindow(t.ed);
    EXPECT_EQ(t.row(2).substr(0, 5), "one  ");
    EXPECT_EQ(t.cell(4, 80).ch, 27);
    // Typing on row 6 and storing it makes line 4 an empty part of the document.
    t.ed.state.window.setCursorRow(Row(6));
    t.ed.console.moveTo(6, 1);
    t.ed.console.write("x");
    // The "x" went straight to the console, so the row has to be marked as typed before it is
    // committed.
    t.ed.typedRow.markTyped();
    commitRow(t.ed);
    EXPECT_EQ(t.ed.doc.lastLine(), 5);
    EXPECT_EQ(t.ed.doc.line(4), "");
    EXPECT_EQ(t.cell(7, 80).ch, 27);
    EXPECT_EQ(t.cell(4, 80).ch, ' ');
}

TEST(Screen, EmptyDocumentPutsTheMarkerOnTheStatusLine) {
    TestEditor t{FileStore::memory};
    t.start();
    redrawWindow(t.ed);
    EXPECT_EQ(t.cell(1, 80).ch, 27);
    // Twenty-two lines fill rows 2 to 23, and with the last line on row 23 no marker appears on
    // any of them. Row 1 is included to show that the earlier marker is gone.
    loadLines(t, std::vector<std::string>(22, "x"));
    redrawWindow(t.ed);
    for (int r = 1; r <= 23; ++r) EXPECT_NE(t.cell(r, 80).ch, 27) << r;
}

TEST(Screen, StoredRowLosesTrailingBlanksOnly) {
    TestEditor t{FileStore::memory};
    t.start();
    // Text may fill columns 1 to 79, since column 80 belongs to the end marker. The leading blank
    // must survive storing; only blanks after the last character go, so a row of blanks becomes an
    // empty line.
    std::string full(79, 'y');
    full[0] = ' ';
    writeAt(t.ed, Row(2), Col(1), full);
    t.ed.typedRow.markTyped();
    commitRow(t.ed);
    EXPECT_EQ(t.ed.doc.line(1), full);
    writeAt(t.ed, Row(2), Col(1), "  ab" + std::string(75, ' '));
    storeRow(t.ed);
    EXPECT_EQ(t.ed.doc.line(1), "  ab");
    writeAt(t.ed, Row(2), Col(1), std::string(79, ' '));
    storeRow(t.ed);
    EXPECT_EQ(t.ed.doc.line(1), "");
}

TEST(Screen, ALongLineEndsAtColumn79AndNothingSpillsOntoTheRowBelow) {
    // This test uses a real directory, because it reads the saved file back.
    TestEditor t;
    startWithLongLine(t);
    EXPECT_EQ(t.row(3), longLine.substr(0, 79) + "\x1b") << "column 80 keeps the end marker";
    EXPECT_EQ(t.row(4), std::string(80, ' '));
    // Typing on that row stores only what was typed there.
    t.send(std::string("<Down>y") + saveOverKeys);
    EXPECT_EQ(t.dir.read("LONG.OKU"),
              "abcdefghij\r\n" + longLine + "\r\n" + std::string(74, ' ') + "y\r\n");
}

TEST(Screen, BlockHighlightIsARectangle) {
    TestEditor t{FileStore::memory};
    t.start();
    loadLines(t, {"first line", "ab", "", "a much longer line"});
    EditorState& s = t.ed.state;
    showBlock(s, 2, 4, 5, 9);
    redrawWindow(t.ed);
    for (int r = 3; r <= 5; ++r) {
        EXPECT_EQ(t.cell(r, 4).bg, 0) << r;
        // Black on light grey also covers the cells past the end of "ab" and of the empty line, so
        // the block does not follow the text length.
        for (int c = 5; c <= 9; ++c) EXPECT_EQ(t.cell(r, c), (Cell{t.cell(r, c).ch, 0, 7})) << r << "," << c;
        EXPECT_EQ(t.cell(r, 10).bg, 0) << r;
    }
    EXPECT_EQ(t.cell(2, 5).bg, 0);
    EXPECT_EQ(t.row(5).substr(0, 18), "a much longer line");
}

// A name that fits between the widest figures and the block note is centred
// as ever; a longer one shows its end there, the mode label, the widest
// figures and the note untouched.
TEST(Screen, DocumentNameIsCentredOrShowsItsEnd) {
    const std::string path = "COURSES/FRACTIONS/WEEK1/MIXED.OKU";
    struct Case {
        std::string name;
        int column;
        std::string shown;
    };
    // A name of n characters starts at column 40 - n/2, halves going to the even number: 7 gives
    // 36.5 and so 36, 9 gives 35.5 and so 36 as well. From 29 characters on, the last 25 follow
    // three dots, 30 cells with the brackets, in columns 34 to 63. The block note begins in column
    // 64.
    const std::vector<Case> cases = {
        {std::string(10, 'n'), 35, "<" + std::string(10, 'n') + ">"},
        {std::string(7, 'n'), 36, "<" + std::string(7, 'n') + ">"},
        {std::string(9, 'n'), 36, "<" + std::string(9, 'n') + ">"},
        {std::string(28, 'n'), 26, "<" + std::string(28, 'n') + ">"},
        {std::string(29, 'n'), 34, "<..." + std::string(25, 'n') + ">"},
        {path, 34, "<...FRACTIONS/WEEK1/MIXED.OKU>"},
        {std::string(120, 'n') + "END", 34, "<..." + std::string(22, 'n') + "END>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEditor t{FileStore::memory};
        t.start();
        for (int n = 1; n <= 1500; ++n) t.ed.doc.setLine(n, "x");
        t.ed.doc.setLastLine(1500);
        t.ed.state.window.setTopLine(Line(1478));
        t.ed.state.window.setCursorRow(Row(23));
        t.ed.state.window.setCursorCol(Col(80));
        t.ed.state.block.startMark(1, 1);
        t.ed.state.session.document.rename(c.name);
        drawStatus(t.ed);
        EXPECT_EQ(t.row(1).substr(static_cast<std::size_t>(c.column - 1), c.shown.size()), c.shown);
        updateStatusNumbers(t.ed);
        const std::string row = t.row(1);
        EXPECT_EQ(row.substr(0, 10), "Insert    ");
        // Column 34 stands for the shortened names. The figures end in column 32, so writing them
        // again after the name must not touch it.
        if (c.column == 34) {
            EXPECT_EQ(row.substr(11, 21), "  1500 , 80     37 K ");
            EXPECT_EQ(row.substr(33, c.shown.size()), c.shown) << "the widest figures leave a long name whole";
        }
        EXPECT_EQ(row.substr(63, 11), "MARK: 1, 1 ");
        EXPECT_NE(t.row(2)[0], 'n') << "the name must not run onto row 2";
    }
}

TEST(Screen, StatusFiguresKeepOldDigitsToTheirRight) {
    TestEditor t{FileStore::memory};
    t.start();
    t.ed.state.window.setTopLine(Line(4));
    t.ed.state.window.setCursorCol(Col(10));
    updateStatusNumbers(t.ed);
    EXPECT_EQ(t.row(1).substr(11, 18), "  5 , 10     37 K ");
    t.ed.state.window.setTopLine(Line(0));
    t.ed.state.window.setCursorRow(Row(2));
    updateStatusNumbers(t.ed);
    EXPECT_EQ(t.row(1).substr(11, 18), "  1 , 10     37 K ");
    for (int n = 1; n <= 500; ++n) t.ed.doc.setLine(n, std::string(79, 'x'));
    updateStatusNumbers(t.ed);
    EXPECT_EQ(t.row(1).substr(11, 18), "  1 , 10     37 K ");
    for (int n = 501; n <= 1400; ++n) t.ed.doc.setLine(n, std::string(79, 'x'));
    updateStatusNumbers(t.ed);
    EXPECT_EQ(t.row(1).substr(11, 18), "  1 , 10      9 K ");
}

// Figures noted while keys wait and written once they are done leave the
// status line as writing them at every key would, old digits included.
TEST(Screen, OwedFiguresShowAsIfWrittenAtEveryKey) {
    struct Position {
        int topLine;
        int col;
    };
    const std::vector<std::vector<Position>> runs = {
        {{995, 10}, {4, 10}, {4, 9}},                // shorter by three, then by one
        {{4, 9}, {995, 10}, {40, 10}, {0, 1}},       // longer, then shorter twice
        {{0, 1}, {0, 2}, {0, 3}},                    // the same length
        {{90, 75}, {995, 75}, {995, 75}, {9, 7}},    // the same figures twice
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        TestEditor everyKey{FileStore::memory};
        TestEditor owing{FileStore::memory};
        for (TestEditor* t : {&everyKey, &owing}) {
            t->start();
            for (int n = 1; n <= 1100; ++n) t->ed.doc.setLine(n, "x");
            drawStatus(t->ed);
        }
        // Both editors go through the same positions; one writes at each step, the other only
        // notes the figures.
        for (const Position& p : runs[r]) {
            for (TestEditor* t : {&everyKey, &owing}) {
                t->ed.state.window.setTopLine(Line(p.topLine));
                t->ed.state.window.setCursorCol(Col(p.col));
            }
            updateStatusNumbers(everyKey.ed);
            oweStatusNumbers(owing.ed);
        }
        EXPECT_TRUE(writeOwedStatusNumbers(owing.ed));
        EXPECT_FALSE(writeOwedStatusNumbers(owing.ed)) << "owed figures are written once";
        EXPECT_EQ(owing.row(1), everyKey.row(1)) << "run " << r;
        // A full redraw afterwards must agree too, so that writing owed figures leaves no
        // difference behind in the state drawStatus uses.
        drawStatus(everyKey.ed);
        drawStatus(owing.ed);
        EXPECT_EQ(owing.row(1), everyKey.row(1)) << "run " << r << " drawn again";
    }
}

TEST(Screen, MemoryFigureFallsAsTextGrowsAndStopsAtZero) {
    Document doc;
    EXPECT_EQ(memoryFigure(doc), 37);
    for (int n = 1; n <= 1000; ++n) doc.setLine(n, std::string(79, 'x'));
    EXPECT_EQ(memoryFigure(doc), 37);  // 69000 free is capped at 65535
    for (int n = 1001; n <= 1500; ++n) doc.setLine(n, std::string(79, 'x'));
    EXPECT_EQ(memoryFigure(doc), 1);  // 29500 free
    EXPECT_THROW(doc.setLine(1500, std::string(30000, 'x')), EditorError);
}

TEST(Screen, StoringPastTheLastSlotIsRefused) {
    TestEditor t{FileStore::memory};
    t.start();
    t.ed.state.window.setTopLine(Line(1499));
    t.ed.state.window.setCursorRow(Row(3));
    try {
        storeRow(t.ed);
        FAIL();
    } catch (const EditorError& e) {
        EXPECT_EQ(e.code(), 5);
    }
    EXPECT_EQ(t.ed.doc.lastLine(), 0);
}

TEST(Screen, MenuCycleShowsThePairsInOrder) {
    TestEditor t{FileStore::memory};
    t.start();
    // The fifth menu is drawn from the settings: bars in columns 1 and 79 mark the line length,
    // and tab stops would add to it.
    const std::string ruler = "|" + std::string(77, ' ') + "| ";  // line length 79, no tab stops
    const std::string menus[] = {menu1, menu2, menu3, menu4, ruler, menu6};
    // Each press moves on by one menu, so the lower row becomes the upper one, and after the sixth
    // the first follows. The editor starts with menu 6 on row 24, which makes {1, 2} the first
    // pair.
    std::vector<std::pair<int, int>> pairs = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}};
    for (auto [upper, lower] : pairs) {
        t.send("<^K>");
        EXPECT_EQ(t.row(24), menus[upper - 1]) << upper;
        EXPECT_EQ(t.row(25), menus[lower - 1]) << lower;
    }
}

TEST(TextForm, NumbersAndAnswers) {
    // A number keeps a place for its sign, a blank when positive. numberItem also adds a blank
    // after it, signedNumber does not.
    EXPECT_EQ(numberItem(5), " 5 ");
    EXPECT_EQ(numberItem(-12), "-12 ");
    EXPECT_EQ(signedNumber(3), " 3");
    struct Case {
        const char* text;
        int value;
    };
    // Reading stops at the first character that is not part of a number, so " 3x" is 3 and "x3" is
    // 0. Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, and results are held within the
    // 16-bit range, -32768 to 32767.
    for (Case c : {Case{"2.5", 2}, Case{"3.5", 4}, Case{" 3x", 3}, Case{"x3", 0}, Case{"", 0},
                   Case{"-2.5", -2}, Case{"+7", 7}, Case{"20.5", 20}, Case{"21.5", 22}, Case{".5", 0},
                   Case{"1.5", 2}, Case{"99999999", 32767}, Case{"-99999", -32768}, Case{"  -", 0}})
        EXPECT_EQ(answerNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace okupad::test
