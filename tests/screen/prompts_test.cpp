/*
 * Runs the one-line prompt and the yes/no prompt against a test editor and checks both the
 * returned answer and the cells left on row 25. Keys are queued in t.keys before the prompt is
 * called, because the call itself reads them until a key ends it. The cases settle which keys
 * become text, which end or cancel a prompt, and what is dropped once the bottom row is full.
 */
#include "screen/prompts.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "screen/screen.hpp"
#include "support/harness.hpp"
#include "support/menu_texts.hpp"

namespace okupad::test {
namespace {

std::string padded(std::string text) {
    // Screen rows are 80 cells wide, so an expected text gets blanks up to that width; a longer
    // one would be cut.
    text.resize(80, ' ');
    return text;
}

class Prompt : public ::testing::Test {
protected:
    void SetUp() override { t.start(); }

    // Asks with the prompt text and returns the answer.
    std::optional<std::string> ask(const std::string& prompt, const std::string& keys) {
        t.keys.add(keys);
        std::optional<std::string> answer = askLine(t.ed, prompt);
        EXPECT_EQ(t.keys.pending(), 0u) << "the prompt ended before its last key";
        return answer;
    }

    TestEditor t{FileStore::memory};
};

struct PromptCase {
    const char* name;
    const char* keys;
    std::optional<std::string> answer;  // nullopt: left with Esc
    // Can differ from the answer: after "ab" and Esc the text stays on the row although nothing is
    // returned.
    std::string shown;  // row 25 after the prompt "Count:"
    int cursorCol;      // 0: not checked
};

// GoogleTest finds this overload through the argument's namespace and labels a failing case with
// its name.
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class PromptCases : public Prompt, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptCases, AnswerAndEcho) {
    const PromptCase& c = GetParam();
    writeAt(t.ed, Row(25), Col(1), std::string(80, '#'));
    EXPECT_EQ(ask("Count:", c.keys), c.answer);
    EXPECT_EQ(t.row(25), padded("Count:" + c.shown)) << "the row is cleared first";
    if (c.cursorCol != 0) {
        EXPECT_EQ(t.console.cursorRow(), 25);
        EXPECT_EQ(t.console.cursorCol(), c.cursorCol);
    }
}

// An extended key enters the answer as two characters, a NUL and a code, so Left gives "\0K" and
// takes two Backspaces to remove. Such strings need an explicit length, as a plain literal would
// end at the NUL. The cursor column counts both cells: 6 for "Count:", 4 for the answer, so column
// 11 comes next.
const PromptCase promptCases[] = {
    {"EscFirst", "<Esc>", std::nullopt, "", 0},
    {"EscAfterTyping", "ab<Esc>", std::nullopt, "ab", 0},
    {"DigitsWithBackspace", "12<BS>5<Enter>", "15", "15", 9},
    {"BackspaceOnAnEmptyAnswer", "<BS>7<Enter>", "7", "7", 0},
    {"BackspacePastTheStart", "1<BS><BS>2<Enter>", "2", "2", 8},
    {"EmptyEnter", "<Enter>", "", "", 0},
    {"F1EndsLikeEnter", "ab<F1>", "ab", "ab", 9},
    {"ArrowKeyAppendsTwoCharacters", "a<Left>b<Enter>", std::string("a\0Kb", 4), std::string("a\0Kb", 4), 11},
    {"BackspaceTakesAnExtendedKeyApart", "a<Left><BS><BS>b<Enter>", "ab", "ab", 9},
    {"OtherFunctionKeysAreText", "<F7><Enter>", std::string("\0A", 2), std::string("\0A", 2), 9},
    {"ControlAndBlankKeysAreText", " <^B><Tab><Enter>", " \x02\t", " \x02\t", 10},
    {"HighCharacters", "<#130><#255><Enter>", "\x82\xff", "\x82\xff", 9},
};

INSTANTIATE_TEST_SUITE_P(Keys, PromptCases, ::testing::ValuesIn(promptCases));

// A paste gives the answer its first line, as if typed; Backspace and Enter work on it as usual.
TEST_F(Prompt, APasteGivesTheAnswerItsFirstLine) {
    t.keys.add("x");
    // The tab arrives as a blank and the escape character is dropped rather than cancelling.
    // Backspace then takes the "c", leaving "xab " for the "!".
    t.keys.addPaste("ab\tc\x1b\r\nnot this");
    t.keys.add("<BS>!<Enter>");
    EXPECT_EQ(askLine(t.ed, "Name:"), "xab !");
    EXPECT_EQ(t.row(25), padded("Name:xab !"));
    t.keys.addPaste("OWL\nrest");
    t.keys.add("<Enter>");
    EXPECT_EQ(readConsoleLine(t.ed, true), "OWL");
}

TEST_F(Prompt, BackspaceOnAnEmptyAnswerWritesNothing) {
    writeAt(t.ed, Row(25), Col(1), std::string(80, ' '));
    writeAt(t.ed, Row(25), Col(1), "Count:");
    writeAt(t.ed, Row(25), Col(8), "zz");
    // Column 7 is the first answer cell. The "zz" right after it would be disturbed if Backspace
    // wrote or moved anything, and it also shows that askLineAtCursor does not clear the row.
    t.ed.console.moveTo(25, 7);
    t.keys.add("<BS><BS><Esc>");
    EXPECT_EQ(askLineAtCursor(t.ed), std::nullopt);
    EXPECT_EQ(t.row(25), padded("Count: zz"));
}

TEST_F(Prompt, StartsWhereTheCallerLeavesTheCursor) {
    writeAt(t.ed, Row(25), Col(1), "Delete how many lines :" + std::string(57, ' '));
    // The text ends in column 23, so starting at column 25 leaves one blank before the echo.
    t.ed.console.moveTo(25, 25);
    t.keys.add("3<Enter>");
    EXPECT_EQ(askLineAtCursor(t.ed), "3");
    EXPECT_EQ(t.row(25), padded("Delete how many lines : 3"));
}

TEST_F(Prompt, EchoStopsAtTheBottomRightCorner) {
    // A prompt of 75 leaves columns 76 to 80, so "fgh" is neither shown nor returned. Backspace
    // then removes the "e", the last character accepted, not a dropped one.
    std::string prompt(75, '-');
    EXPECT_EQ(ask(prompt, "abcdefgh<Enter>"), "abcde");
    EXPECT_EQ(t.row(25), prompt + "abcde");
    EXPECT_EQ(t.row(24), menu6) << "row 24 is untouched";

    EXPECT_EQ(ask(prompt, "abcdefgh<BS>z<Enter>"), "abcdz");
    EXPECT_EQ(t.row(25), prompt + "abcdz");
    EXPECT_EQ(t.console.cursorCol(), 80);

    EXPECT_EQ(ask(prompt, "abcdefgh<BS><BS>xyz<F1>"), "abcxy");
}

TEST_F(Prompt, ExtendedKeyNeedsTwoCellsBeforeTheCorner) {
    // Two cells remain. After "a" only one is free, so Left is dropped whole instead of being
    // split, and "b" still fits. In the second call Left comes first and takes both cells.
    std::string prompt(78, '-');
    EXPECT_EQ(ask(prompt, "a<Left>b<Up>c<Enter>"), "ab");
    EXPECT_EQ(t.row(25), prompt + "ab");
    EXPECT_EQ(ask(prompt, "<Left>b<Enter>"), std::string("\0K", 2));
}

TEST_F(Prompt, EscStillCancelsAFullPrompt) {
    EXPECT_EQ(ask(std::string(79, '-'), "abc<Esc>"), std::nullopt);
}

struct ConfirmCase {
    const char* name;
    const char* keys;
    bool yes;
    std::string echo;
};

void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.name; }

class ConfirmCases : public ::testing::TestWithParam<ConfirmCase> {};

// Only Y or N in either case ends the question; other printable keys are echoed and the wait goes
// on.
TEST_P(ConfirmCases, WaitsForYOrN) {
    const ConfirmCase& c = GetParam();
    TestEditor t{FileStore::memory};
    t.start();
    writeAt(t.ed, Row(25), Col(1), std::string(80, '#'));
    t.keys.add(c.keys);
    EXPECT_EQ(askYesNo(t.ed, "Clear workspace"), c.yes);
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(t.row(25), padded("Clear workspace (Y/N)" + c.echo));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ConfirmCases,
    ::testing::Values(ConfirmCase{"SmallN", "n", false, "N"}, ConfirmCase{"CapitalY", "Y", true, "Y"},
                      ConfirmCase{"OtherLettersEchoInCapitals", "xn", false, "XN"},
                      ConfirmCase{"ControlKeysBlankAndEscAreIgnored", "<Enter><Esc> <Tab><BS><^Y>y", true, "Y"},
                      ConfirmCase{"ExtendedKeysAreIgnored", "<Left><F1><A-Y><A-N>n", false, "N"},
                      ConfirmCase{"DigitsAndHighCharactersEcho", "1!<#130>y", true, "1!\x82Y"}));

TEST(Confirm, LongEchoStaysOnTheBottomRow) {
    TestEditor t{FileStore::memory};
    t.start();
    std::string row24 = t.row(24);
    // The question takes 21 cells, leaving 59 for the echo. The remaining 11 letters and the Y are
    // not shown, yet the Y is still accepted.
    t.keys.add(std::string(70, 'x') + "y");
    EXPECT_TRUE(askYesNo(t.ed, "Clear workspace"));
    EXPECT_EQ(t.row(25), "Clear workspace (Y/N)" + std::string(59, 'X'));
    EXPECT_EQ(t.row(24), row24);
}

}  // namespace
}  // namespace okupad::test
