#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

class EditingEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    WorkDirectory dir;
};

// The row begins with the text followed by blanks (the pane drops trailing blanks).
bool rowShows(const std::string& row, const std::string& text) {
    return row.rfind(text, 0) == 0 && (row.size() == text.size() || row[text.size()] == ' ');
}

bool statusShows(const std::vector<std::string>& screen, const std::string& figures) {
    return screen[0].find(figures) != std::string::npos;
}

TEST_F(EditingEndToEnd, TypingOverTheLineLengthWrapsTheLastWordAndF7SavesBothLines) {
    dir.write("OKUPAD2.INI", "\"\"\r\n40\r\n10,20,30\r\n7,0\r\n0,7\r\n");
    TmuxSession tmux(dir.path(), editorBinary());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    tmux.keys({"IC"});
    ASSERT_TRUE(tmux.waitForText("F1 is Help"));

    // Column 40 is the line length: the blank typed there carries "lazy".
    tmux.type("The quick brown fox jumps over the lazy ");
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) {
        return rowShows(s[1], "The quick brown fox jumps over the") && rowShows(s[2], "lazy") &&
               statusShows(s, "  2 , 6 ");
    })) << tmux.screen()[0] << "\n" << tmux.screen()[1] << "\n" << tmux.screen()[2];
    tmux.type("dog");
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) {
        return rowShows(s[2], "lazy dog") && statusShows(s, "  2 , 9 ");
    })) << tmux.screen()[2];

    tmux.keys({"Down"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) { return statusShows(s, "  3 , 9 "); }));
    // F3 redraws the window from the stored lines.
    tmux.keys({"F3"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) { return statusShows(s, "  1 , 9 "); }));
    auto screen = tmux.screen();
    EXPECT_TRUE(rowShows(screen[1], "The quick brown fox jumps over the")) << screen[1];
    EXPECT_TRUE(rowShows(screen[2], "lazy dog")) << screen[2];

    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved"));
    tmux.type("ROAD");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eturn (Q)uit"));
    tmux.type("r");
    ASSERT_TRUE(tmux.waitForText("<ROAD.OKU>"));
    EXPECT_EQ(dir.read("ROAD.OKU"), "The quick brown fox jumps over the \r\nlazy dog\r\n");
}

// Text pasted into a terminal without bracketed paste arrives as one burst of
// keys: none is lost, and once the document holds its 1500 lines the rest is
// refused (the last line takes what fits up to the line length).
TEST_F(EditingEndToEnd, ABurstOfTypedLinesFillsTheDocumentAndNoKeyIsLost) {
    std::vector<std::string> lines;
    std::string pasted;
    for (int i = 1; i <= 1600; ++i) {
        lines.push_back("line " + std::to_string(i) + " of the burst");
        pasted += lines.back() + "\n";
    }
    dir.write("BURST.TXT", pasted);
    TmuxSession tmux(dir.path(), editorBinary());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    tmux.tmux("load-buffer " + (dir.path() / "BURST.TXT").string());
    tmux.tmux("paste-buffer -d");  // line feeds arrive as Enter
    ASSERT_TRUE(tmux.waitForText("1500 , 79 ", std::chrono::seconds(30))) << tmux.screen()[0];

    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved"));
    tmux.type("BURST");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eturn (Q)uit"));
    tmux.type("r");
    ASSERT_TRUE(tmux.waitForText("<BURST.OKU>"));
    std::string expected;
    for (int i = 0; i < 1499; ++i) expected += lines[i] + "\r\n";
    std::string last;
    for (int i = 1499; i < 1600; ++i) last += lines[i];
    // A blank in the last column is typed over by the next character; the keys after it are refused.
    std::string kept = last.substr(0, 79);
    if (kept.back() == ' ') kept.back() = last[last.find_first_not_of(' ', 79)];
    expected += kept + "\r\n";
    EXPECT_EQ(dir.read("BURST.OKU"), expected);
}

TEST_F(EditingEndToEnd, MarkedLinesAreCopiedIntoTheText) {
    TmuxSession tmux(dir.path(), editorBinary());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    for (const char* text : {"alpha one", "beta two", "gamma three"}) {
        tmux.type(text);
        tmux.keys({"Enter"});
    }
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) { return statusShows(s, "  4 , 1 "); }));

    tmux.keys({"Up", "Up", "Up", "F9"});
    ASSERT_TRUE(tmux.waitForText("MARK: 1, 1")) << tmux.screen()[0];
    tmux.keys({"Down", "Right", "Right", "Right", "F9"});
    ASSERT_TRUE(tmux.waitForText("COPY: 2 LINES")) << tmux.screen()[0];

    tmux.keys({"Down", "Down", "Home", "F10"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& s) {
        return rowShows(s[4], "alpha") && rowShows(s[5], "beta");
    })) << tmux.screen()[4] << "\n" << tmux.screen()[5];
    auto screen = tmux.screen();
    EXPECT_TRUE(rowShows(screen[1], "alpha one"));
    EXPECT_TRUE(rowShows(screen[2], "beta two"));
    EXPECT_TRUE(rowShows(screen[3], "gamma three"));
    EXPECT_TRUE(statusShows(screen, "  4 , 1 ")) << screen[0];
    EXPECT_NE(screen[0].find("COPY: 2 LINES"), std::string::npos);
}

}  // namespace
}  // namespace okupad::test
