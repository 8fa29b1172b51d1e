#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

struct FifoCase {
    const char* name;
    const char* file;       // made a FIFO in the current directory
    const char* arguments;  // the command line
    const char* shown;      // what the editor shows once it has started
};

void PrintTo(const FifoCase& c, std::ostream* os) { *os << c.name; }

class FifoInPlaceOfAFile : public ::testing::TestWithParam<FifoCase> {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    WorkDirectory dir;
};

// Opening a FIFO for reading waits for a writer that never comes; the editor
// must neither hang nor read it, and must still hear a termination signal.
TEST_P(FifoInPlaceOfAFile, IsTakenAsMissing) {
    const FifoCase& c = GetParam();
    ASSERT_EQ(::mkfifo((dir.path() / c.file).c_str(), 0600), 0);
    TmuxSession tmux(dir.path(), "sh -c '" + editorBinary() + " " + c.arguments + "; echo \"ended $?\"; sleep 60'");
    ASSERT_TRUE(tmux.waitForText(c.shown)) << tmux.tmux("capture-pane -p");
    tmux.type("x");
    EXPECT_TRUE(tmux.waitForText(" 1 , 2 "));
    // Each answer waits for its question: a key close behind Esc would be read with it as one ALT key.
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("Save document (Y/n) Yes")) << tmux.tmux("capture-pane -p");
    tmux.type("n");
    ASSERT_TRUE(tmux.waitForText("Exit OKUPAD (y/N) No")) << tmux.tmux("capture-pane -p");
    tmux.type("y");
    EXPECT_TRUE(tmux.waitForText("ended 0")) << tmux.tmux("capture-pane -p");
}

INSTANTIATE_TEST_SUITE_P(
    Files, FifoInPlaceOfAFile,
    ::testing::Values(FifoCase{"lesson", "LESSON.OKU", "lesson", "<LESSON.OKU>"},
                      FifoCase{"configuration", "OKUPAD2.INI", "", "<UNTITLED>"},
                      FifoCase{"altKeys", "OKUKEYS.DAT", "", "<UNTITLED>"},
                      FifoCase{"handOffState", "OKUPASS.ACE", "", "<UNTITLED>"}));

}  // namespace
}  // namespace okupad::test
