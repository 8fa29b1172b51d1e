/*
 * Drives the CTRL-S search through scripted keys and checks where the match lands, what is
 * highlighted and what row 25 says. A match sets the top line by a rule of elevens, and the cursor
 * normally goes to the match column plus the number of characters typed. Y then goes on from the
 * next line and N ends the command, while a search that finds nothing plays a tune and moves the
 * window towards the end of the document. The string is kept in lastSearch, which an empty answer
 * uses again.
 */
#include <gtest/gtest.h>

#include "app/main_loop.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "app/startup.hpp"
#include "support/harness.hpp"
#include "support/long_line.hpp"

namespace okupad::test {
namespace {

// Lines "line 1", "line 2", ... with `extra` in place of the chosen lines.
void showNumberedDocument(TestEditor& t, int count, const std::vector<std::pair<int, std::string>>& extra = {}) {
    // The extra lines overwrite numbered ones and do not add to count. The window keeps its top
    // line and cursor, so a test that needs others sets them itself.
    for (int i = 1; i <= count; ++i) t.ed.doc.setLine(i, "line " + std::to_string(i));
    for (const auto& [n, text] : extra) t.ed.doc.setLine(n, text);
    t.ed.doc.setLastLine(count);
    redrawWindow(t.ed);
}

// In each case row is line - topLine + 1, because row 2 shows the line after topLine.
struct MatchCase {
    int line;
    int topLine;
    int row;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << "line" << c.line << ",top" << c.topLine; }

class SearchMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(SearchMatch, ShowsTheMatchLineOnTheRowThatTheElevensRuleGives) {
    const MatchCase& c = GetParam();
    TestEditor t{FileStore::memory};
    t.start();
    showNumberedDocument(t, 40, {{c.line, "find the needle here"}});
    t.send("<^S>needle<Enter>");  // the script ends at the question
    EditorState& s = t.ed.state;
    EXPECT_EQ(s.window.topLine(), c.topLine);
    EXPECT_EQ(s.window.cursorRow(), c.row);
    // needle starts at column 10, behind the nine characters of "find the ", and six characters
    // were typed.
    EXPECT_EQ(s.window.cursorCol(), 10 + 6) << "after the typed text";
    EXPECT_EQ(t.row(c.row).substr(0, 20), "find the needle here");
    for (int col = 10; col < 16; ++col) {
        EXPECT_EQ(t.cell(c.row, col).fg, 0);
        EXPECT_EQ(t.cell(c.row, col).bg, 7);
    }
    EXPECT_EQ(t.cell(c.row, 9).bg, 0);
    EXPECT_EQ(t.cell(c.row, 16).bg, 0);
    std::string label = "Line  " + std::to_string(c.line) + " ";
    // The string counts from 0 and the cells from 1, so index 14 is column 15, the cell checked
    // next.
    EXPECT_EQ(t.row(1).substr(14, label.size()), label);
    EXPECT_EQ(t.cell(1, 15).bg, 7);
    // On row 2 the match itself is the first line shown, so there is no numbered line above it to
    // compare.
    if (c.row > 2) {
        std::string first = "line " + std::to_string(c.topLine + 1) + " ";
        EXPECT_EQ(t.row(2).substr(0, first.size()), first);
    }
    EXPECT_EQ(t.row(25), "Continue (Y/N)" + std::string(66, ' '));
    EXPECT_EQ(t.row(24), std::string(80, ' ')) << "the whole screen was cleared";
}

INSTANTIATE_TEST_SUITE_P(Lines, SearchMatch,
                         ::testing::Values(MatchCase{5, 0, 6}, MatchCase{11, 10, 2}, MatchCase{12, 11, 2},
                                           MatchCase{25, 22, 4}, MatchCase{22, 21, 2}, MatchCase{32, 22, 11}));

TEST(Search, AnsweringNKeepsTheSearchDrawingAndRestoresTheStatus) {
    TestEditor t{FileStore::memory};
    t.start();
    showNumberedDocument(t, 40, {{12, "needle"}});
    t.send("<^S>needle<Enter>n");
    EditorState& s = t.ed.state;
    EXPECT_EQ(s.window.cursorRow(), 2);
    EXPECT_EQ(s.window.cursorCol(), 7);
    EXPECT_EQ(t.cell(2, 1).bg, 7) << "the match stays highlighted";
    EXPECT_EQ(t.row(25).substr(0, 15), "Esc-End F1-Help");
    EXPECT_EQ(t.row(1).substr(0, 10), "Insert    ");
    EXPECT_EQ(t.row(23).substr(0, 8), "line 33 ");
    EXPECT_TRUE(t.sound.tunes.empty());
}

TEST(Search, DrawsNoEndMarkerAndStopsAtTheLastLine) {
    TestEditor t{FileStore::memory};
    t.start();
    showNumberedDocument(t, 14, {{13, "needle"}});
    t.send("<^S>needle<Enter>");
    EXPECT_EQ(t.ed.state.window.topLine(), 11);
    EXPECT_EQ(t.row(4).substr(0, 8), "line 14 ");
    // Index 79 is column 80, where the screen after a failed search has the end marker; the
    // drawing of a match leaves it blank.
    EXPECT_EQ(t.row(4)[79], ' ');
    EXPECT_EQ(t.row(5), std::string(80, ' '));
}

TEST(Search, YesGoesOnBelowTheMatchLineUntilNoMatch) {
    TestEditor t{FileStore::memory};
    t.start();
    showNumberedDocument(t, 50, {{3, "needle needle"}, {40, "a needle"}});
    t.send("<^S>needle<Enter>y");
    EditorState& s = t.ed.state;
    EXPECT_EQ(s.window.topLine(), 33);
    EXPECT_EQ(s.window.cursorRow(), 8);
    EXPECT_EQ(s.window.cursorCol(), 9);
    EXPECT_EQ(t.row(1).substr(14, 9), "Line  40 ");
    t.send("<^S><Enter>Y");
    EXPECT_EQ(t.sound.tunes, std::vector<std::string>{"p2p2"});
    // The 50 lines less the 22 of the window make 28.
    EXPECT_EQ(s.window.topLine(), 28) << "the end of the document is shown";
    EXPECT_EQ(s.window.cursorRow(), 8);
    EXPECT_EQ(t.row(2).substr(0, 8), "line 29 ");
}

TEST(Search, NoMatchInAShortDocumentLeavesLineOneAboveTheWindow) {
    TestEditor t{FileStore::memory};
    t.start();
    showNumberedDocument(t, 10);
    t.ed.state.window.setCursorCol(Col(3));
    t.send("<^S>absent<Enter>");
    EditorState& s = t.ed.state;
    // Ten lines would fit in the window whole, but a failed search leaves the top line at 1 and
    // not 0. Line n therefore stands on row n, and the end marker on row 10.
    EXPECT_EQ(s.window.topLine(), 1);
    EXPECT_EQ(t.row(2).substr(0, 7), "line 2 ");
    EXPECT_EQ(t.row(10)[79], static_cast<char>(endMarkerChar));
    EXPECT_EQ(s.window.cursorRow(), 2);
    EXPECT_EQ(s.window.cursorCol(), 3);
    EXPECT_EQ(t.sound.tunes, std::vector<std::string>{"p2p2"});
    // The string is remembered although it was not found.
    EXPECT_EQ(s.lastSearch, "absent");
}

TEST(Search, NoMatchIsAnnouncedOnRow25) {
    TestEditor t{FileStore::memory};
    std::vector<std::string> rowsAtTune;
    // The row is copied at the tune itself, because the editor runs on to its next wait for a key
    // before the checks begin.
    t.sound.onPlay = [&] { rowsAtTune.push_back(t.row(25)); };
    t.start("<^S>absent<Enter>");
    ASSERT_EQ(t.sound.tunes, std::vector<std::string>{"p2p2"});
    EXPECT_EQ(rowsAtTune[0], std::string(30, ' ') + "NO MATCH" + std::string(42, ' '));
}

TEST(Search, AnEmptyAnswerSearchesForThePreviousString) {
    TestEditor t{FileStore::memory};
    t.start();
    showNumberedDocument(t, 20, {{4, "xx needle"}});
    // The script stops inside the second prompt, which now names the previous string; its 29
    // characters put the cursor at column 30.
    t.send("<^S>needle<Enter>N<^S>");
    EXPECT_EQ(t.row(25), "Enter search string (needle):" + std::string(51, ' '));
    EXPECT_EQ(t.console.cursorCol(), 30);
    TestEditor u{FileStore::memory};
    u.start();
    showNumberedDocument(u, 20, {{4, "xx needle"}});
    u.send("<^S>needle<Enter>N<^S><Enter>");
    EXPECT_EQ(u.ed.state.window.cursorRow(), 5) << "found again from column 1 of the cursor line";
    EXPECT_EQ(u.ed.state.window.cursorCol(), 4) << "nothing typed, so the cursor is on the match";
    EXPECT_EQ(u.row(25).substr(0, 14), "Continue (Y/N)");
}

TEST(Search, TheFirstPromptHasNoPreviousString) {
    TestEditor t{FileStore::memory};
    t.start("<^S>");
    EXPECT_EQ(t.row(25), "Enter search string :" + std::string(59, ' '));
}

TEST(Search, EscChangesNothingButTheStatus) {
    TestEditor t{FileStore::memory};
    t.start();
    showNumberedDocument(t, 30, {{20, "needle"}});
    // Set by hand so that a change would show: Esc must drop abc and not keep it as the next
    // default.
    t.ed.state.lastSearch = "needle";
    t.send("<^S>abc<Esc>");
    EXPECT_EQ(t.ed.state.lastSearch, "needle");
    EXPECT_EQ(t.shownTopLine(), 0);
    EXPECT_EQ(t.row(2).substr(0, 7), "line 1 ");
    EXPECT_EQ(t.row(25).substr(0, 15), "Esc-End F1-Help");
    EXPECT_TRUE(t.sound.tunes.empty());
}

TEST(Search, CountsCaseAndStartsAtTheCursorLine) {
    TestEditor t{FileStore::memory};
    t.start();
    showNumberedDocument(t, 30, {{2, "word"}, {6, "Word"}, {9, "a word"}});
    t.ed.state.window.setCursorRow(Row(4));  // line 3
    t.send("<^S>word<Enter>");
    EXPECT_EQ(t.row(1).substr(14, 8), "Line  9 ");
}

TEST(Search, AnEmptyStringMatchesTheFirstLineWithText) {
    TestEditor t{FileStore::memory};
    t.start();
    t.ed.doc.setLine(3, "  text");
    t.ed.doc.setLastLine(4);
    redrawWindow(t.ed);
    t.send("<^S><Enter>");
    EditorState& s = t.ed.state;
    EXPECT_EQ(s.window.cursorRow(), 4);
    // The match is taken at column 1, before the two blanks, and not where the word starts.
    EXPECT_EQ(s.window.cursorCol(), 1);
    EXPECT_EQ(t.cell(4, 1).bg, 0) << "nothing is highlighted";
    EXPECT_EQ(t.row(1).substr(14, 8), "Line  3 ");
}

TEST(Search, ACursorPastTheLineLengthReturnsToTheMargin) {
    TestEditor t{FileStore::memory};
    t.start();
    t.ed.state.layout.lineLength = 30;
    // needle starts at column 26, so the cursor would go to 26 + 6 = 32. That is past the length
    // of 30, and it goes to column 1 of the same row instead.
    showNumberedDocument(t, 5, {{2, std::string(25, '-') + "needle"}});
    t.send("<^S>needle<Enter>N");
    EXPECT_EQ(t.console.cursorCol(), 1);
    EXPECT_EQ(t.console.cursorRow(), 3);
}

TEST(Search, StoresAnEditedRowFirst) {
    TestEditor t{FileStore::memory};
    t.ed.state.insertMode = false;
    // CTRL-S has to store the typed row before it looks, or the document would not yet hold the
    // needle. The match at column 7 puts the cursor at 7 + 6.
    t.start("typed needle<^S>needle<Enter>N");
    EXPECT_EQ(t.ed.doc.line(1), "typed needle");
    EXPECT_EQ(t.console.cursorCol(), 13);
}

// A match past column 79 of a long line (CTRL-S "ghij" at column 81, CTRL-R
// "j " at column 84) is neither drawn nor redrawn over the row below.
TEST(SearchAndReplace, AMatchPastColumn79StaysOffTheRowBelow) {
    struct Case {
        const char* command;
        const char* answer;  // at the question about the match
    };
    for (Case c : {Case{"<^S>ghij<Enter>", "N"}, Case{"<^R>j /J<Enter>", "S"}}) {
        SCOPED_TRACE(c.command);
        // Gives row 4 a short known text and returns to the long line, so that anything drawn past
        // the end of row 3 would show.
        const std::string lineBelow = "<Down><Home>below<Up>";
        TestEditor asked;
        startWithLongLine(asked);
        asked.send(lineBelow + c.command);  // the script ends at the question
        EXPECT_EQ(asked.row(3).substr(0, 79), longLine.substr(0, 79));
        EXPECT_EQ(asked.row(4), "below" + std::string(75, ' '));

        // The first editor stopped at the open question; this one answers it, which also checks
        // the redraw that follows the answer.
        TestEditor t;
        startWithLongLine(t);
        t.send(lineBelow + c.command + c.answer);
        EXPECT_EQ(t.row(4).substr(0, 79), "below" + std::string(74, ' '));
        // Storing the row below keeps its own text.
        t.send(std::string("<Down><End>") + saveOverKeys);
        // Neither N nor S changes the text, so both commands must leave the same three lines in
        // the file.
        EXPECT_EQ(t.dir.read("LONG.OKU"), "abcdefghij\r\n" + longLine + "\r\nbelow\r\n");
    }
}

}  // namespace
}  // namespace okupad::test
