#include "screen/prompts.hpp"

#include <gtest/gtest.h>

#include <string>

#include "screen/screen.hpp"
#include "support/harness.hpp"

namespace okupad::test {
namespace {

std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

class Prompt : public ::testing::Test {
protected:
    void SetUp() override { t.start(); }

    // Prepares row 25 the usual way and reads an answer after the prompt text.
    void ask(const std::string& prompt, const std::string& keys) {
        writeAt(t.ed, 25, 1, std::string(80, ' '));
        writeAt(t.ed, 25, 1, prompt);
        t.keys.add(keys);
        readPromptLine(t.ed);
        ASSERT_EQ(t.keys.pending(), 0u) << "the prompt ended before its last key";
    }

    TestEditor t;
};

struct PromptCase {
    const char* name;
    const char* keys;
    std::string answer;
    int resultFlag;
    std::string shown;  // row 25 after the prompt "Count:"
    int cursorCol;      // 0: not checked
};

class PromptCases : public Prompt, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptCases, AnswerFlagAndEcho) {
    const PromptCase& c = GetParam();
    t.ed.state.promptAnswer = "old";
    t.ed.state.resultFlag = 1;
    ask("Count:", c.keys);
    EXPECT_EQ(t.ed.state.promptAnswer, c.answer);
    EXPECT_EQ(t.ed.state.resultFlag, c.resultFlag);
    EXPECT_EQ(t.row(25), padded("Count:" + c.shown));
    if (c.cursorCol != 0) {
        EXPECT_EQ(t.console.cursorRow(), 25);
        EXPECT_EQ(t.console.cursorCol(), c.cursorCol);
    }
}

const PromptCase promptCases[] = {
    {"EscFirst", "<Esc>", "", 1, "", 0},
    {"EscAfterTyping", "ab<Esc>", "", 1, "ab", 0},
    {"DigitsWithBackspace", "12<BS>5<Enter>", "15", 0, "15", 9},
    {"BackspaceOnAnEmptyAnswer", "<BS>7<Enter>", "7", 0, "7", 0},
    {"BackspacePastTheStart", "1<BS><BS>2<Enter>", "2", 0, "2", 8},
    {"EmptyEnter", "<Enter>", "", 0, "", 0},
    {"F1EndsLikeEnter", "ab<F1>", "ab", 0, "ab", 9},
    {"ArrowKeyAppendsTwoCharacters", "a<Left>b<Enter>", std::string("a\0Kb", 4), 0,
     std::string("a\0Kb", 4), 11},
    {"BackspaceTakesAnExtendedKeyApart", "a<Left><BS><BS>b<Enter>", "ab", 0, "ab", 9},
    {"OtherFunctionKeysAreText", "<F7><Enter>", std::string("\0A", 2), 0, std::string("\0A", 2), 9},
    {"ControlAndBlankKeysAreText", " <^B><Tab><Enter>", " \x02\t", 0, " \x02\t", 10},
    {"HighCharacters", "<#130><#255><Enter>", "\x82\xff", 0, "\x82\xff", 9},
};

INSTANTIATE_TEST_SUITE_P(Keys, PromptCases, ::testing::ValuesIn(promptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Prompt, BackspaceOnAnEmptyAnswerWritesNothing) {
    writeAt(t.ed, 25, 1, std::string(80, ' '));
    writeAt(t.ed, 25, 1, "Count:");
    writeAt(t.ed, 25, 8, "zz");
    t.ed.console.moveTo(25, 7);
    t.keys.add("<BS><BS><Esc>");
    readPromptLine(t.ed);
    EXPECT_EQ(t.row(25), padded("Count: zz"));
}

TEST_F(Prompt, StartsWhereTheCallerLeavesTheCursor) {
    writeAt(t.ed, 25, 1, "Delete how many lines :" + std::string(57, ' '));
    t.ed.console.moveTo(25, 25);
    t.keys.add("3<Enter>");
    readPromptLine(t.ed);
    EXPECT_EQ(t.ed.state.promptAnswer, "3");
    EXPECT_EQ(t.row(25), padded("Delete how many lines : 3"));
}

TEST_F(Prompt, EchoStopsAtTheBottomRightCorner) {
    std::string prompt(75, '-');
    ask(prompt, "abcdefgh<Enter>");
    EXPECT_EQ(t.ed.state.promptAnswer, "abcde");
    EXPECT_EQ(t.row(25), prompt + "abcde");
    EXPECT_EQ(t.row(24), t.ed.state.menu.texts[5].substr(0, 80)) << "row 24 is untouched";

    ask(prompt, "abcdefgh<BS>z<Enter>");
    EXPECT_EQ(t.ed.state.promptAnswer, "abcdz");
    EXPECT_EQ(t.row(25), prompt + "abcdz");
    EXPECT_EQ(t.console.cursorCol(), 80);

    ask(prompt, "abcdefgh<BS><BS>xyz<F1>");
    EXPECT_EQ(t.ed.state.promptAnswer, "abcxy");
}

TEST_F(Prompt, ExtendedKeyNeedsTwoCellsBeforeTheCorner) {
    std::string prompt(78, '-');
    ask(prompt, "a<Left>b<Up>c<Enter>");
    EXPECT_EQ(t.ed.state.promptAnswer, "ab");
    EXPECT_EQ(t.row(25), prompt + "ab");
    ask(prompt, "<Left>b<Enter>");
    EXPECT_EQ(t.ed.state.promptAnswer, std::string("\0K", 2));
}

TEST_F(Prompt, EscStillCancelsAFullPrompt) {
    ask(std::string(79, '-'), "abc<Esc>");
    EXPECT_EQ(t.ed.state.promptAnswer, "");
    EXPECT_EQ(t.ed.state.resultFlag, 1);
}

struct ConfirmCase {
    const char* name;
    const char* keys;
    int answer;
    std::string echo;
};

class ConfirmCases : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(ConfirmCases, WaitsForYOrN) {
    const ConfirmCase& c = GetParam();
    TestEditor t;
    t.start();
    writeAt(t.ed, 25, 1, std::string(80, '#'));
    t.ed.state.keyText = "Clear workspace";
    t.ed.state.confirmAnswer = 1 - c.answer;
    t.keys.add(c.keys);
    confirmYesNo(t.ed);
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(t.ed.state.confirmAnswer, c.answer);
    EXPECT_EQ(t.ed.state.keyText, c.answer == 1 ? "Y" : "N");
    EXPECT_EQ(t.row(25), padded("Clear workspace (Y/N)" + c.echo));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ConfirmCases,
    ::testing::Values(ConfirmCase{"SmallN", "n", 0, "N"}, ConfirmCase{"CapitalY", "Y", 1, "Y"},
                      ConfirmCase{"OtherLettersEchoInCapitals", "xn", 0, "XN"},
                      ConfirmCase{"ControlKeysBlankAndEscAreIgnored", "<Enter><Esc> <Tab><BS><^Y>y", 1, "Y"},
                      ConfirmCase{"ExtendedKeysAreIgnored", "<Left><F1><A-Y><A-N>n", 0, "N"},
                      ConfirmCase{"DigitsAndHighCharactersEcho", "1!<#130>y", 1, "1!\x82Y"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Confirm, LongEchoStaysOnTheBottomRow) {
    TestEditor t;
    t.start();
    std::string row24 = t.row(24);
    t.ed.state.keyText = "Clear workspace";
    t.keys.add(std::string(70, 'x') + "y");
    confirmYesNo(t.ed);
    EXPECT_EQ(t.ed.state.confirmAnswer, 1);
    EXPECT_EQ(t.row(25), "Clear workspace (Y/N)" + std::string(59, 'X'));
    EXPECT_EQ(t.row(24), row24);
}

}  // namespace
}  // namespace okupad::test
