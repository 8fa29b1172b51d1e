#include <gtest/gtest.h>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

class SearchEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        std::string text;
        for (int i = 1; i <= 40; ++i) {
            if (i == 3) text += "The cat sat on the mat.\r\n";
            else if (i == 30) text += "A cat and a cat.\r\n";
            else text += "Lesson line " + std::to_string(i) + "\r\n";
        }
        dir.write("DEMO.OKU", text);
    }

    // Rows count from 1 as on the screen, so row 2, the first text row, is rows[1].
    static bool rowIs(const std::vector<std::string>& rows, int row, const std::string& start) {
        return rows[row - 1].rfind(start, 0) == 0;
    }

    WorkDirectory dir;
};

TEST_F(SearchEndToEnd, SearchesAndReplacesInALoadedLesson) {
    TmuxSession tmux(dir.path(), editorBinary() + " DEMO");
    ASSERT_TRUE(tmux.waitForText("<DEMO.OKU>"));
    ASSERT_TRUE(tmux.waitForText("The cat sat on the mat."));

    tmux.keys({"C-r"});
    ASSERT_TRUE(tmux.waitForText("Enter OLD/NEW :"));
    tmux.type("cat/dog");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eplace (S)kip (E)nd (N)o more prompting (P)age & continue"));
    tmux.keys({"r"});
    ASSERT_TRUE(tmux.waitForText("CONTINUE SAME REPLACE (Y/N)"));
    EXPECT_TRUE(rowIs(tmux.screen(), 4, "The dog sat on the mat."));
    tmux.keys({"y"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& r) {
        return rowIs(r, 9, "A cat and a cat.") && r[24].rfind("(R)eplace", 0) == 0;
    })) << "the second page starts at line 23";
    tmux.keys({"s"});
    tmux.keys({"r"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& r) {
        return rowIs(r, 9, "A cat and a dog.") && r[24].rfind("Esc-End", 0) == 0;
    }));
    EXPECT_TRUE(tmux.waitForText(" 23 , 1 ")) << "after paging the cursor stands on row 2";

    tmux.keys({"C-s"});
    ASSERT_TRUE(tmux.waitForText("Enter search string :"));
    tmux.type("cat and");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Continue (Y/N)"));
    auto rows = tmux.screen();
    EXPECT_EQ(rows[0].substr(14, 8), "Line  30");
    EXPECT_TRUE(rowIs(rows, 9, "A cat and a dog.")) << "line 30 lies on row 9 under topLine 22";
    EXPECT_TRUE(rowIs(rows, 2, "Lesson line 23"));
    tmux.keys({"n"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& r) { return r[0].find("<DEMO.OKU>") != std::string::npos; }));
    // The match starts at column 3 and "cat and" has 7 characters, so the cursor stands at 3 + 7 =
    // 10.
    EXPECT_TRUE(tmux.waitForText(" 30 , 10 ")) << "the cursor follows the typed text";

    tmux.keys({"C-s"});
    ASSERT_TRUE(tmux.waitForText("Enter search string (cat and):"));
    tmux.type("absent");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& r) { return rowIs(r, 2, "Lesson line 19"); }))
        << "no match shows the end of the document";
    EXPECT_FALSE(tmux.paneDead());
}

}  // namespace
}  // namespace okupad::test
