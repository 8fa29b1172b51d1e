/*
 * Checks how the editor starts, in two ways. Where the screen matters it runs in a tmux pane, and
 * the tests read its rows. Options and refusals go through runEditor instead, which starts it
 * without a terminal and hands back the exit status and the collected output. Those tests need no
 * tmux and so run where the fixture's tests are skipped.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

// GoogleTest builds a new fixture object for each test, so no test sees files from another. A skip
// in SetUp also keeps the test body from running.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    WorkDirectory dir;
};

TEST_F(EndToEnd, StartsTypesAndCyclesTheMenu) {
    TmuxSession tmux(dir.path(), editorBinary());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    auto rows = tmux.screen();
    EXPECT_EQ(rows[0].substr(0, 10), "Insert    ");
    EXPECT_EQ(rows[23].substr(0, 31), "To change menu, press CTRL-K   ");
    EXPECT_EQ(rows[24].substr(0, 15), "Esc-End F1-Help");

    tmux.type("Hello world");
    ASSERT_TRUE(tmux.waitForText("Hello world"));
    // Eleven characters typed from column 1 leave the cursor on column 12.
    EXPECT_TRUE(tmux.waitForText(" 1 , 12 "));
    tmux.keys({"C-k"});
    // Waiting for the changed row first matters: the screen read after it could otherwise still
    // show the old menu.
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& r) { return r[23].rfind("Esc-End", 0) == 0; }));
    EXPECT_EQ(tmux.screen()[24].substr(0, 9), "^ A-UPPER");
}

struct Outcome {
    // Stays -1 when the pipe cannot be opened, which no test here expects as a status.
    int status = -1;
    std::string output;  // standard output and standard error
};

// The editor without a terminal (setsid leaves it none to open), standard
// error going where errors says.
Outcome runEditor(const std::string& arguments, const std::string& errors = "2>&1") {
    Outcome outcome;
    // The shell started by popen splits the arguments, so "-x lesson" arrives as two words. With
    // "2>&1" both streams enter the pipe; with "2>/dev/null" only standard output does.
    FILE* pipe = popen(("setsid " + editorBinary() + " " + arguments + " " + errors + " </dev/null").c_str(), "r");
    if (pipe == nullptr) return outcome;
    std::array<char, 4096> buffer{};
    // The output is read to its end before pclose, since closing the pipe early could cut off a
    // command still writing. The length goes to append because fread adds no terminating zero.
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        outcome.output.append(buffer.data(), got);
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

struct OptionCase {
    const char* arguments;
    int status;
    // For status 0 just a prefix of the output; for a refusal the complete first line with its
    // newline, because the usage lines are appended to it for an exact comparison.
    const char* begins;
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.arguments; }

class Options : public ::testing::TestWithParam<OptionCase> {};

TEST_P(Options, AreAnsweredWithoutATerminalAndOpenNoLesson) {
    WorkDirectory dir;
    const Outcome outcome = runEditor(GetParam().arguments);
    EXPECT_EQ(outcome.status, GetParam().status) << outcome.output;
    EXPECT_EQ(outcome.output.rfind(GetParam().begins, 0), 0U) << outcome.output;
    if (GetParam().status != 0) {
        // Two lines after the refusal, as short as other editors say it, and nothing on standard output.
        EXPECT_EQ(outcome.output, std::string(GetParam().begins) +
                                      "Usage: okupad [--no-mouse] [--] [LESSON]\nTry 'okupad --help' for more.\n");
        // A second run with standard error dropped shows that the refusal went there and not to
        // standard output.
        EXPECT_EQ(runEditor(GetParam().arguments, "2>/dev/null").output, "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, Options,
    ::testing::Values(OptionCase{"--help", 0, "Usage: okupad"}, OptionCase{"-h", 0, "Usage: okupad"},
                      OptionCase{"--version", 0, "okupad 2."}, OptionCase{"-V", 0, "okupad 2."},
                      OptionCase{"--frobnicate", 2, "okupad: unknown option --frobnicate\n"},
                      OptionCase{"-x lesson", 2, "okupad: unknown option -x\n"}));

TEST(CommandLine, WithoutATerminalTheEditorSaysSoOnceAndEnds) {
    WorkDirectory dir;
    const Outcome outcome = runEditor("welcome");
    EXPECT_EQ(outcome.status, 1);
    // The whole output is compared, so a message printed twice would fail.
    EXPECT_EQ(outcome.output, "okupad: no terminal to run in\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A lesson name longer than the system takes is refused before the terminal
// is touched.
TEST(OverLongLessonName, IsRefusedBeforeTheTerminalIsTouched) {
    WorkDirectory dir;
    // One character over the limit is the shortest name that must be refused.
    const Outcome outcome = runEditor(std::string(longestFileName + 1, 'N'));
    EXPECT_EQ(outcome.status, 2) << outcome.output;
    EXPECT_EQ(outcome.output.rfind("okupad: the lesson name is longer than the 4095 characters", 0), 0U)
        << outcome.output;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// After "--" a name starting with "-" is a lesson like any other.
TEST_F(EndToEnd, DoubleDashEndsTheOptions) {
    TmuxSession tmux(dir.path(), editorBinary() + " -- -odd");
    EXPECT_TRUE(tmux.waitForText("<-ODD.OKU>"));
}

}  // namespace
}  // namespace okupad::test
