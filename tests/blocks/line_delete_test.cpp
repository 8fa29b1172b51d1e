/*
 * Checks the keys that delete text: F2 for a number of lines, CTRL-Y for the cursor line, CTRL-D
 * for the rest of a line, CTRL-W up to a blank and F8 for the whole workspace. Each test loads
 * lines, places the cursor, sends the key and compares the document with the screen or cursor.
 * Several call commitRow afterwards, because storing the row the cursor leaves must not undo or
 * distort the deletion.
 */
#include "blocks/line_delete.hpp"
#include "edits/window_edits.hpp"

#include <gtest/gtest.h>

#include "support/text_setup.hpp"
#include "support/menu_texts.hpp"

namespace okupad::test {
namespace {

std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) lines.push_back("line " + std::to_string(n));
    return lines;
}

// Overtype mode is set here, so typed characters in these tests replace those under the cursor
// instead of pushing them right.
class LineDelete : public ::testing::Test {
protected:
    void SetUp() override {
        t.start();
        t.ed.state.insertMode = false;
    }
    TestEditor t;
};

TEST_F(LineDelete, F2DeletesTheAnsweredNumberOfLines) {
    struct Case {
        const char* answer;
        int lastLine;
        const char* line10;
    };
    const Case cases[] = {
        {"5<Enter>", 15, "line 15"},  {"11<Enter>", 9, ""},         {"100<Enter>", 9, ""},
        {"2.5<Enter>", 18, "line 12"}, {"3.5<Enter>", 16, "line 14"}, {" 3x<Enter>", 17, "line 13"},
        {"x3<Enter>", 20, "line 10"},  {"<Esc>", 20, "line 10"},      {"-2<Enter>", 20, "line 10"},
        {"<Enter>", 20, "line 10"},    {"0.4<Enter>", 20, "line 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        loadLines(t, numberedLines(20));
        placeCursor(t, 11, 4);
        t.send(std::string("<F2>") + c.answer);
        EXPECT_EQ(t.ed.doc.lastLine(), c.lastLine);
        EXPECT_EQ(t.ed.doc.line(10), c.line10);
        EXPECT_EQ(t.ed.doc.line(9), "line 9");
        EXPECT_EQ(t.console.cursorRow(), 11);
        EXPECT_EQ(t.console.cursorCol(), 4);
        EXPECT_EQ(t.row(24), menu6);
        EXPECT_EQ(t.row(25), menu1);
        EXPECT_EQ(cells(t, 11, 1, 7), (t.ed.doc.line(10) + blanks(7)).substr(0, 7)) << "redrawn";
    }
}

TEST_F(LineDelete, F2AsksOnRowTwentyFive) {
    loadLines(t, numberedLines(3));
    t.send("<F2>");
    // The prompt stays open because no answer is sent. Its text is 23 characters long, and the
    // answer starts after one blank, in column 25.
    EXPECT_EQ(t.row(25), "Delete how many lines :" + blanks(57));
    EXPECT_EQ(t.console.cursorRow(), 25);
    EXPECT_EQ(t.console.cursorCol(), 25);
}

TEST_F(LineDelete, F2BelowTheEndRemovesNothing) {
    loadLines(t, numberedLines(3));
    placeCursor(t, 8, 1);
    t.send("<F2>2<Enter>");
    EXPECT_EQ(documentLines(t.ed.doc), numberedLines(3));
}

TEST_F(LineDelete, CtrlYRemovesTheCursorLine) {
    loadLines(t, numberedLines(5));
    placeCursor(t, 3, 6);
    t.send("<^Y>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"line 1", "line 3", "line 4", "line 5"}));
    EXPECT_EQ(cells(t, 3, 1, 7), "line 3 ");
    EXPECT_EQ(t.console.cursorCol(), 1);
    EXPECT_EQ(t.console.cursorRow(), 3);
}

TEST_F(LineDelete, CtrlYOnTheLastLineShortensTheDocumentForGood) {
    loadLines(t, numberedLines(3));
    placeCursor(t, 4, 1);
    t.send("<^Y>");
    EXPECT_EQ(t.ed.doc.lastLine(), 2);
    EXPECT_EQ(t.cell(3, 80).ch, 27);
    commitRow(t.ed);  // as the cursor leaves the row
    EXPECT_EQ(t.ed.doc.lastLine(), 2);
}

// The 90-character line moves up into the cursor row, which shows 80 columns at most. Storing the
// row from the screen would cut the line, so it must not count as typed.
TEST_F(LineDelete, ARemovedLineLongerThanTheRowIsNotCutWhenTheRowIsLeft) {
    std::string longLine(90, 'z');
    loadLines(t, {"one", "two", longLine});
    placeCursor(t, 3, 1);
    t.send("<^Y>");
    commitRow(t.ed);
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"one", longLine}));
}

// The typed abc is not in the document yet, so CTRL-Y has just the row to clear and line count and
// text stay the same.
TEST_F(LineDelete, CtrlYBelowTheEndOnlyBlanksTheRow) {
    loadLines(t, numberedLines(3));
    placeCursor(t, 7, 1);
    t.send("abc");
    t.send("<^Y>");
    EXPECT_EQ(t.row(7), blanks(80));
    EXPECT_EQ(documentLines(t.ed.doc), numberedLines(3));
}

TEST_F(LineDelete, CtrlDCutsTheLineAtTheCursor) {
    loadLines(t, {"abcdefghij", "next"});
    placeCursor(t, 2, 6);
    t.send("<^D>");
    EXPECT_EQ(t.ed.doc.line(1), "abcde");
    EXPECT_EQ(t.row(2), "abcde" + blanks(75));
    // CTRL-D shortens the stored line at once and still leaves the row marked as typed; CTRL-W
    // below leaves it unmarked.
    EXPECT_TRUE(t.ed.typedRow.typed());
    EXPECT_EQ(t.console.cursorCol(), 6);
    EXPECT_EQ(t.ed.doc.lastLine(), 2);
}

TEST_F(LineDelete, CtrlDKeepsWhatWasTypedLeftOfTheCursor) {
    loadLines(t, {"abcdefghij"});
    placeCursor(t, 2, 1);
    t.send("XY");
    placeCursor(t, 2, 6);
    t.send("<^D>");
    EXPECT_EQ(t.ed.doc.line(1), "XYcde");
    EXPECT_EQ(t.row(2).substr(0, 79), "XYcde" + blanks(74));
    commitRow(t.ed);
    EXPECT_EQ(t.ed.doc.line(1), "XYcde");
}

TEST_F(LineDelete, CtrlDAtTheMarginRemovesTheLine) {
    loadLines(t, numberedLines(3));
    placeCursor(t, 2, 1);
    t.send("<^D>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"line 2", "line 3"}));
}

TEST_F(LineDelete, CtrlDBelowTheEndBlanksTheRowFromTheCursor) {
    loadLines(t, numberedLines(1));
    placeCursor(t, 5, 1);
    t.send("hello");
    placeCursor(t, 5, 3);
    t.send("<^D>");
    EXPECT_EQ(t.ed.doc.lastLine(), 1);
    EXPECT_EQ(t.row(5), "he" + blanks(78));
    commitRow(t.ed);
    EXPECT_EQ(t.ed.doc.line(4), "he");
}

TEST_F(LineDelete, DeletingLinesClearsTheHighlight) {
    loadLines(t, numberedLines(5));
    showBlock(t.ed.state, 1, 5, 1, 3);
    placeCursor(t, 3, 1);
    t.send("<^Y>");
    EXPECT_FALSE(t.ed.state.block.shown());
    // Row 2 is not the deleted row, so this shows that the highlight is also wiped from rows the
    // deletion did not touch.
    EXPECT_EQ(t.cell(2, 1).bg, 0) << "the text colours, black behind";
}

TEST_F(LineDelete, CtrlWDeletesUpToTheNextBlank) {
    struct Case {
        std::string line;
        int col;
        std::string result;
    };
    // The character under the cursor goes in any case, then those after it up to the next blank.
    // The line is stored as a 79-column row less the characters removed: taking "alpha" away
    // leaves 79 - 5 = 74, which is 11 characters of text and 63 blanks. With no blank to the
    // right, deletion runs to the end of the row, 79 - 10 = 69.
    const Case cases[] = {
        {"alpha beta gamma", 1, " beta gamma" + blanks(63)},      // first letter of a word
        {"alpha beta gamma", 6, "alpha gamma" + blanks(63)},      // a blank before a word
        {"ab  cd", 3, "ab cd" + blanks(73)},                      // a blank before a blank
        {"alpha beta gamma", 12, "alpha beta " + blanks(63)},     // the last word
        {"alpha beta gamma", 14, "alpha beta ga" + blanks(63)},   // inside the last word
        {std::string(79, 'x'), 70, std::string(69, 'x')},          // no blank to the right
        {"", 5, blanks(4) + blanks(74)},                           // an empty line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " at " << c.col);
        loadLines(t, {"first", c.line, "last"});
        placeCursor(t, 3, c.col);
        t.send("<^W>");
        EXPECT_EQ(t.ed.doc.line(2), c.result);
        EXPECT_EQ(t.row(3).substr(0, 79), (c.result + blanks(79)).substr(0, 79));
        EXPECT_EQ(t.console.cursorCol(), c.col);
        EXPECT_FALSE(t.ed.typedRow.typed());
        EXPECT_EQ(t.ed.doc.lastLine(), 3);
    }
}

TEST_F(LineDelete, CtrlWStoresTheTypedRowFirst) {
    loadLines(t, {"one two"});
    placeCursor(t, 2, 1);
    t.send("ON");
    placeCursor(t, 2, 5);
    t.send("<^W>");
    // Without the store, the line would still begin with "one". Removing "two" leaves 79 - 3 = 76
    // characters, four of text and 72 blanks.
    EXPECT_EQ(t.ed.doc.line(1), "ONe " + blanks(72));
}

TEST_F(LineDelete, CtrlWBelowTheEndStoresNothing) {
    loadLines(t, {"one"});
    placeCursor(t, 6, 3);
    t.send("<^W>");
    EXPECT_EQ(t.ed.doc.lastLine(), 1);
    // The slot count shows that no blank line was put in the table for row 6 either.
    EXPECT_EQ(t.ed.doc.usedSlots(), 1);
}

TEST_F(LineDelete, F8AsksBeforeClearing) {
    loadLines(t, numberedLines(3));
    t.send("<F8>");
    EXPECT_EQ(t.row(25).substr(0, 22), "Clear workspace (Y/N) ");
}

TEST_F(LineDelete, F8AnsweredNoKeepsTheDocument) {
    loadLines(t, numberedLines(3));
    t.ed.state.session.document.rename("LESSON.OKU");
    placeCursor(t, 3, 4);
    t.send("<F8>n");
    EXPECT_EQ(documentLines(t.ed.doc), numberedLines(3));
    EXPECT_EQ(cells(t, 2, 1, 6), "line 1");
    EXPECT_EQ(t.shownDocumentName(), "LESSON.OKU");
    EXPECT_EQ(t.console.cursorRow(), 3);
}

TEST_F(LineDelete, F8AnsweredYesReturnsToTheStartingState) {
    loadLines(t, numberedLines(40));
    EditorState& s = t.ed.state;
    s.session.document.rename("LESSON.OKU");
    // The state is moved away from its starting values first, so that a reset that did nothing
    // would show. Text, window, mark, name and work file must go back, while the copy buffer and
    // the line length of 60 must survive.
    s.window.setTopLine(Line(10));
    // A mark begun while the copy buffer holds a hand-off's lines.
    s.block.startMark(12, 3);
    s.copyBuffer = {"kept"};
    s.block.holdCopy(1);
    s.layout.lineLength = 60;
    t.dir.write("file1.BUF", "old work");
    redrawWindow(t.ed);
    placeCursor(t, 9, 7);
    t.send("<F8>y");
    EXPECT_EQ(t.ed.doc.lastLine(), 0);
    EXPECT_EQ(t.ed.doc.usedSlots(), 0);
    EXPECT_EQ(t.shownTopLine(), 0);
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_EQ(t.console.cursorCol(), 1);
    EXPECT_FALSE(s.block.pending());
    EXPECT_FALSE(s.block.shown());
    // The block stays ready although the mark is gone, because the copy buffer still holds a line
    // to insert.
    EXPECT_TRUE(s.block.ready());
    EXPECT_EQ(s.copyBuffer, std::vector<std::string>{"kept"});
    EXPECT_EQ(t.shownDocumentName(), "UNTITLED");
    EXPECT_EQ(s.layout.lineLength, 60);
    EXPECT_EQ(cells(t, 1, 35, 44), "<UNTITLED>");
    EXPECT_EQ(t.row(2), blanks(80));
    EXPECT_TRUE(t.dir.exists("file1.BUF"));
    // Clearing empties the work file of its old contents and leaves it open for further work.
    EXPECT_EQ(t.dir.read("file1.BUF"), "");
    EXPECT_TRUE(s.session.work.file1Open());
}

}  // namespace
}  // namespace okupad::test
