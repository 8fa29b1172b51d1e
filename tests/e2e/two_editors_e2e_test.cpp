#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

class TwoEditors : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        dir.write("LESSON1.OKU", "first\r\nsecond\r\n");
    }
    // Tells one file from another that took its name.
    ino_t inodeOf(const std::string& name) const {
        struct stat info {};
        return ::stat((dir / name).c_str(), &info) == 0 ? info.st_ino : 0;
    }
    bool until(TmuxSession& tmux, const std::function<bool()>& condition) {
        return tmux.waitFor([&](const std::vector<std::string>&) { return condition(); });
    }
    void save(TmuxSession& tmux) {
        tmux.keys({"F7"});
        ASSERT_TRUE(tmux.waitForText("File to be saved (.OKU): (LESSON1.OKU):"));
        tmux.keys({"Enter"});
        ASSERT_TRUE(tmux.waitForText("(R)eturn (Q)uit"));
        tmux.type("r");
        ASSERT_TRUE(tmux.waitForText("LESSON1.OKU exists. Replace (Y/N)"));
        tmux.type("y");
    }
    void leave(TmuxSession& tmux) {
        tmux.keys({"Escape"});
        ASSERT_TRUE(tmux.waitForText("Save document (Y/n) Yes"));
        tmux.type("n");
        ASSERT_TRUE(tmux.waitForText("Exit OKUPAD (y/N) No"));
        tmux.type("y");
        ASSERT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return tmux.paneDead(); }));
    }
    WorkDirectory dir;
};

// Two editors in one work directory on one lesson: the second is told and
// asks before its first save over the lesson, and leaves the first one's
// work file alone, at start, at F8 and at its end.
TEST_F(TwoEditors, TheSecondIsToldAsksOnceBeforeSavingAndLeavesTheFirstOnesFilesAlone) {
    TmuxSession first(dir.path(), editorBinary() + " LESSON1");
    ASSERT_TRUE(first.waitForText("<LESSON1.OKU>"));
    ASSERT_TRUE(dir.exists("file1.BUF"));
    const ino_t firstWorkFile = inodeOf("file1.BUF");
    EXPECT_EQ(first.screen()[24].find("open in another"), std::string::npos) << first.screen()[24];

    TmuxSession second(dir.path(), editorBinary() + " LESSON1");
    ASSERT_TRUE(second.waitForText("LESSON1.OKU is open in another okupad")) << second.tmux("capture-pane -p");
    const int secondPid = second.editorPid();
    const std::string ownWorkFile = "file1-" + std::to_string(secondPid) + ".BUF";
    EXPECT_TRUE(dir.exists(ownWorkFile));
    EXPECT_EQ(inodeOf("file1.BUF"), firstWorkFile);

    second.type("new ");
    ASSERT_TRUE(second.waitForText("new first"));
    save(second);
    ASSERT_TRUE(second.waitForText("LESSON1.OKU is open in another okupad. Replace (Y/N)"));
    second.type("y");
    ASSERT_TRUE(until(second, [&] { return dir.read("LESSON1.OKU") == "new first\r\nsecond\r\n"; }));

    // Agreed once, the next save over it asks only the usual question.
    second.type("again ");
    ASSERT_TRUE(second.waitForText("new again first"));
    save(second);
    ASSERT_TRUE(until(second, [&] { return dir.read("LESSON1.OKU") == "new again first\r\nsecond\r\n"; }))
        << second.tmux("capture-pane -p");

    second.keys({"F8"});
    ASSERT_TRUE(second.waitForText("Clear workspace (Y/N)"));
    second.type("y");
    ASSERT_TRUE(second.waitFor([](const std::vector<std::string>& rows) { return rows[1].find("again") == std::string::npos; }));
    EXPECT_EQ(inodeOf("file1.BUF"), firstWorkFile);
    EXPECT_TRUE(dir.exists(ownWorkFile));

    leave(second);
    EXPECT_TRUE(until(second, [&] { return !dir.exists(ownWorkFile); }));
    EXPECT_EQ(inodeOf("file1.BUF"), firstWorkFile);

    // The first one's save over the lesson the second saved is refused
    // unless meant: the file changed on disk since it read it.
    save(first);
    ASSERT_TRUE(first.waitForText("LESSON1.OKU changed on disk. Replace (Y/N)")) << first.tmux("capture-pane -p");
    first.type("n");
    EXPECT_EQ(dir.read("LESSON1.OKU"), "new again first\r\nsecond\r\n");
    leave(first);
}

// Whether an editor on the lesson is still there decides: one that ended,
// cleanly or killed outright, is no longer named.
TEST_F(TwoEditors, AnEditorThatEndedIsNoLongerNamed) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::filesystem::path notes = runtime != nullptr && *runtime == '/'
                                            ? std::filesystem::path(runtime) / "okupad"
                                            : std::filesystem::path("/tmp/okupad-" + std::to_string(::geteuid()));
    std::filesystem::path killedNote;
    {
        TmuxSession killed(dir.path(), editorBinary() + " LESSON1");
        ASSERT_TRUE(killed.waitForText("<LESSON1.OKU>"));
        killedNote = notes / ("okupad-" + std::to_string(killed.editorPid()) + ".open");
        EXPECT_TRUE(std::filesystem::exists(killedNote));
        ASSERT_EQ(::kill(killed.editorPid(), SIGKILL), 0);
        ASSERT_TRUE(killed.waitFor([&](const std::vector<std::string>&) { return killed.paneDead(); }));
    }
    {
        TmuxSession ended(dir.path(), editorBinary() + " LESSON1");
        ASSERT_TRUE(ended.waitForText("<LESSON1.OKU>"));
        EXPECT_FALSE(std::filesystem::exists(killedNote)) << "a note no running editor owns is cleared";
        EXPECT_EQ(ended.screen()[24].find("open in another"), std::string::npos) << ended.screen()[24];
        EXPECT_TRUE(dir.exists("file1.BUF"));
        EXPECT_FALSE(dir.exists("file1-" + std::to_string(ended.editorPid()) + ".BUF"));
        leave(ended);
    }
    TmuxSession last(dir.path(), editorBinary() + " LESSON1");
    ASSERT_TRUE(last.waitForText("<LESSON1.OKU>"));
    EXPECT_EQ(last.screen()[24].find("open in another"), std::string::npos) << last.screen()[24];
    leave(last);
}

}  // namespace
}  // namespace okupad::test
