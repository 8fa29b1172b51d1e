/*
 * Sends keys to a running test editor and checks typing, word wrap, Backspace, Del, Enter and case
 * change on the screen and in the document. Typed characters first change only the screen row and
 * mark typedRow; the document gets them when the cursor leaves the row or a command needs the
 * line. Many tests therefore look at cells first, then press an arrow key and look at the
 * document. With top line n, screen row r shows line n + r - 1, and the text rows are 2 to 23. The
 * last tests work at the limits of 1500 lines and of the text memory, and one sends long random
 * key sequences.
 */
#include "editing/typing.hpp"
#include "edits/window_edits.hpp"

#include <gtest/gtest.h>

#include <random>

#include "model/blanks.hpp"
#include "support/text_setup.hpp"

namespace okupad::test {
namespace {

// The editor starts in insert mode, so a test that needs typeover has to switch first. A new
// fixture is built for each test, but loops inside a test reuse the same editor and must set again
// whatever state their cases depend on.
class Editing : public ::testing::Test {
protected:
    void SetUp() override { t.start(); }
    void typeover() { t.ed.state.insertMode = false; }
    int line() const { return t.ed.state.window.cursorLine(); }
    TestEditor t{FileStore::memory};
};

// Typing

TEST_F(Editing, TypeoverPastTheEndShowsTheCharacterAndStoresItOnLeaving) {
    typeover();
    loadLines(t, {"one", "two"});
    placeCursor(t, 6, 1);
    t.send("x");
    EXPECT_EQ(cells(t, 6, 1, 2), "x ");
    EXPECT_EQ(t.ed.doc.lastLine(), 2);
    t.send("<Down>");
    EXPECT_EQ(t.ed.doc.lastLine(), 5);
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"one", "two", "", "", "x"}));
}

// There is nothing to push right at or behind the end of the text, so the character simply lands
// at the cursor. Typing at column 7 leaves columns 5 and 6 blank.
TEST_F(Editing, InsertAtOrAfterTheEndOfTheRowTextTypesOver) {
    loadLines(t, {"abc"});
    placeCursor(t, 2, 4);
    t.send("x");
    EXPECT_EQ(cells(t, 2, 1, 5), "abcx ");
    EXPECT_EQ(t.console.cursorCol(), 5);
    placeCursor(t, 2, 7);
    t.send("y");
    EXPECT_EQ(cells(t, 2, 1, 8), "abcx  y ");
    EXPECT_EQ(t.ed.doc.line(1), "abc");
}

TEST_F(Editing, InsertMovesTheRestOfTheRowRight) {
    loadLines(t, {"0123456789"});
    placeCursor(t, 2, 4);
    t.send("ab");
    EXPECT_EQ(cells(t, 2, 1, 13), "012ab3456789 ");
    EXPECT_EQ(t.console.cursorCol(), 6);
    EXPECT_EQ(t.ed.doc.line(1), "0123456789") << "the document waits until the row is stored";
    EXPECT_TRUE(t.ed.typedRow.typed());
    t.send("<Down>");
    EXPECT_EQ(t.ed.doc.line(1), "012ab3456789");
}

// With the X the row holds 20 characters, which already counts as overflow at a line length of 20.
// The tail is then stored at once, without the cursor leaving the row.
TEST_F(Editing, AnOverflowingInsertCarriesTheLastWordsBelow) {
    EditorState& s = t.ed.state;
    s.layout.lineLength = 20;
    loadLines(t, {"aaaa bbbb cccc dddd", "next"});
    placeCursor(t, 2, 1);
    t.send("X");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"Xaaaa bbbb cccc", "dddd", "next"}));
    EXPECT_TRUE(s.carryMergeArmed);
    EXPECT_EQ(t.console.cursorCol(), 2);
    EXPECT_EQ(cells(t, 3, 1, 5), "dddd ");
    // Filling the line again: the next carried word goes in front of the new line.
    t.send("YYYYZ");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"XYYYYZaaaa bbbb", "cccc dddd", "next"}));
    EXPECT_TRUE(s.carryMergeArmed);
    EXPECT_EQ(t.console.cursorCol(), 7);
}

// While armed, the carried words and a blank go in front of the line below if the result fits:
// "dddd " and 15 characters make exactly 20. With 16 characters it would be 21, so a new line is
// opened and the flag is cleared. Only the text from the cursor on is searched for a blank. That
// is why inserting at column 17 carries "ddd" and splits the word, although there are blanks
// further left.
TEST_F(Editing, TheCarriedWordsGoInFrontOfTheLineBelowWhileArmed) {
    struct Case {
        int armed;
        std::vector<std::string> lines;
        int col;
        std::vector<std::string> result;
        int armedAfter;
    };
    const Case cases[] = {
        {0, {"aaaa bbbb cccc dddd", "next"}, 1, {"Xaaaa bbbb cccc", "dddd", "next"}, 1},
        {1, {"aaaa bbbb cccc dddd", "next"}, 1, {"Xaaaa bbbb cccc", "dddd next"}, 1},
        {1, {"aaaa bbbb cccc dddd", "eeeeeeeeeeeeeee"}, 1, {"Xaaaa bbbb cccc", "dddd eeeeeeeeeeeeeee"}, 1},
        {1, {"aaaa bbbb cccc dddd", "eeeeeeeeeeeeeeee"}, 1, {"Xaaaa bbbb cccc", "dddd", "eeeeeeeeeeeeeeee"}, 0},
        {1, {"aaaa bbbb cccc dddd"}, 1, {"Xaaaa bbbb cccc", "dddd "}, 1},
        {0, {"aaaaaaaaaaaaaaaaaaa"}, 1, {"X", "aaaaaaaaaaaaaaaaaaa"}, 1},     // no blank: the whole tail
        {0, {"a aaaaaaaaaaaaaaaaa"}, 1, {"Xa", "aaaaaaaaaaaaaaaaa"}, 1},
        {0, {"aaaa aaaaaaaaaaaaaa"}, 5, {"aaaaX", " aaaaaaaaaaaaaa"}, 1},   // a blank only at the start
        {0, {"aaaa bbbb cccc dddd"}, 17, {"aaaa bbbb cccc dX", "ddd"}, 1},  // the tail has no blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "armed " << c.armed << " " << c.lines.back() << " at " << c.col);
        t.ed.state.layout.lineLength = 20;
        t.ed.state.carryMergeArmed = c.armed;
        loadLines(t, c.lines);
        placeCursor(t, 2, c.col);
        t.send("X");
        EXPECT_EQ(documentLines(t.ed.doc), c.result);
        EXPECT_EQ(t.ed.state.carryMergeArmed, c.armedAfter);
    }
}

// The line is already full with 79 characters, and the tail from the cursor is the single last
// one. It goes to a new line and the X takes its column.
TEST_F(Editing, InsertOnTheLastCharacterOfAFullWordlessLineMovesThatCharacterDown) {
    std::string full;
    for (int i = 0; i < 79; ++i) full += static_cast<char>('a' + i % 26);
    loadLines(t, {full});
    placeCursor(t, 2, 79);
    t.send("X");
    EXPECT_EQ(t.ed.doc.line(1), full.substr(0, 78) + "X");
    EXPECT_EQ(t.ed.doc.line(2), full.substr(78));
    EXPECT_EQ(t.ed.doc.lastLine(), 2);
    EXPECT_EQ(t.console.cursorCol(), 1) << "past the line length the redraw puts the cursor at the margin";
}

// CTRL-V does what Ins does, for keyboards without Ins; the two take turns.
TEST_F(Editing, InsAndCtrlVToggleTheModeAndItsLabel) {
    for (const char* first : {"<Ins>", "<^V>"}) {
        const char* second = std::string(first) == "<Ins>" ? "<^V>" : "<Ins>";
        t.send(first);
        EXPECT_FALSE(t.ed.state.insertMode) << first;
        EXPECT_EQ(cells(t, 1, 1, 10), "F1 is Help");
        t.send(first);
        EXPECT_TRUE(t.ed.state.insertMode) << first;
        EXPECT_EQ(cells(t, 1, 1, 10), "Insert    ");
        t.send(second);
        EXPECT_FALSE(t.ed.state.insertMode) << second;
        t.send(first);
        EXPECT_TRUE(t.ed.state.insertMode) << first;
    }
    loadLines(t, {"abc"});
    placeCursor(t, 2, 1);
    t.send("<^V>X");
    EXPECT_EQ(cells(t, 2, 1, 4), "Xbc ") << "typeover writes over the text";
}

// Word wrap

TEST_F(Editing, TypingPastTheLineLengthWrapsAtTheLastBlank) {
    struct Case {
        std::string typed;
        std::string kept;
        std::string carried;
    };
    const Case cases[] = {
        {"hello world abcdefgh", "hello world ", "abcdefgh"},       // a letter ends the word
        {"hello world abcdefg ", "hello world ", "abcdefg "},       // the space bar keeps a blank
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqr", "st"},       // no blank: the last two go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeover();
        t.ed.state.layout.lineLength = 20;
        loadLines(t, {});
        placeCursor(t, 2, 1);
        t.send(c.typed);
        EXPECT_EQ(t.ed.doc.line(1), c.kept);
        EXPECT_EQ(t.ed.doc.lastLine(), 1);
        EXPECT_EQ(t.console.cursorRow(), 3);
        EXPECT_EQ(t.console.cursorCol(), 1 + static_cast<int>(c.carried.size()));
        EXPECT_EQ(cells(t, 2, 1, 21), (c.kept + blanks(21)).substr(0, 21));
        EXPECT_EQ(cells(t, 3, 1, 10), (c.carried + blanks(10)).substr(0, 10));
        EXPECT_TRUE(t.ed.typedRow.typed());
        t.send("<Down>");
        EXPECT_EQ(t.ed.doc.line(2), withoutTrailingBlanks(c.carried));
    }
}

// A line is opened below so that the carried word doesn't overwrite "second". That line stays
// empty in the document while "dddde" is only on the screen, and gets its text when the cursor
// leaves the row.
TEST_F(Editing, AWrapInsideTheDocumentOpensALine) {
    typeover();
    t.ed.state.layout.lineLength = 20;
    loadLines(t, {"aaaa bbbb cccc dddd", "second", "third"});
    placeCursor(t, 2, 20);
    t.send("e");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"aaaa bbbb cccc ", "", "second", "third"}));
    EXPECT_EQ(cells(t, 3, 1, 6), "dddde ");
    EXPECT_EQ(cells(t, 4, 1, 6), "second");
    EXPECT_EQ(cells(t, 5, 1, 5), "third");
    t.send("f<Up>");
    EXPECT_EQ(documentLines(t.ed.doc),
              (std::vector<std::string>{"aaaa bbbb cccc ", "ddddef", "second", "third"}));
}

TEST_F(Editing, AWrapOnTheLastRowScrollsElevenLines) {
    typeover();
    t.ed.state.layout.lineLength = 20;
    loadLines(t, std::vector<std::string>(30, "x"));
    placeCursor(t, 23, 1);
    t.send("hello world abcdefgh");
    EXPECT_EQ(t.shownTopLine(), 11);
    EXPECT_EQ(t.console.cursorRow(), 13);
    EXPECT_EQ(t.console.cursorCol(), 9);
    EXPECT_EQ(t.ed.doc.line(22), "hello world");
    // Unlike a wrap higher up on the screen, this one has stored the carried word before the next
    // key.
    EXPECT_EQ(t.ed.doc.line(23), "abcdefgh");
    EXPECT_EQ(t.ed.doc.line(24), "x");
    EXPECT_EQ(t.ed.doc.lastLine(), 31);
    EXPECT_EQ(cells(t, 13, 1, 9), "abcdefgh ");
    EXPECT_EQ(cells(t, 12, 1, 11), "hello world");
    t.send("ij");
    EXPECT_EQ(cells(t, 13, 1, 11), "abcdefghij ");
}

// Backspace

TEST_F(Editing, BackspaceInsideTheRowPullsTheRestLeft) {
    loadLines(t, {"abcdef"});
    placeCursor(t, 2, 4);
    t.send("<BS>");
    EXPECT_EQ(cells(t, 2, 1, 7), "abdef  ");
    EXPECT_EQ(t.console.cursorCol(), 3);
    EXPECT_TRUE(t.ed.typedRow.typed());
    EXPECT_EQ(t.ed.doc.line(1), "abcdef");
}

TEST_F(Editing, BackspaceAtTheMarginJoinsWithTheLineAbove) {
    struct Case {
        std::vector<std::string> lines;
        int row;  // the cursor row, at column 1
        int lineLength;
        std::vector<std::string> result;
        int endRow, endCol;
    };
    const Case cases[] = {
        {{"one", "two"}, 2, 79, {"one", "two"}, 2, 1},                           // line 1: nothing
        {{"1", "2", "3", "four", ""}, 6, 79, {"1", "2", "3", "four"}, 5, 5},     // an empty line goes
        {{"1", "2", "3", "ab", "cd"}, 6, 79, {"1", "2", "3", "abcd"}, 5, 3},     // both fit
        {{"aaaa bbbb", "cccc dddd eeee"}, 3, 20, {"aaaa bbbbcccc dddd ", "eeee"}, 2, 10},  // what fits
        {{"aaaa bbbb", "ccccccccccccc"}, 3, 20, {"aaaa bbbb", "ccccccccccccc"}, 2, 10},    // no blank
        {{"one"}, 6, 79, {"one", "", "", ""}, 5, 1},                                 // below the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines.back() << " on row " << c.row);
        t.ed.state.layout.lineLength = c.lineLength;
        loadLines(t, c.lines);
        placeCursor(t, c.row, 1);
        t.send("<BS>");
        EXPECT_EQ(documentLines(t.ed.doc), c.result);
        EXPECT_EQ(t.console.cursorRow(), c.endRow);
        EXPECT_EQ(t.console.cursorCol(), c.endCol);
        EXPECT_EQ(t.shownTopLine(), 0);
        EXPECT_FALSE(t.ed.typedRow.typed());
    }
}

// The X replaces the c on the screen only, so a join that read the stored line would give "abcd"
// and lose it.
TEST_F(Editing, BackspaceJoinKeepsWhatWasTypedOnTheRow) {
    typeover();
    loadLines(t, {"ab", "cd"});
    placeCursor(t, 3, 1);
    t.send("X<Left><BS>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"abXd"}));
}

TEST_F(Editing, BackspaceOnTheTopRowScrollsUp) {
    loadLines(t, {"1", "2", "3", "4", "5", "6"});
    t.ed.state.window.setTopLine(Line(3));
    redrawWindow(t.ed);
    placeCursor(t, 2, 1);  // line 4
    t.send("<BS>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"1", "2", "34", "5", "6"}));
    EXPECT_EQ(t.shownTopLine(), 2);
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_EQ(t.console.cursorCol(), 2);
}

// The upper line fills all 79 columns, so there is no column behind its text within the line
// length. The cursor goes to the margin instead, and the blank after "aaaa" must not become a
// break.
TEST_F(Editing, BackspaceOnAnEmptyLineBelowAFullLineDoesNotWrapIt) {
    std::string full = "aaaa " + std::string(74, 'b');
    loadLines(t, {full, ""});
    placeCursor(t, 3, 1);
    t.send("<BS>");
    EXPECT_EQ(documentLines(t.ed.doc), std::vector<std::string>{full});
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_EQ(t.console.cursorCol(), 1);
}

// The upper line has 74 characters and the 85 of the lower one contain no blank, so nothing can
// move up. Moving the cursor through the long line must not store a shortened copy of it either.
TEST_F(Editing, BackspaceAtTheMarginOfALongLineKeepsItWhole) {
    std::string longLine = std::string(85, 'z');
    loadLines(t, {"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo", longLine});
    placeCursor(t, 3, 1);
    t.send("<BS><Down>");
    EXPECT_EQ(t.ed.doc.line(2), longLine);
}

// Del

TEST_F(Editing, DelPullsTheRestOfTheRowLeft) {
    loadLines(t, {"abcdef"});
    placeCursor(t, 2, 3);
    t.send("<Del>");
    EXPECT_EQ(cells(t, 2, 1, 7), "abdef  ");
    EXPECT_EQ(t.console.cursorCol(), 3);
    EXPECT_TRUE(t.ed.typedRow.typed());
    t.send("<Down>");
    EXPECT_EQ(t.ed.doc.line(1), "abdef");
}

// Here the document changes at once, without the cursor leaving the row, unlike Del inside the
// text.
TEST_F(Editing, DelOnTheLastCharacterCutsTheLineThere) {
    loadLines(t, {"abcdef", "x"});
    placeCursor(t, 2, 6);
    t.send("<Del>");
    EXPECT_EQ(t.ed.doc.line(1), "abcde");
    EXPECT_EQ(t.ed.doc.lastLine(), 2);
}

TEST_F(Editing, DelOnTheOnlyCharacterOfALineRemovesIt) {
    loadLines(t, {"one", "x", "three"});
    placeCursor(t, 3, 1);
    t.send("<Del>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"one", "three"}));
    t.send("<Down>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"one", "three"}));
    loadLines(t, {"one", "x"});
    placeCursor(t, 3, 1);
    t.send("<Del><Down>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"one"})) << "the removed last line stays away";
}

// No blank is put between the joined texts. The cursor ends where the old text ended, even if it
// stood further right: from column 5 behind "ab" it comes back to column 3.
TEST_F(Editing, DelAfterTheTextJoinsTheNextLine) {
    struct Case {
        std::vector<std::string> lines;
        int row, col;
        const char* typed;
        std::vector<std::string> result;
        int endCol;
    };
    const Case cases[] = {
        {{"ab", "cd", "ef"}, 2, 3, "", {"abcd", "ef"}, 3},
        {{"ab", "cd"}, 2, 3, "XY", {"abXYcd"}, 5},        // typed characters stay
        {{"ab", "", "ef"}, 2, 5, "", {"ab", "ef"}, 3},    // an empty next line goes
        {{"ab"}, 2, 3, "", {"ab"}, 3},                    // nothing below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines[0] << " typed " << c.typed);
        typeover();
        loadLines(t, c.lines);
        placeCursor(t, c.row, c.col);
        t.send(std::string(c.typed) + "<Del>");
        EXPECT_EQ(documentLines(t.ed.doc), c.result);
        EXPECT_EQ(t.console.cursorRow(), c.row);
        EXPECT_EQ(t.console.cursorCol(), c.endCol);
    }
}

TEST_F(Editing, DelAfterTheTextOnTheLastRowDoesNothing) {
    loadLines(t, std::vector<std::string>(30, "x"));
    placeCursor(t, 23, 5);
    t.send("<Del>");
    EXPECT_EQ(documentLines(t.ed.doc), std::vector<std::string>(30, "x"));
    EXPECT_EQ(t.console.cursorRow(), 23);
}

// Enter

TEST_F(Editing, EnterSplitsTheLineAtTheCursor) {
    loadLines(t, {"hello world", "next"});
    placeCursor(t, 2, 7);
    t.send("<Enter>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"hello ", "world" + blanks(68), "next"}));
    EXPECT_EQ(t.console.cursorRow(), 3);
    EXPECT_EQ(t.console.cursorCol(), 1);
    EXPECT_FALSE(t.ed.typedRow.typed());
    EXPECT_EQ(cells(t, 4, 1, 4), "next");
}

TEST_F(Editing, EnterTakesWhatWasTypedOnTheRow) {
    typeover();
    loadLines(t, {"abcd"});
    placeCursor(t, 2, 1);
    t.send("XY<Enter>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"XY", "cd" + blanks(75)}));
}

TEST_F(Editing, EnterBelowTheEndExtendsTheDocument) {
    loadLines(t, {"one"});
    placeCursor(t, 5, 1);
    t.send("<Enter>");
    EXPECT_EQ(t.ed.doc.lastLine(), 5);
    EXPECT_EQ(t.ed.doc.line(4), "");
    EXPECT_EQ(t.ed.doc.line(5), blanks(79));
    EXPECT_EQ(t.console.cursorRow(), 6);
}

TEST_F(Editing, EnterOnTheLastRowMovesTheWindowOneLine) {
    loadLines(t, std::vector<std::string>(30, "x"));
    placeCursor(t, 23, 2);
    t.send("<Enter>");
    EXPECT_EQ(t.shownTopLine(), 1);
    EXPECT_EQ(t.console.cursorRow(), 23);
    EXPECT_EQ(line(), 23);
    EXPECT_EQ(t.ed.doc.line(22), "x");
    EXPECT_EQ(t.ed.doc.line(23), blanks(78));
    EXPECT_EQ(t.ed.doc.lastLine(), 31);
}

// Case change

TEST_F(Editing, CtrlAAndCtrlZChangeTheCaseAndMoveRight) {
    struct Case {
        const char* key;
        char before, after;
    };
    const Case cases[] = {
        {"<^A>", 'q', 'Q'}, {"<^A>", 'Q', 'Q'}, {"<^A>", '7', '7'}, {"<^A>", '\x82', '\x82'},
        {"<^Z>", 'Q', 'q'}, {"<^Z>", 'q', 'q'}, {"<^Z>", '[', '['},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " on " << c.before);
        loadLines(t, {std::string("ab") + c.before + "d"});
        placeCursor(t, 2, 3);
        t.send(c.key);
        EXPECT_EQ(t.row(2)[2], c.after);
        EXPECT_EQ(t.console.cursorCol(), 4);
        EXPECT_TRUE(t.ed.typedRow.typed());
    }
    // From the last column of the line length, moving right leads to the margin of the next row.
    t.ed.state.layout.lineLength = 40;
    loadLines(t, {"", "x"});
    placeCursor(t, 2, 40);
    t.send("<^A>");
    EXPECT_EQ(t.console.cursorRow(), 3);
    EXPECT_EQ(t.console.cursorCol(), 1);
}

// The document's capacity

class FullDocument : public Editing {
protected:
    // Puts the last line on row 11, with empty rows below it. Row 5 is then line lines - 6, which
    // is 1494 for 1500 lines and 1493 for 1499.
    void fill(int lines) {
        loadLines(t, std::vector<std::string>(lines, "aaaa bbbb cccc"));
        t.ed.state.window.setTopLine(Line(lines - 10));
        redrawWindow(t.ed);
    }
};

// The refusal has to come before anything is split, so line, row and cursor are all compared with
// their state before the key.
TEST_F(FullDocument, EnterIsRefusedWhenTheDocumentIsFull) {
    fill(1500);
    placeCursor(t, 5, 6);
    auto rowBefore = t.row(5);
    t.send("<Enter>");
    EXPECT_EQ(t.console.bellCount(), 1);
    EXPECT_EQ(t.ed.doc.lastLine(), 1500);
    EXPECT_EQ(t.ed.doc.line(1494), "aaaa bbbb cccc");
    EXPECT_EQ(t.row(5), rowBefore);
    EXPECT_EQ(t.console.cursorRow(), 5);
}

TEST_F(FullDocument, EnterFillsTheLastFreeLine) {
    fill(1499);
    placeCursor(t, 5, 6);
    t.send("<Enter>");
    EXPECT_EQ(t.console.bellCount(), 0);
    EXPECT_EQ(t.ed.doc.lastLine(), 1500);
    EXPECT_EQ(t.ed.doc.line(1493), "aaaa ");
}

// The e lands in column 20 and would need a new line, so the bell rings and the cursor stays
// there. The f then overwrites the e and is refused in the same way, which gives two bells.
TEST_F(FullDocument, AWrapIsRefusedAndTheCursorStaysOnTheLastColumn) {
    typeover();
    fill(1500);
    t.ed.state.layout.lineLength = 20;
    placeCursor(t, 5, 15);
    t.send(" dddde");
    t.send("f");
    EXPECT_EQ(t.console.bellCount(), 2);
    EXPECT_EQ(cells(t, 5, 1, 21), "aaaa bbbb cccc ddddf ");
    EXPECT_EQ(t.console.cursorCol(), 20);
    EXPECT_EQ(t.ed.doc.lastLine(), 1500);
    EXPECT_EQ(t.ed.doc.line(1495), "aaaa bbbb cccc");
    EXPECT_EQ(t.ed.doc.line(1496), "aaaa bbbb cccc");
}

// The 14 characters and the X reach the line length of 15, so the insert would have to carry words
// to a new line. The X must not appear on the screen either.
TEST_F(FullDocument, AnOverflowingInsertIsRefused) {
    fill(1500);
    t.ed.state.layout.lineLength = 15;
    placeCursor(t, 5, 1);
    t.send("X");
    EXPECT_EQ(t.console.bellCount(), 1);
    EXPECT_EQ(cells(t, 5, 1, 15), "aaaa bbbb cccc ");
    EXPECT_EQ(t.ed.doc.line(1494), "aaaa bbbb cccc");
    EXPECT_EQ(t.ed.doc.lastLine(), 1500);
    EXPECT_EQ(t.console.cursorCol(), 1);
}

TEST_F(FullDocument, DelAfterTheTextOfLine1500DoesNothing) {
    fill(1500);
    placeCursor(t, 11, 20);  // line 1500
    t.send("<Del>");
    EXPECT_EQ(t.ed.doc.lastLine(), 1500);
    EXPECT_EQ(t.ed.doc.line(1500), "aaaa bbbb cccc");
    EXPECT_EQ(t.console.cursorRow(), 11);
}

// The text memory

// A key that would need more text memory than is free is refused before it
// changes the document; what was typed before it is kept.
TEST_F(Editing, TypingPastTheTextMemoryIsRefusedAndKeepsWhatFitted) {
    for (bool insert : {true, false}) {
        SCOPED_TRACE(insert ? "insert" : "typeover");
        t.ed.state.insertMode = insert;
        const std::vector<std::string> lines = nearlyFullText({"x"}, 5);
        loadLines(t, lines);
        placeCursor(t, 2, 2);
        t.send("abcdefgh");
        EXPECT_EQ(t.row(18).substr(0, 9), "Error  14");
        std::vector<std::string> after = documentLines(t.ed.doc);
        ASSERT_EQ(after.size(), lines.size());
        // The exact number of characters that fit isn't fixed. The stored line may be any
        // beginning of "xabcdefgh" with at least five characters; after that check it is set back
        // to "x", so one comparison covers the rest of the document.
        EXPECT_GE(after[0].size(), 5u);
        EXPECT_EQ(after[0], std::string("xabcdefgh").substr(0, after[0].size()));
        after[0] = "x";
        EXPECT_EQ(after, lines);
    }
}

// A split stores the new line padded with blanks, so it can need far more memory than the two
// characters behind the cursor suggest.
TEST_F(Editing, EnterPastTheTextMemoryIsRefused) {
    const std::vector<std::string> lines = nearlyFullText({"abc"}, 10);
    loadLines(t, lines);
    placeCursor(t, 2, 2);
    t.send("<Enter>");
    EXPECT_EQ(t.row(18).substr(0, 9), "Error  14");
    EXPECT_EQ(documentLines(t.ed.doc), lines);
}

}  // namespace
}  // namespace okupad::test

namespace okupad::test {
namespace {

// Random editing near the capacity: whatever the keys, the document never
// passes 1500 lines and no command fails.
TEST(EditingProperty, RandomEditingKeysNearTheCapacityKeepTheDocumentWithinItsLines) {
    // The mix moves the cursor, opens and removes lines and switches the mode, so that edits meet
    // the limit from many different states.
    const std::vector<std::string> commands = {
        "<Enter>", "<BS>", "<Del>", "<^W>", "<^Y>", "<^D>", "<F9>", "<F10>", "<^C>", "<Ins>",
        "<^A>", "<^Z>", "<Up>", "<Down>", "<Left>", "<Right>", "<PgDn>", "<PgUp>", "<F4>",
        "<Home>", "<End>", "<Tab>",
    };
    const std::vector<std::string> answers = {"1", "3", "2.5", "40", " 7x", "x3", "-4", "0", "150"};
    const std::string typed = "abcdefghij  klmnop  qrstuvw xyz ";
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // mt19937 gives the same numbers for a seed on every platform, and the plain remainder
        // keeps it so. A failing seed and key number can therefore be run again.
        std::mt19937 random(seed);
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        TestEditor t{FileStore::memory};
        t.start();
        EditorState& s = t.ed.state;
        // Loaded lines have up to 43 characters, so with a length of 30 the second seed also edits
        // lines that are longer than the line length.
        s.layout.lineLength = seed == 2 ? 30 : 79;
        s.layout.tabStops = {10, 25, 70};
        std::vector<std::string> lines;
        // 1485 lines leave room for only 15 more, so a run can soon reach the limit.
        for (int n = 0; n < 1485; ++n) lines.push_back(std::string(pick(40), 'w') + " end");
        loadLines(t, lines);
        s.window.setTopLine(Line(1470));
        redrawWindow(t.ed);
        placeCursor(t, 10, 1);
        for (int k = 0; k < 3000; ++k) {
            std::string key;
            std::size_t kind = pick(10);
            // Half of the keys are typed characters. One in ten draws has kind 5, and a quarter of
            // those answer the F2 prompt, partly with input that isn't a whole number; everything
            // else picks a command.
            if (kind < 5) {
                key = std::string(1, typed[pick(typed.size())]);
                if (key == "<") key = "<lt>";
            } else if (kind < 6 && pick(4) == 0) {
                key = "<F2>" + answers[pick(answers.size())] + "<Enter>";
            } else {
                key = commands[pick(commands.size())];
            }
            t.send(key);
            ASSERT_NE(cells(t, 15, 30, 37), "Error...") << "key " << k << " " << key << ": " << t.row(18);
            ASSERT_GE(t.ed.doc.lastLine(), 0);
            ASSERT_LE(t.ed.doc.lastLine(), Document::maxLines);
            ASSERT_LE(s.copyBuffer.size(), 100u);
            ASSERT_GE(s.window.cursorRow(), 2);
            ASSERT_LE(s.window.cursorRow(), 23);
            ASSERT_LE(s.window.cursorLine(), Document::maxLines) << "key " << k << " " << key;
            // Text left behind in a removed line would come back as soon as the document grew over
            // it again, so the lines past the end must read as empty after each key.
            for (int n = t.ed.doc.lastLine() + 1; n <= Document::maxLines; ++n)
                ASSERT_EQ(t.ed.doc.line(n), "") << "line " << n << " after key " << k << " " << key;
        }
        // Without a bell the run might never have met a refusal, and the limits checked above
        // would prove little.
        EXPECT_GT(t.console.bellCount(), 0) << "the run should reach the capacity";
    }
}

}  // namespace
}  // namespace okupad::test
