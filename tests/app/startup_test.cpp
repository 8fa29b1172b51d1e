#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.hpp"
#include "support/harness.hpp"
#include "support/menu_texts.hpp"

namespace okupad::test {
namespace {


TEST(StartUp, WithoutConfigurationShowsTheDefaultScreen) {
    TestEditor t;
    t.start();
    const EditorState& s = t.ed.state;
    EXPECT_EQ(s.layout.lineLength, 79);
    EXPECT_TRUE(s.session.work.directory().empty());
    EXPECT_TRUE(s.layout.tabStops.empty());
    EXPECT_TRUE(s.insertMode);
    EXPECT_EQ(t.row(24), menu6);
    EXPECT_EQ(t.row(25), menu1);
    // Labels and menu rows black on light grey, the figures light grey on black.
    EXPECT_EQ(t.row(1).substr(0, 10), "Insert    ");
    EXPECT_EQ(t.cell(1, 1), (Cell{'I', 0, 7}));
    EXPECT_EQ(t.cell(24, 1), (Cell{'T', 0, 7}));
    EXPECT_EQ(t.cell(1, 14).fg, 7);
    EXPECT_EQ(t.row(1).substr(34, 10), "<UNTITLED>");
    EXPECT_EQ(t.row(1).substr(11, 23), "  1 , 1     37 K       ");
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_EQ(t.console.cursorCol(), 1);
    EXPECT_TRUE(t.console.cursorShown());
    EXPECT_TRUE(t.dir.exists("file1.BUF"));
}

TEST(StartUp, ReadsTheFiveConfigurationLines) {
    TestEditor t;
    std::filesystem::create_directories(t.dir.path() / "work" / ",x");
    t.dir.write("OKUPAD2.INI", "\"work\\,x\\\"\r\n72\r\n10;20,30\r\n14,1\r\n1,3\r\n");
    t.start();
    const EditorState& s = t.ed.state;
    EXPECT_EQ(s.session.work.directory(), "work\\,x\\");
    EXPECT_EQ(s.layout.lineLength, 72);
    EXPECT_EQ(t.cell(1, 1), (Cell{'I', 1, 3})) << "the labels in the block colours";
    EXPECT_EQ(s.session.work.file2Name(), "work\\,x\\file2.BUF");
    EXPECT_EQ(t.cell(1, 72).ch, '|');
    EXPECT_EQ(t.cell(2, 1), (Cell{' ', 14, 1}));
}

struct ConfigCase {
    const char* text;
    int lineLength;
    const char* workDirectory;
    int textFg;
};

void PrintTo(const ConfigCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.text)); }

class Configuration : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(Configuration, FallsBackAsTheFileAllows) {
    TestEditor t;
    t.dir.write("OKUPAD2.INI", GetParam().text);
    t.start();
    EXPECT_EQ(t.ed.state.layout.lineLength, GetParam().lineLength);
    EXPECT_EQ(t.ed.state.session.work.directory(), GetParam().workDirectory);
    EXPECT_EQ(t.ed.state.colours.textFg, GetParam().textFg);
    EXPECT_EQ(t.ed.state.colours.markBg, GetParam().textFg == 7 ? 7 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Configuration,
    ::testing::Values(ConfigCase{"d\\\r\n20\r\n\r\n6,0\r\n0,2\r\n", 79, "d\\", 6},
                      ConfigCase{"d\\\r\n80\r\n\r\n6,0\r\n0,2\r\n", 79, "d\\", 6},
                      ConfigCase{"d\\\r\n21\r\n\r\n6,0\r\n0,2\r\n", 21, "d\\", 6},
                      ConfigCase{"d\\\r\n79\r\n\r\n6,0\r\n0,2\r\n", 79, "d\\", 6},
                      // Only three lines: the length is kept, the rest is the default.
                      ConfigCase{"d\\\r\n40\r\n10;20\r\n", 40, "", 7},
                      ConfigCase{"d\\\r\n99999999999\r\n\r\n6,0\r\n0,2\r\n", 79, "", 7},
                      ConfigCase{"\x01\xff\x80junk", 79, "", 7},
                      ConfigCase{"", 79, "", 7}));

TEST(StartUp, SurvivesAHugeBinaryConfiguration) {
    TestEditor t;
    std::string junk;
    for (int i = 0; i < 200000; ++i) junk += static_cast<char>((i * 7919) % 256);
    t.dir.write("OKUPAD2.INI", junk + std::string(10000, 'x') + "\r\n");
    t.start();
    // Whatever the junk made of the work directory, start-up ends on the
    // editing screen or on the error screen, never in a crash.
    bool editing = t.row(1).find("<UNTITLED>") != std::string::npos;
    bool error = t.row(15).find("Error...") != std::string::npos;
    EXPECT_TRUE(editing || error);
}

// A work directory whose name the file system refuses (here a NUL byte in
// it) is reported; the editor then works in the current directory and goes on.
TEST(StartUp, AWorkDirectoryThatIsNoNameIsReportedAndTheCurrentOneUsed) {
    const std::string configuration = std::string("wo\0rk", 5) + "\\\r\n79\r\n\r\n7,0\r\n0,7\r\n";
    TestEditor shown;
    shown.dir.write("OKUPAD2.INI", configuration);
    shown.start();
    EXPECT_EQ(shown.row(18).substr(0, 21), "Error  64   Ref: 5301");

    TestEditor t;
    t.dir.write("OKUPAD2.INI", configuration);
    t.start("<Enter>text<F7>LESSON<Enter>R<F5>");
    EXPECT_FALSE(t.exitStatus);
    EXPECT_TRUE(t.dir.exists("file1.BUF"));
    EXPECT_EQ(t.dir.read("LESSON.OKU"), "text\r\n");
    EXPECT_EQ(t.row(2), "Choose program to use:" + std::string(58, ' '));
}

// A link planted as file1.BUF is removed, not written through.
TEST(StartUp, TheWorkFileNeverFollowsALink) {
    TestEditor t;
    t.dir.write("victim", "not ours\n");
    std::filesystem::create_symlink(t.dir.path() / "victim", t.dir.path() / "file1.BUF");
    t.start();
    EXPECT_EQ(t.dir.read("victim"), "not ours\n");
    EXPECT_FALSE(std::filesystem::is_symlink(t.dir.path() / "file1.BUF"));
    EXPECT_TRUE(t.dir.exists("file1.BUF"));
}

}  // namespace
}  // namespace okupad::test
