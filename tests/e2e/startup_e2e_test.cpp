#include <gtest/gtest.h>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    WorkDirectory dir;
};

TEST_F(EndToEnd, StartsTypesAndCyclesTheMenu) {
    TmuxSession tmux(dir.path(), editorBinary());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    auto rows = tmux.screen();
    EXPECT_EQ(rows[0].substr(0, 10), "Insert    ");
    EXPECT_EQ(rows[23].substr(0, 31), "To change menu, press CTRL-K   ");
    EXPECT_EQ(rows[24].substr(0, 15), "Esc-End F1-Help");

    tmux.type("Hello world");
    ASSERT_TRUE(tmux.waitForText("Hello world"));
    EXPECT_TRUE(tmux.waitForText(" 1 , 12 "));
    tmux.keys({"C-k"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& r) { return r[23].rfind("Esc-End", 0) == 0; }));
    EXPECT_EQ(tmux.screen()[24].substr(0, 9), "^ A-UPPER");
}

}  // namespace
}  // namespace okupad::test
