#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

using Screen = std::vector<std::string>;

class PasteEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    WorkDirectory dir;
};

bool startsWith(const std::string& row, const std::string& text) { return row.rfind(text, 0) == 0; }

std::string number(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Thirty lines of 78 columns into a lesson of line length 72: each one has a
// tab (to the stop at column 10), UTF-8 characters and a blank at column 70,
// where it is wrapped. The breaks are LF, CR LF and CR in turn; "€" is not in
// code page 437.
TEST_F(PasteEndToEnd, ThirtyLongLinesWithTabsAndUtf8AreSavedAsText) {
    dir.write("OKUPAD2.INI", "\r\n72\r\n10;20;30\r\n7,0\r\n0,7\r\n");
    dir.write("END.OKU", "END\r\n");
    TmuxSession tmux(dir.path(), editorBinary() + " end");
    ASSERT_TRUE(tmux.waitForText("<END.OKU>"));

    const std::vector<std::string> breaks = {"\n", "\r\n", "\r"};
    std::string pasted;
    std::string expected;
    for (int i = 1; i <= 30; ++i) {
        const std::string letters(55, static_cast<char>('a' + i % 26));
        pasted += "L" + number(i) + "\tcafé½€" + letters + " tail" + number(i) + "x" + breaks[i % 3];
        expected += "L" + number(i) + "      caf\x82\xab?" + letters + "\r\n" + "tail" + number(i) + "x\r\n";
    }
    expected += "END\r\n";
    ASSERT_FALSE(tmux.bellRung());
    tmux.paste(pasted);
    ASSERT_TRUE(tmux.waitForText(" 61 , 1 ")) << tmux.screen()[0];
    EXPECT_TRUE(tmux.bellRung());
    const Screen screen = tmux.screen();
    EXPECT_TRUE(startsWith(screen[22], "END")) << screen[22];
    EXPECT_TRUE(startsWith(screen[21], "tail30x")) << screen[21];

    // At a prompt the paste gives the answer its first line.
    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved (.OKU): "));
    tmux.paste("PASTED\nnot this line\n");
    ASSERT_TRUE(tmux.waitForText("(END.OKU):PASTED")) << tmux.screen()[24];
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eturn (Q)uit"));
    tmux.keys({"r"});
    ASSERT_TRUE(tmux.waitFor([&](const Screen&) { return dir.read("PASTED.OKU") == expected; }))
        << dir.read("PASTED.OKU");
}

// Keys typed afterwards still work as keys, and a paste in typeover mode writes over the line.
TEST_F(PasteEndToEnd, InTypeoverModeTheFirstLineWritesOverTheCursorLine) {
    dir.write("ONE.OKU", "0123456789\r\n");
    TmuxSession tmux(dir.path(), editorBinary() + " one");
    ASSERT_TRUE(tmux.waitForText("<ONE.OKU>"));
    tmux.keys({"IC", "Right", "Right"});
    ASSERT_TRUE(tmux.waitForText(" 1 , 3 "));
    tmux.paste("abc");
    ASSERT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[1], "01abc56789") && s[0].find(" 1 , 6 ") != std::string::npos; }))
        << tmux.screen()[0] << "\n" << tmux.screen()[1];
    tmux.keys({"End"});
    tmux.type("!");
    EXPECT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[1], "01abc56789!"); })) << tmux.screen()[1];
}

// A paste whose end marker never comes goes in after the wait, and the keys
// after it are keys again: the author can move, save and leave.
TEST_F(PasteEndToEnd, APasteWithoutItsEndIsOverAfterTheWait) {
    dir.write("ONE.OKU", "first\r\nsecond\r\n");
    TmuxSession tmux(dir.path(), editorBinary() + " one");
    ASSERT_TRUE(tmux.waitForText("<ONE.OKU>"));
    tmux.type("\x1b[200~hello");
    ASSERT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[1], "hellofirst"); })) << tmux.screen()[1];
    tmux.keys({"Down"});
    ASSERT_TRUE(tmux.waitForText(" 2 , 6 ")) << tmux.screen()[0];
    tmux.type("X");
    ASSERT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[2], "seconXd"); }))
        << tmux.screen()[2];
    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved (.OKU): ")) << tmux.screen()[24];
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eturn (Q)uit"));
    tmux.keys({"r"});
    ASSERT_TRUE(tmux.waitForText("ONE.OKU exists. Replace (Y/N)")) << tmux.screen()[24];
    tmux.keys({"y"});
    EXPECT_TRUE(tmux.waitFor([&](const Screen&) { return dir.read("ONE.OKU") == "hellofirst\r\nseconXd\r\n"; }))
        << dir.read("ONE.OKU");
}

// A paste far larger than the document comes in many reads: its text is
// taken as it comes, a character cut between reads whole, and the lines past
// what the document can take are counted, not kept.
TEST_F(PasteEndToEnd, APasteLargerThanTheDocumentIsTakenAsFarAsItFitsAndCounted) {
    TmuxSession tmux(dir.path(), editorBinary() + " big");
    ASSERT_TRUE(tmux.waitForText("<BIG.OKU>"));
    std::string pasted;
    for (int i = 1; i <= 10000; ++i) {
        std::string line = "L" + std::to_string(i) + " caf\xc3\xa9 ";
        line.resize(70, 'w');
        pasted += line + "\n";
    }
    tmux.paste(pasted);
    ASSERT_TRUE(tmux.waitForText("Lines not pasted (1500 at most): 8501", std::chrono::seconds(20))) << tmux.screen()[24];
    tmux.keys({"F3"});
    ASSERT_TRUE(tmux.waitFor([](const Screen& s) { return startsWith(s[1], "L1 caf\u00e9 www"); })) << tmux.screen()[1];
    tmux.keys({"F4"});
    ASSERT_TRUE(tmux.waitForText(" 1500 , ")) << tmux.screen()[0];
    EXPECT_TRUE(tmux.waitFor([](const Screen& s) {
        for (const std::string& row : s)
            if (startsWith(row, "L1500 caf\u00e9 ")) return true;
        return false;
    }));
}

}  // namespace
}  // namespace okupad::test