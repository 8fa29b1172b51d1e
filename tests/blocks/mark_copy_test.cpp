#include "blocks/mark_copy.hpp"
#include "edits/window_edits.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "model/editor_error.hpp"
#include "support/text_setup.hpp"
#include "support/menu_texts.hpp"

namespace okupad::test {
namespace {

// The fixture object is new for each test and starts its editor in SetUp, so no mark or copied
// text carries over from one test to the next.
class MarkCopy : public ::testing::Test {
protected:
    void SetUp() override { t.start(); }
    // Marks the block from (row1, col1) to (row2, col2) with two F9 presses.
    void mark(int row1, int col1, int row2, int col2) {
        placeCursor(t, row1, col1);
        t.send("<F9>");
        // The second corner must be placed explicitly even on the same cell, because the first
        // press moves the cursor one column on.
        placeCursor(t, row2, col2);
        t.send("<F9>");
    }
    // Takes screen coordinates, not document lines, and looks at the background colour alone, so a
    // blank cell inside the rectangle counts as marked.
    bool marked(int row, int col) const { return t.cell(row, col).bg == t.ed.state.colours.markBg; }
    TestEditor t{FileStore::memory};
};

TEST_F(MarkCopy, FirstPressAnchorsTheBlockAtTheCursor) {
    loadLines(t, {"alpha beta", "gamma delta", "epsilon"});
    EditorState& s = t.ed.state;
    // Stands for an earlier copy: the first press must leave the buffer alone until a second press
    // has something to replace it with.
    s.copyBuffer = {"old"};
    placeCursor(t, 3, 5);
    t.send("<F9>");
    EXPECT_EQ(s.block.firstLine(), 2);
    EXPECT_EQ(s.block.lastLine(), 2);
    EXPECT_EQ(s.block.firstCol(), 5);
    EXPECT_EQ(s.block.lastCol(), 5);
    EXPECT_TRUE(s.block.pending());
    EXPECT_FALSE(s.block.ready());
    EXPECT_EQ(t.console.cursorCol(), 6);
    EXPECT_EQ(s.block.status(), "MARK: 2, 5");
    // The status starts at column 64. The two blanks after its ten characters show that nothing
    // older is left behind it.
    EXPECT_EQ(cells(t, 1, 64, 75), "MARK: 2, 5  ");
    EXPECT_EQ(s.copyBuffer, std::vector<std::string>{"old"}) << "the previous block stays";
    EXPECT_TRUE(marked(3, 5));
    EXPECT_FALSE(marked(3, 4));
    EXPECT_FALSE(marked(3, 6));
}

TEST_F(MarkCopy, FirstPressAtTheLineLengthPutsTheCursorAtTheMargin) {
    // With the line length at 60, an anchor in column 60 has no column to its right, so the cursor
    // wraps to column 1 instead of going to 61.
    t.ed.state.layout.lineLength = 60;
    loadLines(t, {"text"});
    placeCursor(t, 2, 60);
    t.send("<F9>");
    EXPECT_EQ(t.ed.state.block.firstCol(), 60);
    EXPECT_EQ(t.console.cursorCol(), 1);
}

TEST_F(MarkCopy, TheCornersGiveTheSameRectangleInAnyOrder) {
    struct Case {
        int row1, col1, row2, col2;
        int firstLine, lastLine, firstCol, lastCol;
    };
    const Case cases[] = {
        {3, 5, 3, 5, 2, 2, 5, 5},  // the same cell twice
        {2, 3, 4, 7, 1, 3, 3, 7},  // below right
        {4, 7, 2, 3, 1, 3, 3, 7},  // above left
        {4, 3, 2, 7, 1, 3, 3, 7},  // above right: lines and columns change independently
        {2, 7, 4, 3, 1, 3, 3, 7},  // below left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row1 << "," << c.col1 << " to " << c.row2 << "," << c.col2);
        loadLines(t, {"0123456789", "abcdefghij", "ABCDEFGHIJ"});
        mark(c.row1, c.col1, c.row2, c.col2);
        const EditorState& s = t.ed.state;
        EXPECT_EQ(s.block.firstLine(), c.firstLine);
        EXPECT_EQ(s.block.lastLine(), c.lastLine);
        EXPECT_EQ(s.block.firstCol(), c.firstCol);
        EXPECT_EQ(s.block.lastCol(), c.lastCol);
        EXPECT_EQ(s.copyBuffer.size(), static_cast<std::size_t>(c.lastLine - c.firstLine + 1));
        EXPECT_FALSE(s.block.pending());
        EXPECT_TRUE(s.block.ready());
        EXPECT_TRUE(s.block.shown());
    }
    // Left by the last case: columns 3 to 7 of the three lines, in document order although the
    // block was marked from the bottom up.
    EXPECT_EQ(t.ed.state.copyBuffer, (std::vector<std::string>{"23456", "cdefg", "CDEFG"}));
}

// Pieces are not padded: columns 3 to 8 of "abcdefghij" give six characters, "ab" ends before
// column 3 and gives an empty piece, and "abcdefg" gives five. The highlight covers the full
// rectangle all the same.
TEST_F(MarkCopy, SecondPressCopiesThePiecesAndHighlightsTheRectangle) {
    loadLines(t, {"abcdefghij", "ab", "abcdefg"});
    mark(2, 3, 4, 8);
    const EditorState& s = t.ed.state;
    EXPECT_EQ(s.copyBuffer, (std::vector<std::string>{"cdefgh", "", "cdefg"}));
    EXPECT_EQ(s.block.status(), "COPY: 3 LINES");
    EXPECT_EQ(cells(t, 1, 64, 76), "COPY: 3 LINES");
    for (int row = 2; row <= 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(marked(row, 2));
        for (int col = 3; col <= 8; ++col) EXPECT_TRUE(marked(row, col)) << col;
        EXPECT_FALSE(marked(row, 9));
    }
    EXPECT_FALSE(marked(5, 3));
    EXPECT_EQ(t.cell(3, 5), (Cell{' ', s.colours.markFg, s.colours.markBg})) << "blanks are highlighted too";
}

TEST_F(MarkCopy, ABlockOfMoreThanAHundredLinesIsCutWithAWarning) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 150; ++n) lines.push_back("line " + std::to_string(n));
    loadLines(t, lines);
    std::string warningRow;
    Cell warningCell;
    // The warning is on the screen only while the tune plays, so the hook takes a copy of row 24
    // at that moment; after the command the menu is back in its place.
    t.sound.onPlay = [&] {
        warningRow = t.row(24);
        warningCell = t.cell(24, 1);
    };
    placeCursor(t, 2, 1);
    t.send("<F9>");
    t.ed.state.window.setTopLine(Line(140));
    placeCursor(t, 11, 4);
    t.send("<F9>");
    const EditorState& s = t.ed.state;
    EXPECT_EQ(s.copyBuffer.size(), 100u);
    EXPECT_EQ(s.block.firstLine(), 1);
    EXPECT_EQ(s.block.lastLine(), 100);
    EXPECT_EQ(s.copyBuffer.back(), "line");
    EXPECT_EQ(t.sound.tunes, std::vector<std::string>{"O1A64P1P1"});
    std::string warning = "WARNING...ONLY 100 LINES PLACED USED";
    EXPECT_EQ(warningRow.substr(0, 79), warning + blanks(79 - static_cast<int>(warning.size())));
    EXPECT_EQ(warningCell.fg, 0);
    EXPECT_EQ(warningCell.bg, 15);
    EXPECT_EQ(t.row(24), menu6) << "the redraw after the command removes the warning";
    t.ed.state.window.setTopLine(Line(90));
    redrawWindow(t.ed);
    EXPECT_TRUE(marked(11, 1));  // line 100
    EXPECT_FALSE(marked(12, 1));
}

TEST_F(MarkCopy, F10InsertsTheBlockAsNewLinesAtTheCursor) {
    loadLines(t, {"one two", "three four", "five"});
    mark(2, 5, 3, 7);
    EXPECT_EQ(t.ed.state.copyBuffer, (std::vector<std::string>{"two", "e f"}));
    placeCursor(t, 4, 2);
    t.send("<F10>");
    EXPECT_EQ(documentLines(t.ed.doc),
              (std::vector<std::string>{"one two", "three four", " two ", " e f ", "five"}));
    EXPECT_FALSE(t.ed.state.block.shown());
    EXPECT_EQ(t.console.cursorRow(), 4);
    EXPECT_EQ(t.console.cursorCol(), 2);
    EXPECT_EQ(cells(t, 4, 1, 6), " two  ");
    EXPECT_FALSE(marked(2, 5)) << "the copy drops the highlight";
    t.send("<F10>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"one two", "three four", " two ", " e f ",
                                                                 " two ", " e f ", "five"}));
    EXPECT_EQ(t.ed.state.block.status(), "COPY: 2 LINES");
}

TEST_F(MarkCopy, F10BelowTheEndMovesNoLinesAndExtendsTheDocument) {
    loadLines(t, {"one two", "three four", "five"});
    mark(2, 5, 3, 7);
    placeCursor(t, 8, 1);
    t.send("<F10>");
    EXPECT_EQ(documentLines(t.ed.doc),
              (std::vector<std::string>{"one two", "three four", "five", "", "", "", "two ", "e f "}));
}

TEST_F(MarkCopy, CtrlCWritesTheBlockOverTheTextAtTheCursor) {
    loadLines(t, {"abc", "ab", "", "0123456789", "0123456789"});
    mark(2, 1, 3, 3);
    EXPECT_EQ(t.ed.state.copyBuffer, (std::vector<std::string>{"abc", "ab"}));
    placeCursor(t, 5, 3);
    t.send("<^C>");
    EXPECT_EQ(t.ed.doc.line(4), "01abc56789");
    // The rectangle is three columns wide but "ab" fills only two of them, so the old "4" in the
    // third column stays.
    EXPECT_EQ(t.ed.doc.line(5), "01ab456789") << "a shorter piece leaves the rest of the rectangle";
    EXPECT_EQ(t.ed.doc.lastLine(), 5);
    placeCursor(t, 4, 2);
    t.send("<^C>");
    EXPECT_EQ(t.ed.doc.line(3), " abc ") << "short lines get blanks up to the column after the rectangle";
    EXPECT_EQ(t.ed.doc.line(4), "0abbc56789");
    placeCursor(t, 6, 9);
    t.send("<^C>");
    EXPECT_EQ(t.ed.doc.line(5), "01ab4567abc ");
    // The padding goes by the width of the rectangle, not of the piece: eight blanks, "ab" in
    // columns 9 and 10, then blanks in columns 11 and 12. Writing this line also extends the
    // document from five lines to six.
    EXPECT_EQ(t.ed.doc.line(6), blanks(8) + "ab  ");
    EXPECT_EQ(t.ed.doc.lastLine(), 6);
}

// F10 needs a finished block, which the new anchor has undone, so it does nothing. Ctrl-C goes by
// the copied text, which stays until a second F9 replaces it.
TEST_F(MarkCopy, ANewAnchorKeepsTheOldBlockForCtrlCButNotForF10) {
    loadLines(t, {"xyz", "", ""});
    mark(2, 1, 2, 3);
    placeCursor(t, 3, 1);
    t.send("<F9>");
    t.send("<F10>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"xyz", "", ""}));
    placeCursor(t, 4, 1);
    t.send("<^C>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"xyz", "", "xyz "}));
}

// Having nothing to copy is no error: neither key changes the text or sounds the bell.
TEST_F(MarkCopy, CopyCommandsWithoutABlockChangeNothing) {
    loadLines(t, {"one", "two"});
    t.send("<F10><^C>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(t.console.bellCount(), 0);
}

TEST_F(MarkCopy, ACopyNearTheRightEdgeStoresLinesLongerThanTheRow) {
    loadLines(t, {"abcdefghij", "x"});
    mark(2, 1, 2, 10);
    placeCursor(t, 3, 75);
    t.send("<^C>");
    // "x" and 73 blanks fill columns 1 to 74, the ten characters take 75 to 84, and the closing
    // blank makes 85. The stored line may run past the screen width.
    EXPECT_EQ(t.ed.doc.line(2), "x" + blanks(73) + "abcdefghij ");
    EXPECT_EQ(t.ed.doc.line(2).size(), 85u);
}

TEST_F(MarkCopy, ACopyThatWouldPassTheLastLineIsRefusedOrCut) {
    std::vector<std::string> lines(1499, "text");
    loadLines(t, lines);
    EditorState& s = t.ed.state;
    s.copyBuffer = {"A", "B", "C"};
    // Sets up a held block of three lines directly, without marking, so that the text can stay
    // uniform.
    s.block.holdCopy(3);

    placeCursor(t, 2, 1);
    t.send("<F10>");
    EXPECT_EQ(t.console.bellCount(), 1);
    EXPECT_EQ(t.ed.doc.lastLine(), 1499);
    EXPECT_EQ(t.ed.doc.line(1), "text");

    s.window.setTopLine(Line(1497));  // the cursor's row 2 is line 1498
    redrawWindow(t.ed);
    placeCursor(t, 2, 1);
    t.send("<^C>");
    EXPECT_EQ(t.console.bellCount(), 1);
    EXPECT_EQ(t.ed.doc.lastLine(), 1500);
    EXPECT_EQ(t.ed.doc.line(1498), "Aext");
    EXPECT_EQ(t.ed.doc.line(1499), "Bext");
    EXPECT_EQ(t.ed.doc.line(1500), "C ");
    EXPECT_EQ(t.ed.doc.usedSlots(), 1500);

    s.window.setTopLine(Line(1500));  // row 2 is line 1501: nothing fits
    redrawWindow(t.ed);
    placeCursor(t, 2, 1);
    t.send("<^C><F10>");
    EXPECT_EQ(t.console.bellCount(), 3);
    EXPECT_EQ(t.ed.doc.usedSlots(), 1500);
}

// The upper boundary of F10: 1497 lines and 3 new ones make exactly 1500, which is allowed. The
// old text moves down by three.
TEST_F(MarkCopy, AnInsertingCopyFillsTheDocumentExactly) {
    loadLines(t, std::vector<std::string>(1497, "text"));
    t.ed.state.copyBuffer = {"A", "B", "C"};
    t.ed.state.block.holdCopy(3);
    placeCursor(t, 2, 1);
    t.send("<F10>");
    EXPECT_EQ(t.console.bellCount(), 0);
    EXPECT_EQ(t.ed.doc.lastLine(), 1500);
    EXPECT_EQ(t.ed.doc.line(3), "C ");
    EXPECT_EQ(t.ed.doc.line(1500), "text");
}

// A copy that would pass the text memory is refused before it changes a line.
TEST_F(MarkCopy, ACopyPastTheTextMemoryIsRefusedAndKeepsEveryLine) {
    struct Case {
        const char* key;
        const char* report;
    };
    for (Case c : {Case{"<F10>", "Error  14   Ref: 2202"}, Case{"<^C>", "Error  14   Ref: 2203"}}) {
        SCOPED_TRACE(c.key);
        // Leaves 100 bytes free, while five pieces of 60 characters need about 300 whether they
        // are inserted or written over the one-character lines.
        const std::vector<std::string> lines = nearlyFullText(std::vector<std::string>(10, "x"), 100);
        loadLines(t, lines);
        t.ed.state.copyBuffer.assign(5, std::string(60, 'A'));
        t.ed.state.block.holdCopy(5);
        placeCursor(t, 2, 1);
        // Both cases share one editor, so the bell is counted from here rather than from zero.
        const int bells = t.console.bellCount();
        t.send(c.key);
        EXPECT_EQ(t.row(18).substr(0, 21), c.report);
        EXPECT_EQ(t.console.bellCount(), bells + 1);
        EXPECT_EQ(documentLines(t.ed.doc), lines);
        // The free memory is compared as well as the lines, so a refused copy that kept some of it
        // reserved would show.
        EXPECT_EQ(t.ed.doc.freeMemory(), 100u);
    }
}

// Adds up all slots, not just those up to lastLine, so text left behind in a slot after the end is
// counted too.
std::size_t storedBytes(const Document& doc) {
    std::size_t bytes = 0;
    for (int n = 1; n <= Document::maxLines; ++n) bytes += doc.line(n).size();
    return bytes;
}

TEST(ShiftLines, MovesTheLinesFromStartByTheCount) {
    struct Case {
        std::vector<std::string> lines;
        int start, count;
        std::vector<std::string> result;
    };
    const Case cases[] = {
        {{"a", "b", "c", "d"}, 2, 2, {"a", "", "", "b", "c", "d"}},
        {{"a", "b", "c", "d"}, 1, 1, {"", "a", "b", "c", "d"}},
        {{"a", "b", "c", "d"}, 5, 1, {"a", "b", "c", "d", ""}},
        {{"a", "b", "c", "d", "e"}, 4, -2, {"a", "d", "e"}},
        {{"a", "b", "c"}, 3, -2, {"c"}},
        {{"a", "b", "c"}, 4, -3, {}},
        {{"a", "b", "c", "d"}, 4, -1, {"a", "b", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " count " << c.count);
        Document doc;
        for (std::size_t i = 0; i < c.lines.size(); ++i) doc.setLine(static_cast<int>(i) + 1, c.lines[i]);
        doc.setLastLine(static_cast<int>(c.lines.size()));
        doc.shiftLines(c.start, c.count);
        EXPECT_EQ(documentLines(doc), c.result);
        // Slots that the shift vacated must be emptied, or their old text would come back when the
        // document grows again.
        for (int n = doc.lastLine() + 1; n <= 10; ++n) EXPECT_EQ(doc.line(n), "") << n;
        EXPECT_EQ(Document::textMemory - doc.freeMemory(), storedBytes(doc));
    }
}

// Moving 1499 lines down by two would need slot 1501. The refusal comes before any line moves, and
// the same document then accepts a shift by one, which fills slot 1500.
TEST(ShiftLines, RefusesToMoveLinesPastTheLastSlot) {
    Document doc;
    for (int n = 1; n <= 1499; ++n) doc.setLine(n, "x");
    doc.setLastLine(1499);
    try {
        doc.shiftLines(1, 2);
        FAIL() << "no error";
    } catch (const EditorError& e) {
        EXPECT_EQ(e.code(), err::badArgument);
    }
    EXPECT_EQ(doc.lastLine(), 1499);
    EXPECT_EQ(doc.line(1), "x");
    doc.shiftLines(1, 1);
    EXPECT_EQ(doc.lastLine(), 1500);
    EXPECT_EQ(doc.line(1), "");
    EXPECT_EQ(doc.line(1500), "x");
}

}  // namespace
}  // namespace okupad::test
