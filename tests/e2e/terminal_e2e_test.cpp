/*
 * Runs the built editor inside a tmux pane, sends it keys, sizes and signals, and reads the answer
 * off the pane's text or the files in the work directory. Everything happens in another process,
 * so a step is followed by a wait for the text it should bring before the next one starts; without
 * that, keys could reach the wrong prompt. Screen rows count from 0: `s[0]` is the status row,
 * `s[1]` the first text row, `s[23]` the bottom row of a 24-row terminal.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

using Screen = std::vector<std::string>;

class TerminalEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in `SetUp` also keeps the test body from running, so the tests need no check of
        // their own.
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    WorkDirectory dir;
};

// With position 0, `rfind` tries a match at the start of the row alone: "hello world" gives 0 for
// "hello", while " hello" gives `npos`.
bool startsWith(const std::string& row, const std::string& text) { return row.rfind(text, 0) == 0; }

// The command once the pane has the size the test gives it, so that the
// editor starts on a terminal of that size.
std::string onceSized(int rows, const std::string& command) {
    // `stty size` prints rows, then columns, so 24 rows are compared as "24 80". The loop has no
    // time limit: a test using this has to resize the pane to 80 columns and that many rows.
    // `exec` puts the editor in the shell's place as the same process. The command sits in single
    // quotes and so must not contain one.
    return "sh -c 'until [ \"$(stty size)\" = \"" + std::to_string(rows) + " 80\" ]; do sleep 0.02; done; exec " +
           command + "'";
}

std::string dump(const Screen& screen) {
    std::string text;
    for (const std::string& row : screen) text += row + "\n";
    return text;
}

TEST_F(TerminalEndToEnd, OnTwentyFourRowsTheUpperMenuRowIsLeftOut) {
    TmuxSession tmux(dir.path(), editorBinary());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    // The title has been seen, so this size change meets a running editor and not its start-up.
    tmux.resize(80, 24);
    ASSERT_TRUE(tmux.waitFor([](const Screen& s) {
        return startsWith(s[0], "Insert") && startsWith(s[23], "Esc-End F1-Help");
    })) << dump(tmux.screen());
    tmux.type("hello");
    ASSERT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[1], "hello"); }));
    // With a single menu row, Ctrl-K changes what that row shows: the text at the bottom goes from
    // the Esc-End menu to the one that stands on `s[24]` when there are 25 rows.
    tmux.keys({"C-k"});
    EXPECT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[23], "^ A-UPPER"); })) << dump(tmux.screen());
    // Back on 25 rows both menu rows are there again.
    tmux.resize(80, 25);
    EXPECT_TRUE(tmux.waitFor([](const Screen& s) {
        return startsWith(s[23], "Esc-End F1-Help") && startsWith(s[24], "^ A-UPPER") && startsWith(s[1], "hello");
    })) << dump(tmux.screen());
}

// A message written on the upper menu row takes the bottom row while it stands there.
TEST_F(TerminalEndToEnd, OnTwentyFourRowsTheBlockWarningTakesTheBottomRow) {
    std::string lesson;
    // 120 lines are more than the 100 that the warning allows, so marking the whole document cuts
    // the block short.
    for (int i = 1; i <= 120; ++i) lesson += "Line " + std::to_string(i) + "\r\n";
    dir.write("LONG.OKU", lesson);
    // With the tunes' real length, the warning stands while its tune plays.
    TmuxSession tmux(dir.path(), onceSized(24, "env OKUPAD_TEMPO=1 " + editorBinary() + " long"));
    // The editor starts after this resize, because `onceSized` holds it back until then.
    tmux.resize(80, 24);
    ASSERT_TRUE(tmux.waitForText("<LONG.OKU>"));
    tmux.keys({"F9", "F4", "F9"});
    ASSERT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[23], "WARNING...ONLY 100 LINES PLACED USED"); }))
        << dump(tmux.screen());
    // The longer limit leaves time for the tune to finish, since the menu comes back after it.
    EXPECT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[23], "Esc-End F1-Help"); },
                             std::chrono::seconds(10)))
        << dump(tmux.screen());
    EXPECT_TRUE(tmux.waitForText("COPY: 100 LINES"));
}

// The walk of the README's first session, on a terminal of 80 x 24.
TEST_F(TerminalEndToEnd, TheFirstSessionWorksOnTwentyFourRows) {
    // The session saves over a lesson, so it works on a copy and leaves the source tree as it was.
    std::filesystem::copy(std::string(OKUPAD_SOURCE_DIR) + "/examples", dir.path(),
                          std::filesystem::copy_options::recursive);
    const std::string editor = editorBinary();
    // `$PWD` and `$PATH` are expanded by the inner `sh`, as the single quotes from `onceSized`
    // keep them untouched until then.
    TmuxSession tmux(dir.path(), onceSized(24, "env OKUPAD=" + editor + " PATH=\"$PWD/bin:$PATH\" " + editor + " welcome"));
    tmux.resize(80, 24);
    ASSERT_TRUE(tmux.waitForText("<WELCOME.OKU>"));
    // Ties a prompt to the 24th row, at any column; `waitForText` names no row.
    auto bottom = [&](const std::string& text) {
        return tmux.waitFor([&](const Screen& s) { return s[23].find(text) != std::string::npos; });
    };

    tmux.type("Hi ");
    // `IC` is tmux's name for the Insert key; leaving insert mode is what changes the start of the
    // status row to "F1 is Help".
    tmux.keys({"M-e", "IC"});
    ASSERT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[1], "Hi é") && startsWith(s[0], "F1 is Help"); }))
        << dump(tmux.screen());
    tmux.keys({"C-F2"});
    ASSERT_TRUE(tmux.waitForText("ALT-KEY Assignments from file OKUKEYS.DAT"));
    ASSERT_TRUE(tmux.waitForText("Press Enter:"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("<WELCOME.OKU>"));

    tmux.keys({"F7"});
    ASSERT_TRUE(bottom("File to be saved (.OKU): ")) << dump(tmux.screen());
    tmux.keys({"Enter"});
    ASSERT_TRUE(bottom("(R)eturn (Q)uit"));
    tmux.keys({"r"});
    ASSERT_TRUE(bottom("WELCOME.OKU exists. Replace (Y/N)"));
    tmux.keys({"y"});
    // The backup is there before the new text takes the name.
    ASSERT_TRUE(tmux.waitFor([&](const Screen&) { return dir.exists("WELCOME.BAK"); }));
    // The é that the screen shows is the single byte 0x82 in the file, its code page 437 value,
    // not a UTF-8 pair.
    EXPECT_TRUE(tmux.waitFor([&](const Screen&) { return dir.read("WELCOME.OKU").rfind("Hi \x82", 0) == 0; }))
        << dir.read("WELCOME.OKU");

    tmux.keys({"F8"});
    ASSERT_TRUE(bottom("Clear workspace (Y/N)"));
    tmux.keys({"y"});
    ASSERT_TRUE(tmux.waitFor([](const Screen& s) { return s[1].find_first_not_of(' ') == std::string::npos; }));
    tmux.keys({"F5"});
    ASSERT_TRUE(tmux.waitForText("Choose program to use:"));
    ASSERT_TRUE(tmux.waitForText(" 1 )ANSWERS"));
    tmux.type("1");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Enter Password:"));
    tmux.type("OWL");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("<ANSWERS.OKU>"));

    // Ctrl-G gives the terminal to another program; the title coming back after Enter shows that
    // the editor has taken it again.
    tmux.keys({"C-g"});
    ASSERT_TRUE(tmux.waitForText("Stand-in lesson runner"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("<ANSWERS.OKU>"));

    tmux.keys({"Escape"});
    ASSERT_TRUE(bottom("Save document (Y/n) Yes"));
    // Both answers go against the default shown in the prompt, so the exit depends on the typed
    // keys being read.
    tmux.keys({"n"});
    ASSERT_TRUE(bottom("Exit OKUPAD (y/N) No"));
    tmux.keys({"y"});
    EXPECT_TRUE(tmux.waitFor([&](const Screen&) { return tmux.paneDead(); }));
}

TEST_F(TerminalEndToEnd, ATerminalTooSmallSaysWhatToDoAndRefusesKeysWithTheBell) {
    TmuxSession tmux(dir.path(), editorBinary());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    tmux.resize(70, 20);
    ASSERT_TRUE(tmux.waitForText("Terminal is 70 x 20: okupad needs 80 x 24 or more; resize the window"))
        << dump(tmux.screen());
    // Full width and one row short: the height by itself is enough to bring the message.
    tmux.resize(80, 23);
    ASSERT_TRUE(tmux.waitForText("Terminal is 80 x 23: okupad needs 80 x 24 or more; resize the window"))
        << dump(tmux.screen());
    // Checked before typing, as an earlier bell would satisfy the wait below without any key being
    // refused.
    ASSERT_FALSE(tmux.bellRung());
    tmux.type("hello");
    EXPECT_TRUE(tmux.waitFor([&](const Screen&) { return tmux.bellRung(); }));
    tmux.resize(80, 25);
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    tmux.type("ok");
    ASSERT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[1], "ok"); })) << dump(tmux.screen());
    // Keys arrive in order, so once "ok" is on the row, "hello" would be there too if it had been
    // kept for later.
    EXPECT_EQ(tmux.screen()[1].find("hello"), std::string::npos);
}

// Stopped from outside and brought back by the shell's fg.
TEST_F(TerminalEndToEnd, AStoppedEditorGivesTheTerminalBackAndRepaintsWhenContinued) {
    // An interactive bash has job control: it reports the stopped editor and offers `fg`. Without
    // start-up files, the prompt stays the one set here.
    TmuxSession tmux(dir.path(), "env PS1='$ ' bash --norc --noprofile -i");
    ASSERT_TRUE(tmux.waitForText("$"));
    tmux.type(editorBinary());
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    tmux.type("hello");
    ASSERT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[1], "hello"); }));
    const int pid = tmux.editorPid();
    // A pid of 0 must not reach `kill`, which would then signal the test's own process group.
    ASSERT_NE(pid, 0);

    // SIGTSTP can be caught, which lets the editor leave the alternate screen before it stops.
    ASSERT_EQ(::kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(tmux.waitForText("Stopped")) << dump(tmux.screen());
    EXPECT_EQ(tmux.tmux("display-message -p -t 0 '#{alternate_on}'"), "0\n");
    // Zero milliseconds, because the title is expected to be gone and a longer limit would just be
    // waited out.
    EXPECT_FALSE(tmux.waitForText("<UNTITLED>", std::chrono::milliseconds(0)));

    tmux.type("fg");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[0], "Insert") && startsWith(s[1], "hello"); }))
        << dump(tmux.screen());
    EXPECT_TRUE(tmux.waitForText("<UNTITLED>"));
    // The new text joins the old one, so the cursor position has survived the stop as well.
    tmux.type(" world");
    EXPECT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[1], "hello world"); })) << dump(tmux.screen());
}

// Whatever was written over the screen while the editor stood still is painted over.
TEST_F(TerminalEndToEnd, AContinuedEditorRepaintsEverything) {
    TmuxSession tmux(dir.path(), editorBinary());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    tmux.type("hello");
    ASSERT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[1], "hello"); }));
    const int pid = tmux.editorPid();
    ASSERT_NE(pid, 0);
    // SIGSTOP cannot be caught: the editor gets no chance to prepare, and SIGCONT is its first
    // sign that it was stopped.
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const std::string tty = tmux.tmux("display-message -p -t 0 '#{pane_tty}'");
    // Writes straight to the pane's terminal, behind the editor's back: cursor home, clear the
    // screen, then the word on the top row. `substr` drops the newline that ends tmux's answer.
    ASSERT_EQ(std::system(("printf '\\033[H\\033[2Jscribbled' > " + tty.substr(0, tty.size() - 1)).c_str()), 0);
    ASSERT_TRUE(tmux.waitForText("scribbled"));
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_TRUE(tmux.waitFor([](const Screen& s) {
        return startsWith(s[0], "Insert") && startsWith(s[1], "hello") && s[0].find("scribbled") == std::string::npos;
    })) << dump(tmux.screen());
}

}  // namespace
}  // namespace okupad::test
