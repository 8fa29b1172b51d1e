#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

std::set<std::string> entries(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
}

class SaveFaultsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    WorkDirectory dir;
};

// Under a file size limit the write fails with "disk full" instead of the
// signal ending the editor: the lesson keeps its old text, and the rescue,
// which cannot be written anywhere either, says so and editing goes on.
TEST_F(SaveFaultsEndToEnd, AFileSizeLimitFailsTheSaveAndKeepsTheLesson) {
    std::string original;
    for (int i = 0; i < 40; ++i) original += "Line " + std::to_string(i) + " of a lesson longer than the limit\r\n";
    dir.write("LESSON.OKU", original);
    std::filesystem::create_directory(dir.path() / "home");
    TmuxSession tmux(dir.path(), "sh -c 'ulimit -f 1; HOME=" + (dir.path() / "home").string() + " " +
                                     editorBinary() + " lesson; echo \"ended $?\"; sleep 60'");
    ASSERT_TRUE(tmux.waitForText("<LESSON.OKU>"));
    tmux.type("changed ");
    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved (.OKU): (LESSON.OKU):")) << tmux.tmux("capture-pane -p");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eturn (Q)uit")) << tmux.tmux("capture-pane -p");
    tmux.keys({"r"});
    ASSERT_TRUE(tmux.waitForText("LESSON.OKU exists. Replace (Y/N)")) << tmux.tmux("capture-pane -p");
    tmux.keys({"y"});
    ASSERT_TRUE(tmux.waitForText("Error  61   Ref: 5109")) << tmux.tmux("capture-pane -p");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Error saving. The text could not be saved anywhere."))
        << tmux.tmux("capture-pane -p");
    // With the text nowhere else, editing goes on with it as it was.
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("changed Line 0 of a lesson")) << tmux.tmux("capture-pane -p");
    tmux.type("still ");
    EXPECT_TRUE(tmux.waitForText("changed still Line 0 of a lesson")) << tmux.tmux("capture-pane -p");
    EXPECT_FALSE(tmux.waitForText("ended", std::chrono::milliseconds(0)));
    EXPECT_EQ(dir.read("LESSON.OKU"), original);
    EXPECT_EQ(dir.read("LESSON.BAK"), original);
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"LESSON.OKU", "LESSON.BAK", "file1.BUF", "home"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "home"));
}

}  // namespace
}  // namespace okupad::test
