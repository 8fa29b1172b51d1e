/*
 * Checks the help pages the editor shows when no program can be found on the path. The fixture
 * loads two lines and types three letters into the second without leaving it, so each test opens
 * the help over a row still being edited. One test reads the pages against the key map; the other
 * two compare the whole screen before and after the help.
 */
#include "app/help.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_map.hpp"
#include "support/text_setup.hpp"

namespace okupad::test {
namespace {

std::vector<std::string> screenRows(const TestEditor& t) {
    std::vector<std::string> rows;
    for (int r = 1; r <= Console::rows; ++r) rows.push_back(t.row(r));
    return rows;
}

class BuiltInHelp : public ::testing::Test {
protected:
    void SetUp() override {
        t.processes.programsOnPath = false;
        t.start();
        loadLines(t, {"first line", "second"});
        t.send("<Down>abc");
    }
    TestEditor t;
};

// Without the help viewer, F1 pages through every key of the key map; PgDn
// stops at the last page. (Each look starts the help afresh: a script that
// runs out leaves the help where it was.)
TEST_F(BuiltInHelp, ShowsEveryKeyOfTheKeyMapInPages) {
    t.send("<F1>");
    ASSERT_NE(t.row(1).find("Page 1 of "), std::string::npos) << t.row(1);
    const int pages = std::stoi(t.row(1).substr(t.row(1).find(" of ") + 4));
    std::string shown;
    std::string pageDowns;
    // Runs one round beyond the page count. Round n sends n - 1 PgDn keys, so with three pages
    // round 4 sends three and must still read page 3.
    for (int page = 1; page <= pages + 1; ++page) {
        t.send("<F1>" + pageDowns);
        EXPECT_NE(t.row(1).find("Page " + std::to_string(std::min(page, pages)) + " of"), std::string::npos) << t.row(1);
        for (int r = 2; r <= 23; ++r) shown += t.row(r) + "\n";
        pageDowns += "<PgDn>";
    }
    for (const KeyBinding& binding : keyMap()) {
        std::string line = keyName(binding.key);
        // Pads the key's name to 11 columns, so a command counts as found only right after its own
        // key.
        line.resize(11, ' ');
        EXPECT_NE(shown.find(line + std::string(binding.name)), std::string::npos) << line << binding.name;
    }
    EXPECT_TRUE(t.processes.commands.empty());
}

TEST_F(BuiltInHelp, EscGivesTheScreenBackAsItWasWithTheTypedRow) {
    const std::vector<std::string> before = screenRows(t);
    const int cursorRow = t.console.cursorRow();
    const int cursorCol = t.console.cursorCol();
    // The x is pressed inside the help; had it reached the text, the screen would differ from the
    // copy taken before.
    t.send("<F1><PgDn><PgDn><PgUp>x<Esc>");
    EXPECT_EQ(screenRows(t), before);
    EXPECT_EQ(t.console.cursorRow(), cursorRow);
    EXPECT_EQ(t.console.cursorCol(), cursorCol);
    t.send("d");
    EXPECT_EQ(t.row(3).substr(0, 10), "abcdsecond");
}

TEST_F(BuiltInHelp, EnterLeavesItToo) {
    const std::vector<std::string> before = screenRows(t);
    t.send("<F1><Enter>");
    EXPECT_EQ(screenRows(t), before);
}

}  // namespace
}  // namespace okupad::test
