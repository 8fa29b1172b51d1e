/*
 * Runs the editor in a tmux pane, sends signals to its process and checks what is left behind:
 * rescue files, the exit status and the terminal's modes. Most sessions start it under a shell
 * that prints the last two once the editor has ended. Typed text is waited for through the cursor
 * position in the status line, so the signal finds it already taken in. Two parameterized suites
 * share one case type: one expects the unsaved text on disk, the other only a restored terminal.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

// Despite its name this waits for the text to appear, so it also suits output that the shell
// prints a little after the editor ends.
bool screenHas(TmuxSession& tmux, const std::string& text) { return tmux.waitForText(text); }

class HangUp : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    // The editor under a shell that reports how it ended and the terminal modes it left.
    std::string command() const { return "sh -c '" + editorBinary() + "; echo \"ended $?\"; stty -a; sleep 60'"; }
    // Being a fixture member, the directory is new for each test and outlives the sessions
    // declared in the test body.
    WorkDirectory dir;
};

// The status is what the shell's $? gives for a death by signal, 128 plus the signal number:
// SIGHUP is 1, hence 129.
struct SignalCase {
    const char* name;
    int signal;
    int status;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class EndingSignals : public HangUp, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(EndingSignals, WriteTheUnsavedTextAndRestoreTheTerminal) {
    TmuxSession tmux(dir.path(), command());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    tmux.type("A first line");
    tmux.keys({"Enter"});
    tmux.type("Text typed before the line went down");
    ASSERT_TRUE(tmux.waitForText(" 2 , 37 "));
    const int pid = tmux.editorPid();
    // This check must precede the kill: with pid 0, kill would signal the test's own process
    // group.
    ASSERT_NE(pid, 0);
    ASSERT_EQ(::kill(pid, GetParam().signal), 0);
    ASSERT_TRUE(screenHas(tmux, "ended " + std::to_string(GetParam().status))) << tmux.tmux("capture-pane -p");
    // The second row was never stored before the signal came.
    EXPECT_EQ(dir.read("file2.BUF"), "A first line\r\nText typed before the line went down\r\n");
    EXPECT_TRUE(screenHas(tmux, "okupad: the text is in file2.BUF"));
    // The shell's modes are back: line editing and echo on.
    EXPECT_TRUE(screenHas(tmux, " icanon "));
    // stty writes a mode that is off with a minus in front. The blank before the word therefore
    // rules out "-echo", and the one after it rules out "echoe" and "echok".
    EXPECT_TRUE(screenHas(tmux, " echo "));
    EXPECT_FALSE(tmux.waitForText("<UNTITLED>", std::chrono::milliseconds(0)));
}

// SIGPWR and SIGSTKFLT are Linux signals, and the literal statuses follow its common numbering,
// such as SIGUSR1 = 10 giving 138. The real-time limits are known only at run time in glibc, so
// their statuses are computed.
INSTANTIATE_TEST_SUITE_P(Signals, EndingSignals,
                         ::testing::Values(SignalCase{"hangUp", SIGHUP, 129}, SignalCase{"interrupt", SIGINT, 130},
                                           SignalCase{"quit", SIGQUIT, 131}, SignalCase{"user1", SIGUSR1, 138},
                                           SignalCase{"user2", SIGUSR2, 140}, SignalCase{"alarm", SIGALRM, 142},
                                           SignalCase{"terminate", SIGTERM, 143},
                                           SignalCase{"cpuTimeLimit", SIGXCPU, 152},
                                           SignalCase{"powerFailure", SIGPWR, 158}, SignalCase{"io", SIGIO, 157},
                                           SignalCase{"stackFault", SIGSTKFLT, 144},
                                           SignalCase{"firstRealTime", SIGRTMIN, 128 + SIGRTMIN},
                                           SignalCase{"lastRealTime", SIGRTMAX, 128 + SIGRTMAX}));

TEST_F(HangUp, WithoutChangesWritesNothing) {
    TmuxSession tmux(dir.path(), command());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    const int pid = tmux.editorPid();
    ASSERT_NE(pid, 0);
    ASSERT_EQ(::kill(pid, SIGHUP), 0);
    ASSERT_TRUE(screenHas(tmux, "ended 129"));
    // The shell has already reported the exit, so a file written on the way out would be there by
    // now.
    EXPECT_FALSE(dir.exists("file2.BUF"));
}

// Two editors in one directory, both hung up: the second rescue goes beside
// the first, and the next start names both once the journal offered is declined.
TEST_F(HangUp, TwoRescuesInOneDirectoryKeepBothTexts) {
    TmuxSession first(dir.path(), command());
    TmuxSession second(dir.path(), command());
    ASSERT_TRUE(first.waitForText("<UNTITLED>"));
    ASSERT_TRUE(second.waitForText("<UNTITLED>"));
    first.type("from the first");
    second.type("from the second");
    ASSERT_TRUE(first.waitForText(" 1 , 15 "));
    ASSERT_TRUE(second.waitForText(" 1 , 16 "));
    ASSERT_EQ(::kill(first.editorPid(), SIGHUP), 0);
    // Waiting for the first rescue before signalling the second editor fixes which text gets which
    // name: file2.BUF is taken by then, and the second goes to file2-2.BUF.
    ASSERT_TRUE(first.waitForText("okupad: the text is in file2.BUF")) << first.tmux("capture-pane -p");
    ASSERT_EQ(::kill(second.editorPid(), SIGHUP), 0);
    ASSERT_TRUE(second.waitForText("okupad: the text is in file2-2.BUF")) << second.tmux("capture-pane -p");
    EXPECT_EQ(dir.read("file2.BUF"), "from the first\r\n");
    EXPECT_EQ(dir.read("file2-2.BUF"), "from the second\r\n");
    TmuxSession next(dir.path(), editorBinary());
    // The journal of the last editor is offered first; declined, the rescues are named.
    ASSERT_TRUE(next.waitForText("Recover (Y/N)")) << next.tmux("capture-pane -p");
    next.type("n");
    EXPECT_TRUE(next.waitForText("Rescued text in file2.BUF file2-2.BUF: F5, Enter by name"))
        << next.tmux("capture-pane -p");
}

// The terminal itself goes away: the pane is closed under the editor.
TEST_F(HangUp, ClosingTheTerminalWritesTheText) {
    TmuxSession tmux(dir.path(), editorBinary());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    tmux.type("Typed into a closing window");
    ASSERT_TRUE(tmux.waitForText(" 1 , 28 "));
    tmux.tmux("kill-pane -t 0");
    const std::string expected = "Typed into a closing window\r\n";
    // With the pane closed there is no exit line to wait for, so the file itself is polled. The
    // result is dropped because the comparison that follows prints both texts if they differ.
    tmux.waitFor([&](const std::vector<std::string>&) { return dir.read("file2.BUF") == expected; });
    EXPECT_EQ(dir.read("file2.BUF"), expected);
}

// A broken pipe or a file grown too large makes the write fail with an error
// code instead; the editor goes on.
TEST_F(HangUp, BrokenPipeAndFileSizeSignalsAreIgnored) {
    TmuxSession tmux(dir.path(), command());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    const int pid = tmux.editorPid();
    ASSERT_NE(pid, 0);
    // The default action of both signals would end the process, so the keys typed next reach the
    // text only if the editor has survived them.
    ASSERT_EQ(::kill(pid, SIGPIPE), 0);
    ASSERT_EQ(::kill(pid, SIGXFSZ), 0);
    tmux.type("still here");
    EXPECT_TRUE(tmux.waitForText(" 1 , 11 "));
    // A wait that has to run out: 300 ms give the shell time to report an exit that came late.
    EXPECT_FALSE(tmux.waitForText("ended", std::chrono::milliseconds(300)));
}

class CrashSignals : public HangUp, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(CrashSignals, StillRestoreTheTerminal) {
    TmuxSession tmux(dir.path(), command());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    const int pid = tmux.editorPid();
    ASSERT_NE(pid, 0);
    ASSERT_EQ(::kill(pid, GetParam().signal), 0);
    ASSERT_TRUE(screenHas(tmux, "ended " + std::to_string(GetParam().status))) << tmux.tmux("capture-pane -p");
    EXPECT_TRUE(screenHas(tmux, " icanon "));
    EXPECT_TRUE(screenHas(tmux, " echo "));
    EXPECT_FALSE(tmux.waitForText("<UNTITLED>", std::chrono::milliseconds(0)));
}

// A signal sent by kill has no faulting instruction to run into again. A handler that merely
// returned would leave the editor running, and the "ended" line would not appear.
INSTANTIATE_TEST_SUITE_P(Signals, CrashSignals,
                         ::testing::Values(SignalCase{"segmentationFault", SIGSEGV, 139},
                                           SignalCase{"abort", SIGABRT, 134},
                                           SignalCase{"illegalInstruction", SIGILL, 132},
                                           SignalCase{"trap", SIGTRAP, 133}, SignalCase{"badSystemCall", SIGSYS, 159}));

}  // namespace
}  // namespace okupad::test
