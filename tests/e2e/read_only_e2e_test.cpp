// The editor started by a user who may not write the current directory nor
// the lesson in it: the tests run as root, who may write anything, so the
// editor runs as "nobody" there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

constexpr int nobody = 65534;

std::string asNobody(const std::string& command) {
    const std::string id = std::to_string(nobody);
    return "setpriv --reuid=" + id + " --regid=" + id + " --clear-groups " + command;
}

// A DOS-style name for a Unix path: "\" between the components.
std::string dosName(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool onScreen(TmuxSession& tmux, const std::string& text) {
    for (const std::string& row : tmux.screen())
        if (row.find(text) != std::string::npos) return true;
    return false;
}

TEST(ReadOnlyEndToEnd, StartsWithoutAnErrorScreenAndRefusesTheSaveAtOnce) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "setpriv is not installed";
    if (::geteuid() != 0) GTEST_SKIP() << "only root can start the editor as another user";
    if (std::system(asNobody(editorBinary() + " --version >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "the user nobody cannot run " << editorBinary();

    TempDir lessons;
    TempDir own;  // $TMPDIR of the user, who makes the private directory in it
    TempDir out;  // a writable place for the save under another name
    lessons.write("LESSON1.OKU", "first line\r\nsecond line\r\n");
    ASSERT_EQ(::chmod((lessons / "LESSON1.OKU").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(lessons.path().c_str(), 0555), 0);
    ASSERT_EQ(::chown(own.path().c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chown(out.path().c_str(), nobody, nobody), 0);
    // The temporary directory's parent must let the user through.
    struct stat parent{};
    ASSERT_EQ(::stat(lessons.path().parent_path().c_str(), &parent), 0);
    if ((parent.st_mode & S_IXOTH) == 0) GTEST_SKIP() << lessons.path().parent_path() << " cannot be entered by nobody";

    const std::string privateDirectory = own.path().string() + "/okupad-" + std::to_string(nobody) + "/";
    TmuxSession tmux(lessons.path(), asNobody("env -u XDG_RUNTIME_DIR TMPDIR=" + own.path().string() +
                                              " OKUPAD_TEMPO=0 " + editorBinary() + " lesson1"));
    ASSERT_TRUE(tmux.waitForText("first line"));
    ASSERT_TRUE(tmux.waitForText("Work files in " + privateDirectory));
    EXPECT_TRUE(onScreen(tmux, "LESSON1.OKU is read-only"));
    EXPECT_FALSE(onScreen(tmux, "Error"));
    struct stat made{};
    ASSERT_EQ(::stat(privateDirectory.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0700u);
    EXPECT_EQ(made.st_uid, static_cast<uid_t>(nobody));
    EXPECT_TRUE(std::filesystem::exists(privateDirectory + "file1.BUF"));

    tmux.type("new ");
    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved"));
    tmux.keys({"Enter"});
    // Far sooner than the six seconds the backup pause would take.
    ASSERT_TRUE(tmux.waitForText("Permission denied: LESSON1.OKU", std::chrono::seconds(3)));
    EXPECT_FALSE(onScreen(tmux, "Saving file"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("new first line"));
    EXPECT_EQ(lessons.read("LESSON1.OKU"), "first line\r\nsecond line\r\n");

    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved"));
    tmux.type(dosName(out.path().string()) + "\\MINE");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eturn (Q)uit"));
    tmux.type("Q");
    ASSERT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return tmux.paneDead(); }));
    EXPECT_EQ(out.read("MINE.OKU"), "new first line\r\nsecond line\r\n");
}

}  // namespace
}  // namespace okupad::test
