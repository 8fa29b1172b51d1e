#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

class MouseEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    WorkDirectory dir;
};

// Raw bytes into the pane, as a terminal sends its mouse reports; no client
// is needed for them.
void sendBytes(TmuxSession& tmux, const std::string& bytes) {
    std::string hex;
    for (unsigned char b : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, " %02x", b);
        hex += pair;
    }
    tmux.tmux("send-keys -t 0 -H" + hex);
}

std::string sgr(int button, int col, int row, char final) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row) + final;
}

void click(TmuxSession& tmux, int row, int col) { sendBytes(tmux, sgr(0, col, row, 'M') + sgr(0, col, row, 'm')); }

// Whether the program in the pane asked for SGR reports of presses and drags.
std::string mouseModes(TmuxSession& tmux) {
    return tmux.tmux("display-message -p -t 0 '#{mouse_sgr_flag}#{mouse_button_flag}'");
}

bool rowShows(const std::string& row, const std::string& text) {
    return row.rfind(text, 0) == 0 && (row.size() == text.size() || row[text.size()] == ' ');
}

TEST_F(MouseEndToEnd, ClickWheelDragAndMenuLabels) {
    TmuxSession tmux(dir.path(), "SHELL=/bin/sh " + editorBinary());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    EXPECT_EQ(mouseModes(tmux), "11\n");
    for (int n = 1; n <= 30; ++n) {
        tmux.type("line " + std::to_string(n));
        tmux.keys({"Down", "Home"});
    }
    auto showing = [&](int row, const std::string& text, const std::string& figures) {
        return tmux.waitFor([&](const std::vector<std::string>& s) {
            return rowShows(s[row - 1], text) && s[0].find(figures) != std::string::npos;
        });
    };
    ASSERT_TRUE(showing(2, "line 10", "  31 , 1 ")) << tmux.screen()[0];

    // A notch up: three lines, the cursor kept on its row as an arrow at the edge keeps it.
    sendBytes(tmux, sgr(64, 10, 10, 'M'));
    ASSERT_TRUE(showing(2, "line 7", "  28 , 1 ")) << tmux.screen()[0] << "\n" << tmux.screen()[1];
    sendBytes(tmux, sgr(65, 10, 10, 'M') + sgr(64, 10, 10, 'M') + sgr(64, 10, 10, 'M'));
    ASSERT_TRUE(showing(2, "line 4", "  22 , 1 ")) << tmux.screen()[0];

    // Row 5 shows line 7; the click puts the cursor on its fourth column.
    click(tmux, 5, 4);
    ASSERT_TRUE(showing(5, "line 7", "   7 , 4 ")) << tmux.screen()[0];
    // Past the line length the cursor stops where the right arrow stops.
    click(tmux, 6, 80);
    ASSERT_TRUE(showing(6, "line 8", "   8 , 79 ")) << tmux.screen()[0];

    // A drag from line 4 column 1 to line 6 column 3 marks three lines.
    sendBytes(tmux, sgr(0, 1, 2, 'M') + sgr(32, 2, 3, 'M') + sgr(32, 3, 4, 'M') + sgr(0, 3, 4, 'm'));
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) { return s[0].find("3 LINES") != std::string::npos; }))
        << tmux.screen()[0];
    // F10 copies it as new lines at the cursor, which stands on the drag's end.
    tmux.keys({"F10"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) { return rowShows(s[3], "  lin"); }));
    EXPECT_TRUE(rowShows(tmux.screen()[4], "  lin")) << tmux.screen()[4];

    // The label "3-Top" in the menu row runs F3.
    const std::string menu = tmux.screen()[24];
    const auto top = menu.find("3-Top");
    ASSERT_NE(top, std::string::npos) << menu;
    click(tmux, 25, static_cast<int>(top) + 2);
    ASSERT_TRUE(showing(2, "line 1", "   1 , ")) << tmux.screen()[0];

    // At a prompt a click types nothing and runs nothing.
    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved"));
    click(tmux, 10, 10);
    click(tmux, 25, 5);
    sendBytes(tmux, sgr(64, 10, 10, 'M'));
    tmux.type("X");
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) { return s[24].ends_with("(.OKU): X"); }))
        << tmux.screen()[24];
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) { return s[24].find("File to be saved") == std::string::npos; }));

    // Handed over to a shell, the terminal reports no mouse; taken back, it does again.
    tmux.keys({"C-F1"});
    ASSERT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return mouseModes(tmux) == "00\n"; }));
    tmux.type("exit");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return mouseModes(tmux) == "11\n"; }));
}

TEST_F(MouseEndToEnd, NoMouseLeavesTheMouseToTheTerminal) {
    TmuxSession tmux(dir.path(), editorBinary() + " --no-mouse");
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    EXPECT_EQ(mouseModes(tmux), "00\n");
}

TEST_F(MouseEndToEnd, ExitAndStopGiveTheMouseBack) {
    TmuxSession tmux(dir.path(), editorBinary() + "; sleep 30");
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    ASSERT_EQ(mouseModes(tmux), "11\n");
    tmux.tmux("run-shell 'kill -TERM " + std::to_string(tmux.editorPid()) + "'");
    ASSERT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return mouseModes(tmux) == "00\n"; }));
}

}  // namespace
}  // namespace okupad::test
