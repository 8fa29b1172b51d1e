/*
 * Deletes lines, replaces a word throughout the text, undoes it all and saves, expecting the very
 * bytes the lesson began with. Each step waits for the row that proves it done before the next key
 * goes out. The undo keys take the changes back in reverse order, and each one covers a whole
 * command.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

class UndoEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    WorkDirectory dir;
};

bool rowStarts(const std::string& row, const std::string& text) { return row.rfind(text, 0) == 0; }

TEST_F(UndoEndToEnd, DeletionsAndAReplaceAllAreUndoneAndTheFileSavesUnchanged) {
    std::string original;
    for (int n = 1; n <= 30; ++n) original += "line " + std::to_string(n) + " of the lesson\r\n";
    dir.write("LESSON.OKU", original);
    TmuxSession tmux(dir.path(), editorBinary() + " lesson");
    ASSERT_TRUE(tmux.waitForText("<LESSON.OKU>"));
    ASSERT_TRUE(tmux.waitForText("line 1 of the lesson"));

    tmux.keys({"C-y"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) { return rowStarts(s[1], "line 2 "); }));
    tmux.keys({"F2"});
    ASSERT_TRUE(tmux.waitForText("Delete how many lines :"));
    tmux.type("3");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) { return rowStarts(s[1], "line 5 "); }));
    tmux.keys({"C-r"});
    ASSERT_TRUE(tmux.waitForText("Enter OLD/NEW :"));
    tmux.type("line/LINE");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(N)o more prompting"));
    tmux.type("n");
    // The replace pages on to the end of the text.
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) {
        return rowStarts(s[1], "LINE 27 ") && rowStarts(s[4], "LINE 30 ");
    })) << tmux.screen()[1];

    tmux.keys({"C-u"});
    // One key undoes all the replacements together and brings the window back to where the command
    // began.
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) { return rowStarts(s[1], "line 5 "); }));
    tmux.keys({"C-u"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) { return rowStarts(s[1], "line 2 "); }));
    tmux.keys({"C-u"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) {
        return rowStarts(s[1], "line 1 ") && s[0].find("  1 , 1 ") != std::string::npos;
    })) << tmux.screen()[0] << "\n" << tmux.screen()[1];

    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved (.OKU): (LESSON.OKU):"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eturn (Q)uit"));
    tmux.type("r");
    ASSERT_TRUE(tmux.waitForText("LESSON.OKU exists. Replace (Y/N)"));
    tmux.type("y");
    ASSERT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return dir.exists("LESSON.BAK"); }));
    ASSERT_TRUE(tmux.waitForText("Esc-End F1-Help"));
    EXPECT_EQ(dir.read("LESSON.OKU"), original);
    // The backup holds the file as it was before the save, which is the original too.
    EXPECT_EQ(dir.read("LESSON.BAK"), original);
}

}  // namespace
}  // namespace okupad::test
