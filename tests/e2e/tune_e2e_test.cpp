#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

using Screen = std::vector<std::string>;

// The tunes take their real time here. A key typed while one plays ends it
// and then counts as usual: the save over an existing lesson waits 6 seconds
// after "Backup is:", a missed search 2.
TEST(TuneEndToEnd, AKeyTypedWhileATunePlaysEndsItAndCounts) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    WorkDirectory dir;
    dir.write("OLD.OKU", "old text\r\n");
    TmuxSession tmux(dir.path(), "env OKUPAD_TEMPO=1 " + editorBinary() + " old");
    ASSERT_TRUE(tmux.waitForText("<OLD.OKU>"));
    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved (.OKU): (OLD.OKU):")) << tmux.screen()[24];
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eturn (Q)uit"));
    tmux.keys({"r"});
    ASSERT_TRUE(tmux.waitForText("OLD.OKU exists. Replace (Y/N)"));
    tmux.keys({"y"});
    ASSERT_TRUE(tmux.waitForText("Backup is:OLD.BAK"));
    tmux.type("x");
    EXPECT_TRUE(tmux.waitFor([](const Screen& s) { return s[1].rfind("xold text", 0) == 0; }, std::chrono::seconds(3)))
        << tmux.screen()[1];
    EXPECT_EQ(dir.read("OLD.OKU"), "old text\r\n");
    EXPECT_EQ(dir.read("OLD.BAK"), "old text\r\n");

    tmux.keys({"C-s"});
    ASSERT_TRUE(tmux.waitForText("Enter search string"));
    tmux.type("nowhere");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("NO MATCH"));
    tmux.type("y");
    EXPECT_TRUE(tmux.waitFor(
        [](const Screen& s) {
            for (int r = 1; r <= 22; ++r)
                if (s[r].find('y') != std::string::npos) return true;
            return false;
        },
        std::chrono::milliseconds(1500)));
}

}  // namespace
}  // namespace okupad::test
