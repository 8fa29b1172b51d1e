#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

class MovementEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    WorkDirectory dir;
};

// Screen rows (1-based) whose column 80 shows the end marker: a left arrow
// on a UTF-8 terminal, "<" elsewhere. The text before it is plain ASCII.
std::vector<int> markerRows(const std::vector<std::string>& screen) {
    std::vector<int> rows;
    for (int r = 2; r <= 23; ++r) {
        const std::string& row = screen[r - 1];
        for (const std::string marker : {"\u2190", "<"}) {
            if (row.size() == 79 + marker.size() && row.ends_with(marker)) rows.push_back(r);
        }
    }
    return rows;
}

// The row begins with the text followed by blanks (the pane drops trailing blanks).
bool rowShows(const std::string& row, const std::string& text) {
    return row.rfind(text, 0) == 0 && (row.size() == text.size() || row[text.size()] == ' ');
}

TEST_F(MovementEndToEnd, TypedRowsScrollPageAndJumpToTheEnds) {
    TmuxSession tmux(dir.path(), editorBinary());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    for (int n = 1; n <= 30; ++n) {
        tmux.type("line " + std::to_string(n));
        tmux.keys({"Down", "Home"});
    }
    auto showing = [&](int row, const std::string& text, const std::string& figures) {
        return tmux.waitFor([&](const std::vector<std::string>& s) {
            return rowShows(s[row - 1], text) && s[0].find(figures) != std::string::npos;
        });
    };

    // The cursor stands on line 31, below the text, on the bottom row.
    ASSERT_TRUE(showing(2, "line 10", "  31 , 1 ")) << tmux.screen()[1];
    auto screen = tmux.screen();
    EXPECT_TRUE(rowShows(screen[21], "line 30"));
    EXPECT_EQ(markerRows(screen), std::vector<int>{22});

    tmux.keys({"PPage"});
    ASSERT_TRUE(showing(2, "line 1", "  22 , 1 ")) << tmux.screen()[0];
    EXPECT_EQ(markerRows(tmux.screen()), std::vector<int>{});

    tmux.keys({"Down", "Down", "F3"});
    ASSERT_TRUE(showing(2, "line 1", "  1 , 1 ")) << tmux.screen()[0];

    tmux.keys({"F4"});
    ASSERT_TRUE(showing(2, "line 9", "  30 , 1 ")) << tmux.screen()[0];
    screen = tmux.screen();
    EXPECT_TRUE(rowShows(screen[22], "line 30"));
    EXPECT_EQ(markerRows(screen), std::vector<int>{});

    tmux.keys({"NPage"});
    ASSERT_TRUE(showing(2, "line 20", "  30 , 1 ")) << tmux.screen()[0];
    screen = tmux.screen();
    EXPECT_TRUE(rowShows(screen[11], "line 30"));
    EXPECT_EQ(markerRows(screen), std::vector<int>{12});
}

}  // namespace
}  // namespace okupad::test
