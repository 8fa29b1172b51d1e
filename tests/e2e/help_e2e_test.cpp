/*
 * Checks the help that the editor shows by itself when no help viewer can be found. The test types
 * some text, keeps a copy of the screen, pages through the help to the last page and back, and
 * then compares the screen with the copy. Typing once more shows that the cursor has returned to
 * its place as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

using Screen = std::vector<std::string>;

// Looks at the rows one at a time, so a text that runs over the end of a row is not found.
bool has(const Screen& screen, const std::string& text) {
    for (const std::string& row : screen)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

// Without the lesson package's help viewer on PATH, F1 shows the editor's own
// pages of keys and commands and gives the document back as it was.
TEST(HelpEndToEnd, WithoutTheViewerF1ShowsTheKeysInPages) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    WorkDirectory dir;
    // Limits PATH to the system directories, so that a viewer installed elsewhere on the machine
    // is not started.
    TmuxSession tmux(dir.path(), "env PATH=/usr/bin:/bin " + editorBinary());
    ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
    tmux.type("abc");
    tmux.keys({"Enter"});
    tmux.type("de");
    ASSERT_TRUE(tmux.waitForText(" 2 , 3 "));
    const Screen before = tmux.screen();

    tmux.keys({"F1"});
    ASSERT_TRUE(tmux.waitForText("Page 1 of ")) << tmux.screen()[0];
    Screen page = tmux.screen();
    EXPECT_TRUE(has(page, "PgUp/PgDn")) << page[24];
    EXPECT_TRUE(has(page, "Esc or Enter"));
    const std::size_t of = page[0].find(" of ");
    ASSERT_NE(of, std::string::npos);
    // The number starts four characters after the position of " of ", and stoi stops at the first
    // character that is not a digit: "Page 1 of 3" gives 3.
    const int count = std::stoi(page[0].substr(of + 4));
    ASSERT_GE(count, 2);
    std::string pages;
    // Waits for the page number before collecting the rows, so that no page is read twice or
    // missed. Page down is also pressed on the last page, which the check after the loop relies
    // on.
    for (int n = 1; n <= count; ++n) {
        ASSERT_TRUE(tmux.waitForText("Page " + std::to_string(n) + " of ")) << tmux.screen()[0];
        for (const std::string& row : tmux.screen()) pages += row + "\n";
        tmux.keys({"NPage"});
    }
    // PgDn on the last page stays there.
    EXPECT_TRUE(tmux.waitForText("Page " + std::to_string(count) + " of "));
    for (const char* key : {"F1", "F7", "F10", "CTRL-G", "CTRL-F1", "PgDn", "Backspace", "ALT"})
        EXPECT_NE(pages.find(key), std::string::npos) << key;
    // One press fewer than there are pages: from page 3 of 3, two presses lead back to page 1.
    for (int n = 1; n < count; ++n) tmux.keys({"PPage"});
    ASSERT_TRUE(tmux.waitForText("Page 1 of "));
    tmux.keys({"Escape"});
    // Compares all rows, including the top one with the document name and the cursor position.
    ASSERT_TRUE(tmux.waitFor([&](const Screen& s) { return s == before; })) << tmux.screen()[0];
    tmux.type("f");
    EXPECT_TRUE(tmux.waitFor([](const Screen& s) { return s[2].rfind("def", 0) == 0; })) << tmux.screen()[2];

    tmux.keys({"F1"});
    ASSERT_TRUE(tmux.waitForText("Page 1 of "));
    tmux.keys({"Enter"});
    EXPECT_TRUE(tmux.waitFor([](const Screen& s) { return s[2].rfind("def", 0) == 0 && has(s, "<UNTITLED>"); }));
}

}  // namespace
}  // namespace okupad::test
