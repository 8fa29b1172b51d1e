/*
 * Drives the CTRL-R replace command through scripted keys and checks the stored lines, the screen
 * and the questions it asks. Typically a test starts an editor, loads its lines with showDocument,
 * then sends a script with the command, the OLD/NEW answer and the replies. When the keys run out
 * the editor stops where it was waiting, so a script that ends early leaves an open question to
 * look at. The text window is rows 2 to 23, and with top line T row r shows line T + r - 1. Row 25
 * carries the questions and messages.
 */
#include <gtest/gtest.h>

#include "app/main_loop.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "app/startup.hpp"
#include "support/harness.hpp"
#include "support/text_setup.hpp"

namespace okupad::test {
namespace {

// The question is 60 characters long, so a test that compares the whole row adds 20 blanks.
constexpr const char* question = "(R)eplace (S)kip (E)nd (N)o more prompting (P)age & continue";

// A row read from the screen has 80 characters, so a message needs its trailing blanks before the
// two can be equal. A text longer than 80 would be cut here.
std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

void showDocument(TestEditor& t, const std::vector<std::string>& lines, int topLine = 0) {
    for (std::size_t i = 0; i < lines.size(); ++i) t.ed.doc.setLine(static_cast<int>(i) + 1, lines[i]);
    t.ed.doc.setLastLine(static_cast<int>(lines.size()));
    t.ed.state.window.setTopLine(Line(topLine));
    redrawWindow(t.ed);
}

std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

struct AnswerCase {
    const char* answers;
    const char* after;
};

// gtest finds PrintTo through the namespace of the type, so it must stay beside AnswerCase.
// Without it gtest would print the bytes of the two pointers, which can differ between builds.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.answers; }

class ReplaceAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ReplaceAnswers, ActOnEachOccurrenceInTurn) {
    TestEditor t{FileStore::memory};
    t.start();
    showDocument(t, {"cat cat cat", "no match"});
    t.send(std::string("<^R>cat/dog<Enter>") + GetParam().answers);
    EXPECT_EQ(t.ed.doc.line(1), GetParam().after);
    EXPECT_EQ(t.ed.doc.line(2), "no match");
    EXPECT_EQ(t.row(25).substr(0, 15), "Esc-End F1-Help") << "the command has ended";
    EXPECT_EQ(t.keys.pending(), 0u);
}

// R and S count in either case: rsr replaces the first and third and keeps the second. N replaces
// the occurrence in question and those after it, while E leaves it and ends. SP skips one and
// gives up the rest of the page, here the rest of the text. In the last case x, Enter, Esc, Down,
// y and F1 are no answers, so the question stays open until each R.
INSTANTIATE_TEST_SUITE_P(Answers, ReplaceAnswers,
                         ::testing::Values(AnswerCase{"RRR", "dog dog dog"}, AnswerCase{"rsr", "dog cat dog"},
                                           AnswerCase{"SSS", "cat cat cat"}, AnswerCase{"RE", "dog cat cat"},
                                           AnswerCase{"SP", "cat cat cat"}, AnswerCase{"N", "dog dog dog"},
                                           AnswerCase{"x<Enter><Esc><Down>yR<F1>RR", "dog dog dog"}));

TEST(Replace, ShowsEachOccurrenceHighlightedAndAsks) {
    TestEditor t{FileStore::memory};
    t.start();
    showDocument(t, {"one", "a cat here"});
    // No reply follows, so the script runs out at the question while the highlight is still on the
    // screen.
    t.send("<^R>cat/dog<Enter>");
    EXPECT_EQ(t.row(3).substr(0, 11), "a cat here ");
    EXPECT_EQ(t.cell(3, 2).bg, 0);
    // cat starts after "a " and fills columns 3 to 5; the cells on either side show that the
    // highlight is no wider than the old text.
    for (int col = 3; col <= 5; ++col) EXPECT_EQ(t.cell(3, col).bg, 7);
    EXPECT_EQ(t.cell(3, 6).bg, 0);
    EXPECT_EQ(t.row(25), std::string(question) + std::string(20, ' '));
}

TEST(Replace, EndRedrawsTheRowWithoutTheHighlightAndLeavesTheWindow) {
    TestEditor t{FileStore::memory};
    t.start();
    showDocument(t, {"a cat here"});
    // Column 6 is away from the match at column 3, so the cursor checks below show that asking
    // about a match does not move the cursor for good.
    t.ed.state.window.setCursorCol(Col(6));
    t.send("<^R>cat/dog<Enter>E");
    EXPECT_EQ(t.cell(2, 3).bg, 0);
    EXPECT_EQ(t.ed.doc.line(1), "a cat here");
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_EQ(t.console.cursorCol(), 6);
}

// After a skip the scan passes the match and one more character. In catcat the match ends at
// column 3 and the scan goes on at column 5, so the cat at columns 4 to 6 is not offered. In "cat
// cat cat" the passed character is the blank, and the second cat is still found.
TEST(Replace, SkipPassesOverAnAdjacentOccurrence) {
    TestEditor t{FileStore::memory};
    t.start();
    showDocument(t, {"catcat x", "cat"});
    t.send("<^R>cat/dog<Enter>S");
    EXPECT_EQ(t.row(25), std::string(question) + std::string(20, ' ')) << "asked next on line 2";
    EXPECT_EQ(t.cell(3, 1).bg, 7);
    EXPECT_EQ(t.cell(2, 4).bg, 0);
}

TEST(Replace, CaseCounts) {
    TestEditor t{FileStore::memory};
    t.start();
    showDocument(t, {"Cat CAT cat"});
    t.send("<^R>cat/dog<Enter>N");
    EXPECT_EQ(t.ed.doc.line(1), "Cat CAT dog");
}

struct SplitCase {
    const char* answer;
    const char* after;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.answer; }

class ReplaceAnswerText : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ReplaceAnswerText, SplitsTheAnswerAtTheFirstSlash) {
    TestEditor t{FileStore::memory};
    t.start();
    showDocument(t, {"a cat here and a cat there"});
    t.send(std::string("<^R>") + GetParam().answer + "<Enter>N");
    EXPECT_EQ(t.ed.doc.line(1), GetParam().after);
    // The new line can be shorter than the old one, so the comparison includes the blanks behind
    // it: nothing of the old text may be left on the row.
    EXPECT_EQ(t.row(2).substr(0, 30), (GetParam().after + std::string(30, ' ')).substr(0, 30));
}

// "cat/" has an empty new text, so cat is deleted and the blanks around it stay. In "cat/d/g" the
// new text is d/g. In " a/A" the leading blank belongs to the old text, so the a in column 1 does
// not match. "cat/cats" has the old text inside the new one and still gains one s per occurrence,
// because inserted text that stays on its line is not scanned again.
INSTANTIATE_TEST_SUITE_P(Answers, ReplaceAnswerText,
                         ::testing::Values(SplitCase{"cat/", "a  here and a  there"},
                                           SplitCase{"cat/d/g", "a d/g here and a d/g there"},
                                           SplitCase{" a/A", "a cat hereAndA cat there"},
                                           SplitCase{"cat/cats", "a cats here and a cats there"}));

TEST(Replace, AnAnswerWithoutOldTextIsRefusedAndAskedAgain) {
    for (std::string answer : {"catdog", "/dog", "/"}) {
        TestEditor t{FileStore::memory};
        std::vector<std::string> rowsAtTune;
        // Row 25 is copied while the tune plays, because by the end of the script the same row
        // already holds the new prompt.
        t.sound.onPlay = [&] { rowsAtTune.push_back(t.row(25)); };
        t.start("<^R>" + answer + "<Enter>");
        // Ends the test before rowsAtTune[0] is read if no tune was played.
        ASSERT_EQ(t.sound.tunes, std::vector<std::string>{"a2p2p2p2"}) << answer;
        std::string shown = "Enter OLD/NEW :" + answer + "Incorrect specification";
        EXPECT_EQ(rowsAtTune[0], shown + std::string(80 - shown.size(), ' '));
        EXPECT_EQ(t.row(25), "Enter OLD/NEW :" + std::string(65, ' ')) << "asked again";
    }
}

TEST(Replace, AnEmptyAnswerOrEscReplacesNothing) {
    // Enter with nothing typed gives the command up silently, unlike a lone slash, which is
    // refused with a tune.
    for (const char* keys : {"<^R><Enter>", "<^R>cat<Esc>"}) {
        TestEditor t{FileStore::memory};
        t.start();
        showDocument(t, {"cat"});
        t.send(keys);
        EXPECT_EQ(t.ed.doc.line(1), "cat");
        EXPECT_EQ(t.row(25).substr(0, 15), "Esc-End F1-Help");
        EXPECT_TRUE(t.sound.tunes.empty());
    }
}

TEST(Replace, ReachingTheLineLengthSplitsAtTheLastBlank) {
    TestEditor t{FileStore::memory};
    t.start();
    t.ed.state.layout.lineLength = 20;
    t.ed.state.window.setCursorCol(Col(3));
    showDocument(t, {"aaaa bbbb cccc dd x", "aaaa bbbb cccc dd y", "last"});
    // The first line goes from 19 to 20 characters, which reaches the length and splits it. The
    // blank at the split stays on the upper line, which keeps 18 characters, and only yz moves
    // down.
    t.send("<^R>x/yz<Enter>R");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"aaaa bbbb cccc dd ", "yz", "aaaa bbbb cccc dd y", "last"}));
    // The split pushes the lines below it one row down, so each row is compared at its new place.
    for (int r = 2; r <= 5; ++r) EXPECT_EQ(t.row(r), (documentLines(t.ed.doc)[r - 2] + std::string(80, ' ')).substr(0, 80));
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_EQ(t.console.cursorCol(), 3);

    TestEditor shorter{FileStore::memory};
    shorter.start();
    shorter.ed.state.layout.lineLength = 20;
    showDocument(shorter, {"aaaa bbbb cccc d x"});
    shorter.send("<^R>x/yz<Enter>R");
    EXPECT_EQ(documentLines(shorter.ed.doc), std::vector<std::string>{"aaaa bbbb cccc d yz"}) << "19 columns do not split";
}

TEST(Replace, ALineWithoutBlanksIsSplitHardAndTheMovedTextIsScannedAgain) {
    TestEditor t{FileStore::memory};
    t.start();
    t.ed.state.layout.lineLength = 20;
    // X to XY makes 25 characters with no blank to split at, so the line is cut after 20 and uvwXY
    // moves down. The moved line is scanned from its start, its X is found a second time, and
    // uvwXYY is the result. The scan then goes on behind the inserted text, so it ends.
    showDocument(t, {"abcdefghijklmnopqrstuvwX", "end"});
    t.send("<^R>X/XY<Enter>N");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"abcdefghijklmnopqrst", "uvwXYY", "end"}));
}

TEST(Replace, PagesThroughTheDocumentAskingBetweenPages) {
    std::vector<std::string> lines = numberedLines(50);
    lines[2] = "cat 3";
    lines[29] = "cat 30";
    TestEditor t{FileStore::memory};
    t.start();
    showDocument(t, lines);
    t.send("<^R>cat/dog<Enter>R");
    EXPECT_EQ(t.row(25), "CONTINUE SAME REPLACE (Y/N)" + std::string(53, ' '));
    TestEditor u{FileStore::memory};
    u.start();
    showDocument(u, lines);
    u.send("<^R>cat/dog<Enter>RYRY");
    EXPECT_EQ(u.ed.doc.line(3), "dog 3");
    EXPECT_EQ(u.ed.doc.line(30), "dog 30");
    EXPECT_EQ(u.shownTopLine(), 44);
    EXPECT_EQ(u.console.cursorRow(), 2);
    EXPECT_EQ(u.row(2).substr(0, 8), "line 45 ");
    EXPECT_EQ(u.row(25).substr(0, 15), "Esc-End F1-Help");
    EXPECT_EQ(u.keys.pending(), 0u);
}

TEST(Replace, NoToContinueEndsOnThatPage) {
    std::vector<std::string> lines = numberedLines(50);
    lines[29] = "cat 30";
    TestEditor t{FileStore::memory};
    t.start();
    showDocument(t, lines);
    // The first page has no occurrence, so this N answers the question between pages and not the
    // one about an occurrence, where it would replace.
    t.send("<^R>cat/dog<Enter>N");
    EXPECT_EQ(t.ed.doc.line(30), "cat 30");
    EXPECT_EQ(t.shownTopLine(), 0);
}

TEST(Replace, AfterNoMorePromptingRunsToTheEndWithoutQuestions) {
    std::vector<std::string> lines = numberedLines(70);
    for (int n : {3, 25, 26, 69}) lines[n - 1] = "cat cat";
    TestEditor t{FileStore::memory};
    t.start();
    showDocument(t, lines);
    t.send("<^R>cat/dog<Enter>N");
    for (int n : {3, 25, 26, 69}) EXPECT_EQ(t.ed.doc.line(n), "dog dog");
    EXPECT_EQ(t.shownTopLine(), 66);
    EXPECT_EQ(t.keys.pending(), 0u);
}

TEST(Replace, PageSkipsTheRestOfThePage) {
    std::vector<std::string> lines = numberedLines(30);
    lines[1] = "cat";
    lines[2] = "cat";
    lines[24] = "cat";
    TestEditor t{FileStore::memory};
    t.start();
    showDocument(t, lines);
    t.send("<^R>cat/dog<Enter>PR");
    EXPECT_EQ(t.ed.doc.line(2), "cat");
    EXPECT_EQ(t.ed.doc.line(3), "cat");
    EXPECT_EQ(t.ed.doc.line(25), "dog");
    EXPECT_EQ(t.shownTopLine(), 22);
}

TEST(Replace, LinesAboveTheWindowAreNeverChanged) {
    std::vector<std::string> lines = numberedLines(30);
    lines[2] = "cat";
    lines[15] = "cat";
    TestEditor t{FileStore::memory};
    t.start();
    showDocument(t, lines, 10);
    t.send("<^R>cat/dog<Enter>N");
    EXPECT_EQ(t.ed.doc.line(3), "cat");
    EXPECT_EQ(t.ed.doc.line(16), "dog");
}

TEST(Replace, ASplitThatWouldPassTheCapacityEndsTheCommand) {
    std::vector<std::string> lines(Document::maxLines, "x");
    lines[0] = "aaaa bbbb cat";
    lines[1] = "cat";
    TestEditor t{FileStore::memory};
    t.start();
    t.ed.state.layout.lineLength = 20;
    showDocument(t, lines);
    t.send("<^R>cat/cccc dddd ee<Enter>N");
    EXPECT_EQ(t.console.bellCount(), 1);
    EXPECT_EQ(documentLines(t.ed.doc), lines);
    EXPECT_EQ(t.cell(2, 11).bg, 0) << "shown without the highlight";
    EXPECT_EQ(t.row(25), padded("Replaced 0, then stopped: the document holds 1500 lines"));
}

// A replace that stops before the end of the text, at the line limit or at
// the text memory, says how many it replaced and why; what it replaced stays.
TEST(Replace, StoppingEarlySaysHowManyAndWhy) {
    {
        std::vector<std::string> lines(Document::maxLines - 1, "x");
        for (int n = 0; n < 4; ++n) lines[static_cast<std::size_t>(n)] = "cat";
        lines[4] = "aaaa bbbb cat";
        lines[5] = "aaaa bbbb cat";
        TestEditor t{FileStore::memory};
        t.start();
        t.ed.state.layout.lineLength = 20;
        showDocument(t, lines);
        t.send("<^R>cat/cccc dddd ee<Enter>N");
        EXPECT_EQ(t.ed.doc.lastLine(), Document::maxLines);
        EXPECT_EQ(t.ed.doc.line(1), "cccc dddd ee");
        EXPECT_EQ(t.ed.doc.line(7), "aaaa bbbb cat");
        EXPECT_EQ(t.row(25), padded("Replaced 5, then stopped: the document holds 1500 lines"));
    }
    // Long loaded lines leave 200 bytes of the text memory free; each
    // replacement takes one more byte.
    const std::string longLine = "cat" + std::string(197, 'x');
    std::vector<std::string> lines(739, longLine);
    TestEditor t{FileStore::memory};
    t.start();
    showDocument(t, lines);
    // The figures below hold only from this starting point, so a different count of free bytes
    // stops the test here.
    ASSERT_EQ(t.ed.doc.freeMemory(), 200u);
    t.send("<^R>cat/dog!<Enter>N");
    EXPECT_EQ(t.row(25), padded("Replaced 200, then stopped: the text memory is full"));
    // The document grows by as many lines as were replaced, 739 + 200, so the old last line, which
    // the command did not reach, is now number 939.
    EXPECT_EQ(t.ed.doc.lastLine(), 939);
    EXPECT_EQ(t.ed.doc.line(939), longLine);
    EXPECT_EQ(t.ed.doc.freeMemory(), 0u);
}

}  // namespace
}  // namespace okupad::test
