/*
 * Runs the editor in a tmux pane and follows a lesson from disk, through keys and prompts, back to
 * disk. Each test writes its lesson first and then starts the editor in the same directory. The
 * editor is a separate process, so the keys wait until the screen shows what they answer. At the
 * end the files are compared byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

class LessonsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    WorkDirectory dir;
};

TEST_F(LessonsEndToEnd, OpensEditsSavesWithBackupAndLeaves) {
    // The empty first line takes the typed text. The lone byte E4 is not valid UTF-8, and it must
    // come through the save unchanged.
    const std::string original = "\r\nsecond line\r\n\xE4 third\r\n";
    dir.write("lesson3.oku", original);
    // The shell notes the exit status: tmux does not always collect it from a pane.
    TmuxSession tmux(dir.path(), editorBinary() + " lesson3; echo $? >exit-status");
    ASSERT_TRUE(tmux.waitForText("<LESSON3.OKU>"));
    ASSERT_TRUE(tmux.waitForText("second line"));

    tmux.type("New text");
    ASSERT_TRUE(tmux.waitForText("New text"));
    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved (.OKU): (LESSON3.OKU):"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eturn (Q)uit"));
    tmux.type("r");
    ASSERT_TRUE(tmux.waitForText("LESSON3.OKU exists. Replace (Y/N)"));
    tmux.type("y");
    ASSERT_TRUE(tmux.waitForText("Esc-End F1-Help"));

    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("Save document (Y/n) Yes"));
    tmux.type("n");
    ASSERT_TRUE(tmux.waitForText("Exit OKUPAD (y/N) No"));
    tmux.type("y");
    ASSERT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return dir.exists("exit-status"); }));
    // The redirection creates the file before echo fills it, so the content needs a wait of its
    // own.
    EXPECT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return dir.read("exit-status") == "0\n"; }))
        << dir.read("exit-status");

    EXPECT_EQ(dir.read("LESSON3.BAK"), original);
    EXPECT_EQ(dir.read("LESSON3.OKU"), "New text\r\nsecond line\r\n\xE4 third\r\n");
    EXPECT_FALSE(dir.exists("lesson3.oku"));
    EXPECT_TRUE(dir.exists("file1.BUF"));
}

TEST_F(LessonsEndToEnd, AUtf8LessonIsAskedAboutConvertedAndSavedAsCodePage437) {
    // "café “ok”" and "– 5 €" as another editor saves them.
    const std::string original = "caf\xc3\xa9 \xe2\x80\x9cok\xe2\x80\x9d\n\xe2\x80\x93 5 \xe2\x82\xac\n";
    dir.write("utf.oku", original);
    TmuxSession tmux(dir.path(), editorBinary() + " utf");
    ASSERT_TRUE(tmux.waitForText("UTF.OKU looks like UTF-8 text. Convert (Y/N)"));
    tmux.type("y");
    // The accented letter, the curly quotes and the dash all have a code page 437 form or a plain
    // substitute; only the euro sign is left, hence 1.
    ASSERT_TRUE(tmux.waitForText("Read as UTF-8: 1 characters without a code page 437 form are \"?\""));
    const std::vector<std::string> rows = tmux.screen();
    // The expected text is ten bytes, as the accented letter takes two; asking for eleven also
    // checks that nothing follows it on the row.
    EXPECT_EQ(rows[1].substr(0, 11), "caf\xc3\xa9 \"ok\"") << "é shown as itself, the quotes straight";
    EXPECT_EQ(rows[2].substr(0, 5), "- 5 ?");

    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved (.OKU): (UTF.OKU):"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eturn (Q)uit"));
    tmux.type("r");
    ASSERT_TRUE(tmux.waitForText("UTF.OKU exists. Replace (Y/N)"));
    tmux.type("y");
    ASSERT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return dir.exists("UTF.BAK"); }));
    EXPECT_TRUE(tmux.waitFor(
        [&](const std::vector<std::string>&) { return dir.read("UTF.OKU") == "caf\x82 \"ok\"\r\n- 5 ?\r\n"; }))
        << dir.read("UTF.OKU");
    EXPECT_EQ(dir.read("UTF.BAK"), original);
}

}  // namespace
}  // namespace okupad::test
