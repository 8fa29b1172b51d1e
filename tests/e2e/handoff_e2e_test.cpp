#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

// Stand-ins for the programs outside the editor, first on PATH: the lesson
// runner starts the editor again where it was, and the help viewer and the
// shell show a line and wait for Enter.
class OutsidePrograms : public ::testing::Test {
protected:
    // A skip in SetUp() keeps the test body from running, so the tests can rely on tmux and on the
    // three scripts being there.
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        std::filesystem::create_directory(bin);
        // exec lets the editor take the place of the script's shell, so no extra process stays
        // between the editor and the terminal.
        script("oku", "exec " + editorBinary());
        // The arguments are echoed so that a test can check what the editor passed; the read keeps
        // the line on the screen until Enter is pressed.
        script("zqhelp", "echo \"HELP VIEWER $*\"; read answer");
        script("fakeshell", "echo 'FAKE SHELL'; read answer");
    }

    void script(const std::string& name, const std::string& body) const {
        // The stream is a temporary and is closed at the end of this statement, so the script is
        // complete before it is made executable. A script of the same name is overwritten.
        std::ofstream(bin / name) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(bin / name, std::filesystem::perms::owner_all);
    }

    std::string command(const std::string& arguments = {}) const {
        const char* path = std::getenv("PATH");
        return "PATH=" + bin.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin") +
               " SHELL=" + (bin / "fakeshell").string() + " " + editorBinary() + arguments;
    }

    void writeLesson(const std::string& name, int lines) const {
        std::ofstream out(dir.path() / name, std::ios::binary);
        for (int n = 1; n <= lines; ++n) out << "line " << n << "\r\n";
    }

    // Rows count from 1 here, as on the screen, while the vector counts from 0.
    static bool rowStarts(const std::vector<std::string>& rows, int row, const std::string& text) {
        return rows[row - 1].rfind(text, 0) == 0;
    }

    WorkDirectory dir;
    // Built from dir, so it must stay declared after it: members are initialized in the order of
    // their declaration.
    std::filesystem::path bin = dir.path() / "bin";
};

TEST_F(OutsidePrograms, ALessonRunComesBackToTheSamePlace) {
    writeLesson("LESSON1.OKU", 40);
    TmuxSession tmux(dir.path(), command(" lesson1"));
    ASSERT_TRUE(tmux.waitForText("<LESSON1.OKU>"));
    ASSERT_TRUE(tmux.waitFor([](const auto& rows) { return rows[1] == "line 1"; }));
    tmux.keys({"NPage", "Down", "F9", "Down", "Down", "End", "F9"});
    ASSERT_TRUE(tmux.waitForText("COPY: 3 LINES"));
    tmux.keys({"Down", "Down", "Down"});
    tmux.type("!");
    ASSERT_TRUE(tmux.waitForText("line 18!"));
    std::vector<std::string> before = tmux.screen();
    ASSERT_EQ(before[1], "line 12") << "the window starts below the first line";
    ASSERT_EQ(before[7], "line 18!");

    tmux.keys({"C-g"});
    // The editor started again: the state file is gone and the cursor is back at the margin.
    ASSERT_TRUE(tmux.waitFor([&](const auto& rows) {
        // Column 1 is what tells the new screen from the old one: before the run the cursor stood
        // in column 9, behind the typed "!".
        return dir.exists("OKUBUFF.ACE") && !dir.exists("OKUPASS.ACE") && rows[0].find(" 18 , 1 ") != std::string::npos;
    })) << tmux.screen()[0];
    std::vector<std::string> after = tmux.screen();
    EXPECT_NE(after[0].find("<LESSON1.OKU>"), std::string::npos);
    EXPECT_NE(after[0].find("COPY: 3 LINES"), std::string::npos);
    for (int r = 2; r <= 23; ++r) EXPECT_EQ(after[r - 1], before[r - 1]) << "row " << r;
    EXPECT_FALSE(tmux.paneDead());

    tmux.keys({"F10"});
    ASSERT_TRUE(tmux.waitFor([](const auto& rows) { return rows[10] == "line 18!"; })) << tmux.screen()[10];
    after = tmux.screen();
    EXPECT_EQ(after[7], "line 13");
    EXPECT_EQ(after[8], "line 14");
    EXPECT_EQ(after[9], "line 15");
}

TEST_F(OutsidePrograms, HelpAndShellReturnToTheDocument) {
    TmuxSession tmux(dir.path(), command());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    tmux.type("abc");
    ASSERT_TRUE(tmux.waitForText(" 1 , 4 "));

    tmux.keys({"F1"});
    ASSERT_TRUE(tmux.waitForText("HELP VIEWER oku.hlp"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitFor([](const auto& rows) { return rowStarts(rows, 2, "abc ") && rows[0].find("<UNTITLED>") != std::string::npos; }));

    tmux.keys({"C-F1"});
    ASSERT_TRUE(tmux.waitForText("FAKE SHELL"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitFor([](const auto& rows) { return rowStarts(rows, 2, "abc ") && rows[0].find("<UNTITLED>") != std::string::npos; }));
    // The cursor is back behind the typed text: typing goes on there.
    tmux.type("d");
    EXPECT_TRUE(tmux.waitFor([](const auto& rows) { return rowStarts(rows, 2, "abcd "); }));
}

TEST_F(OutsidePrograms, AMissingRunnerIsReportedAndEditingGoesOn) {
    std::filesystem::remove(bin / "oku");
    TmuxSession tmux(dir.path(), command());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    tmux.type("abc");
    ASSERT_TRUE(tmux.waitForText(" 1 , 4 "));
    tmux.keys({"C-g"});
    ASSERT_TRUE(tmux.waitForText("Error  53   Ref: 5307"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitFor([](const auto& rows) { return rowStarts(rows, 2, "abc ") && rows[0].find("<NONAME.OKU>") != std::string::npos; }));
    EXPECT_TRUE(dir.exists("OKUBUFF.ACE"));
    EXPECT_FALSE(dir.exists("OKUPASS.ACE"));
    // What is saved afterwards is what the next start opens, under its own name.
    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved (.OKU): (NONAME.OKU):")) << tmux.screen()[24];
    tmux.type("MINE");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eturn (Q)uit")) << tmux.screen()[24];
    tmux.keys({"Q"});
    ASSERT_TRUE(tmux.waitFor([&](const auto&) { return tmux.paneDead() && dir.exists("MINE.OKU"); }));
    TmuxSession again(dir.path(), command(" mine"));
    ASSERT_TRUE(again.waitForText("<MINE.OKU>"));
    EXPECT_TRUE(again.waitFor([](const auto& rows) { return rowStarts(rows, 2, "abc"); }));
}

// A hang-up while the runner's failure is on the screen: the state file is
// already gone, so the next plain start opens no old hand-off.
TEST_F(OutsidePrograms, AHangUpOnTheRunnersErrorLeavesNoStateFile) {
    std::filesystem::remove(bin / "oku");
    TmuxSession tmux(dir.path(), command());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    tmux.type("abc");
    ASSERT_TRUE(tmux.waitForText(" 1 , 4 "));
    tmux.keys({"C-g"});
    ASSERT_TRUE(tmux.waitForText("Error  53   Ref: 5307"));
    ASSERT_EQ(::kill(tmux.editorPid(), SIGHUP), 0);
    ASSERT_TRUE(tmux.waitFor([&](const auto&) { return tmux.paneDead(); }));
    EXPECT_FALSE(dir.exists("OKUPASS.ACE"));
    EXPECT_EQ(dir.read("file2.BUF"), "abc\r\n");
}

// Two authors, one directory: while the first one's run has not returned,
// the second one's CTRL-G is refused and the first one's text comes back.
TEST_F(OutsidePrograms, ASecondRunFromTheSameDirectoryIsRefusedWhileOneIsOut) {
    script("oku", "echo 'RUNNER WAITING'; while [ ! -e go ]; do sleep 0.05; done; exec " + editorBinary());
    TmuxSession first(dir.path(), command());
    TmuxSession second(dir.path(), command());
    ASSERT_TRUE(first.waitForText("<UNTITLED>"));
    ASSERT_TRUE(second.waitForText("<UNTITLED>"));
    first.type("first author");
    ASSERT_TRUE(first.waitForText(" 1 , 13 "));
    first.keys({"C-g"});
    ASSERT_TRUE(first.waitForText("RUNNER WAITING")) << first.tmux("capture-pane -p");
    second.type("second author");
    ASSERT_TRUE(second.waitForText(" 1 , 14 "));
    second.keys({"C-g"});
    ASSERT_TRUE(second.waitForText("A lesson run from here has not returned (OKUPASS.ACE): CTRL-G refused"))
        << second.tmux("capture-pane -p");
    EXPECT_EQ(dir.read("OKUBUFF.ACE"), "first author\r\n");
    EXPECT_TRUE(second.waitFor([](const auto& rows) { return rowStarts(rows, 2, "second author"); }));
    dir.write("go", "");
    EXPECT_TRUE(first.waitFor([](const auto& rows) {
        return rowStarts(rows, 2, "first author") && rows[0].find("<NONAME.OKU>") != std::string::npos;
    })) << first.tmux("capture-pane -p");
}

TEST_F(OutsidePrograms, ALongLineComesBackWholeFromALessonRun) {
    const std::string lesson = "short\r\n" + std::string(70, 'a') + " " + std::string(49, 'b') + "\r\nend\r\n";
    dir.write("LESSON1.OKU", lesson);
    TmuxSession tmux(dir.path(), command(" lesson1"));
    ASSERT_TRUE(tmux.waitForText("<LESSON1.OKU>"));
    tmux.keys({"C-g"});
    // Before the hand-off has begun the screen already looks as after its
    // return: the buffer written tells that it began.
    EXPECT_TRUE(tmux.waitFor([&](const auto&) { return dir.read("OKUBUFF.ACE") == lesson; })) << dir.read("OKUBUFF.ACE");
    ASSERT_TRUE(tmux.waitFor([&](const auto& rows) {
        return !dir.exists("OKUPASS.ACE") && rows[0].find("<LESSON1.OKU>") != std::string::npos;
    }));
    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved (.OKU): (LESSON1.OKU):")) << tmux.screen()[24];
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eturn (Q)uit")) << tmux.screen()[24];
    tmux.keys({"R"});
    ASSERT_TRUE(tmux.waitForText("LESSON1.OKU exists. Replace (Y/N)")) << tmux.screen()[24];
    tmux.keys({"Y"});
    ASSERT_TRUE(tmux.waitFor([&](const auto&) { return dir.exists("LESSON1.BAK") && dir.read("LESSON1.OKU") == lesson; }))
        << dir.read("LESSON1.OKU");
}

// The help viewer, the shell and the lesson runner start on a cleared
// terminal screen: nothing of what the terminal showed before the editor
// started is left around their first output.
TEST_F(OutsidePrograms, OutsideProgramsStartOnAClearedScreen) {
    // Replaces the script from SetUp(), which would start the editor at once and leave no time to
    // look at the runner's screen.
    script("oku", "echo RUNNER STARTED; read answer; exec " + editorBinary());
    struct Case {
        const char* key;
        std::vector<std::pair<int, std::string>> rows;  // every other row is empty
    };
    const Case cases[] = {
        {"F1", {{1, "HELP VIEWER oku.hlp"}}},
        {"C-F1", {{1, "FAKE SHELL"}}},
        {"C-g", {{12, std::string(32, ' ') + "Run OKU Program..."}, {13, "RUNNER STARTED"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The echoed line is on the terminal before the editor starts; it would show up below if
        // the screen were not cleared.
        TmuxSession tmux(dir.path(), "sh -c \"echo OLD SHELL LINE; " + command() + "\"");
        ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
        tmux.keys({c.key});
        // Waits for the lowest expected row, which is written last, so the rows above it are
        // already there.
        ASSERT_TRUE(tmux.waitForText(c.rows.back().second));
        // The 25 rows start out empty and only the listed ones are filled in. Comparing whole
        // screens makes a leftover in another row fail too.
        std::vector<std::string> expected(25);
        for (const auto& [row, text] : c.rows) expected[row - 1] = text;
        EXPECT_EQ(tmux.screen(), expected);
        tmux.keys({"Enter"});
        // None of the outside programs prints a "<", so it can only come from the document name in
        // the editor's top row.
        EXPECT_TRUE(tmux.waitForText("<"));
    }
}

}  // namespace
}  // namespace okupad::test
