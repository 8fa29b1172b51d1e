#include <gtest/gtest.h>

#include <filesystem>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

// CTRL-G in examples/ with the stand-in runner on PATH, as the README has it:
// the runner shows the hand-off files and starts the editor again, which
// comes back to the same lesson and row.
TEST(ExamplesEndToEnd, StandInRunnerShowsTheHandOffAndReturns) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    WorkDirectory dir;
    std::filesystem::copy(std::string(OKUPAD_SOURCE_DIR) + "/examples", dir.path(),
                          std::filesystem::copy_options::recursive);
    const std::string editor = editorBinary();
    TmuxSession tmux(dir.path(), "env OKUPAD='" + editor + "' PATH=\"$PWD/bin:$PATH\" '" + editor + "' welcome");
    ASSERT_TRUE(tmux.waitForText("<WELCOME.OKU>"));
    tmux.keys({"Down", "Down", "C-g"});
    ASSERT_TRUE(tmux.waitForText("Stand-in lesson runner"));
    EXPECT_TRUE(tmux.waitForText("    WELCOME.OKU"));
    EXPECT_TRUE(tmux.waitForText("OKUBUFF.ACE: the lesson text, 18 lines"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("<WELCOME.OKU>"));
    EXPECT_TRUE(tmux.waitForText(" 3 , 1 "));
    EXPECT_FALSE(dir.exists("OKUPASS.ACE"));
    EXPECT_TRUE(dir.exists("OKUBUFF.ACE"));
}

}  // namespace
}  // namespace okupad::test
