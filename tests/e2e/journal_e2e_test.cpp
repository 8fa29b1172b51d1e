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

class KillNine : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    std::string journalOf(int pid) const { return "okupad-" + std::to_string(pid) + ".jnl"; }
    bool journalHolds(TmuxSession& tmux, int pid, const std::string& text) {
        return tmux.waitFor([&](const std::vector<std::string>&) {
            return dir.exists(journalOf(pid)) && dir.read(journalOf(pid)).find(text) != std::string::npos;
        });
    }
    bool noJournalLeft() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().extension() == ".jnl") return false;
        return true;
    }
    WorkDirectory dir;
};

// Typing and a paste, then a pause long enough for the
// journal, then kill -9: the next start offers the text back, and Y shows
// exactly what was on the screen, under the lesson's name, unsaved.
TEST_F(KillNine, TheNextStartRecoversTheTextOnTheScreen) {
    dir.write("LESSON1.OKU", "saved one\r\nsaved two\r\nsaved three\r\n");
    std::vector<std::string> before;
    {
        TmuxSession tmux(dir.path(), editorBinary() + " LESSON1");
        ASSERT_TRUE(tmux.waitForText("<LESSON1.OKU>"));
        const int pid = tmux.editorPid();
        ASSERT_NE(pid, 0);
        tmux.keys({"Down"});
        tmux.type("new ");
        tmux.paste("pasted line\r");
        tmux.type("typed last");
        ASSERT_TRUE(tmux.waitForText("typed last"));
        ASSERT_TRUE(journalHolds(tmux, pid, "typed last"));
        before = tmux.screen();
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        ASSERT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return tmux.paneDead(); }));
    }
    EXPECT_EQ(dir.read("LESSON1.OKU"), "saved one\r\nsaved two\r\nsaved three\r\n");
    TmuxSession tmux(dir.path(), editorBinary());
    ASSERT_TRUE(tmux.waitForText("Unsaved text of LESSON1.OKU from")) << tmux.tmux("capture-pane -p");
    tmux.type("Y");
    ASSERT_TRUE(tmux.waitForText("<LESSON1.OKU>"));
    ASSERT_TRUE(tmux.waitForText("typed last"));
    const std::vector<std::string> after = tmux.screen();
    for (int row = 2; row <= 23; ++row) EXPECT_EQ(after[row - 1], before[row - 1]) << "row " << row;
    tmux.keys({"F7", "Enter"});
    tmux.type("R");
    ASSERT_TRUE(tmux.waitForText("exists. Replace"));
    tmux.type("Y");
    ASSERT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return dir.exists("LESSON1.BAK"); }));
    EXPECT_EQ(dir.read("LESSON1.OKU"), "saved one\r\nnew pasted line\r\ntyped lastsaved two\r\nsaved three\r\n");
    EXPECT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return noJournalLeft(); }));
}

}  // namespace
}  // namespace okupad::test
