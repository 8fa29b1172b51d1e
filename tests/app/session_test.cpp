/*
 * Starts the editor over prepared directories and checks what start-up makes of the command line,
 * OKUPAD2.INI, rescued text in file2.BUF and a hand-off. The hand-off's state file, OKUPASS.ACE,
 * holds the document's name, then top line and cursor row, then a count and that many copied
 * lines; its text is usually in OKUBUFF.ACE. A complete state file is used and deleted, a damaged
 * one is reported and kept. Files meant for start-up have to be written before t.start(), which
 * reads them.
 */
#include "app/session.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/text_form.hpp"
#include "support/harness.hpp"
#include "support/temp_dir.hpp"

namespace okupad::test {
namespace {

// The prefix marks the lines of one file, so a test can tell from the document which file was
// loaded.
std::string numberedLines(int count, const std::string& prefix = "line ") {
    std::string text;
    for (int n = 1; n <= count; ++n) text += prefix + std::to_string(n) + "\r\n";
    return text;
}

const std::string threeCopyLines = "LESSON1.OKU\r\n 40            7 \r\n 3 \r\nab\r\n  cd  \r\n\r\n";

struct CommandLineCase {
    const char* commandLine;
    const char* startFile;
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.commandLine)); }

class FreshStart : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(FreshStart, TakesTheStartFileFromTheCommandLine) {
    TestEditor t(GetParam().commandLine);
    t.start();
    const EditorState& s = t.ed.state;
    // The start file is not there: the load names the document after it all the same.
    const std::string startFile = GetParam().startFile;
    EXPECT_EQ(t.shownDocumentName(), startFile.empty() ? "UNTITLED" : startFile);
    // A terminal has only the text mode: no mode is available, no logo is shown.
    EXPECT_EQ(probeDisplayModes(t.ed), DisplayModes{});
    EXPECT_TRUE(t.processes.commands.empty());
    EXPECT_TRUE(t.sound.pauses.empty());
    EXPECT_TRUE(t.dir.exists("file1.BUF"));
    EXPECT_TRUE(s.insertMode);
}

// A name without a dot gets .OKU, while NOTES.TXT and even "LESSON." stay as typed, so the dot
// alone decides. What follows the first blank is not part of the name.
INSTANTIATE_TEST_SUITE_P(Cases, FreshStart,
                         ::testing::Values(CommandLineCase{"", ""}, CommandLineCase{"LESSON3", "LESSON3.OKU"},
                                           CommandLineCase{"LESSON3 EXTRA", "LESSON3.OKU"},
                                           CommandLineCase{"NOTES.TXT", "NOTES.TXT"},
                                           CommandLineCase{"LESSON.", "LESSON."}));

TEST(Session, LogoNeedsModeSevenThePictureAndItsViewer) {
    struct Case {
        bool modeSeven;
        bool picture;
        bool viewer;
    };
    // One case has everything and each of the others lacks one thing, which shows that no
    // condition can stand in for another.
    for (Case c : {Case{true, true, true}, Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        TestEditor t;
        t.start();
        if (c.picture) t.dir.write("okulogo.pcx", "picture");
        if (c.viewer) t.dir.write("OKUPCX.EXE", "viewer");
        DisplayModes modes{};
        // The modes are indexed from 0, so mode 7 is at index 6.
        modes[6] = c.modeSeven;
        showLogo(t.ed, modes);
        bool shown = c.modeSeven && c.picture && c.viewer;
        EXPECT_EQ(t.processes.commands, shown ? std::vector<std::string>{"okupcx okulogo 7,0,0"}
                                              : std::vector<std::string>{});
        EXPECT_EQ(t.sound.pauses, shown ? std::vector<int>{2} : std::vector<int>{});
    }
}

TEST(Session, ProbeNotesTheModesTheConsoleAccepts) {
    TestEditor t;
    t.start();
    EXPECT_EQ(probeDisplayModes(t.ed), DisplayModes{});
}

struct HandOffCase {
    const char* commandLine;
    // The file whose lines the document is expected to hold. The title comes from the state file
    // and stays LESSON1.OKU in all three cases.
    const char* startFile;
};

void PrintTo(const HandOffCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.commandLine)); }

class HandOff : public ::testing::TestWithParam<HandOffCase> {};

TEST_P(HandOff, RestoresNameWindowAndCopyBufferAndDeletesTheStateFile) {
    TestEditor t(GetParam().commandLine);
    t.dir.write("OKUPASS.ACE", threeCopyLines);
    // The text the window stood over, whichever file brings it; its lines
    // tell which one did.
    t.dir.write("OKUBUFF.ACE", numberedLines(60, "OKUBUFF.ACE "));
    t.dir.write("LESSON3.OKU", numberedLines(60, "LESSON3.OKU "));
    t.start();
    const EditorState& s = t.ed.state;
    EXPECT_EQ(t.ed.doc.line(1), std::string(GetParam().startFile) + " 1");
    EXPECT_EQ(t.shownTopLine(), 40);
    EXPECT_EQ(s.copyBuffer, (std::vector<std::string>{"ab", "  cd  ", ""}));
    EXPECT_TRUE(s.block.ready());
    EXPECT_EQ(s.block.status(), "COPY: 3 LINES");
    // Offset 63 is column 64, and the status fills the 13 columns up to 76.
    EXPECT_EQ(t.row(1).substr(63, 13), "COPY: 3 LINES");
    EXPECT_NE(t.row(1).find("<LESSON1.OKU>"), std::string::npos);
    EXPECT_FALSE(t.dir.exists("OKUPASS.ACE"));
    EXPECT_TRUE(t.dir.exists("file1.BUF"));
}

// A single word on the command line does not keep OKUBUFF.ACE from being loaded. With a second
// word behind it, the text comes from the file named by the first.
INSTANTIATE_TEST_SUITE_P(Cases, HandOff,
                         ::testing::Values(HandOffCase{"", "OKUBUFF.ACE"}, HandOffCase{"LESSON3", "OKUBUFF.ACE"},
                                           HandOffCase{"LESSON3 EXTRA", "LESSON3.OKU"}));

TEST(Session, RestoredNumbersAreTakenAsTheyStandOrBroughtIntoRange) {
    // The two numbers may be parted by blanks or a comma and may carry a sign. A top line of -5
    // becomes 0. Cursor rows are held between 2 and 23, so 30 gives 23 and -2 gives 2.
    struct Case {
        std::string window;
        int topLine;
        int cursorRow;
    };
    // A row outside the window is brought to its nearest text row.
    for (const Case& c : {Case{" -5            3 ", 0, 3}, Case{"12,4", 12, 4}, Case{"  7   , 30  ", 7, 23},
                          Case{"+3 -2", 3, 2}}) {
        TestEditor t;
        t.dir.write("OKUPASS.ACE", "\r\n" + c.window + "\r\n 0 \r\n");
        // Called directly instead of through t.start(), which would go on to bring the window back
        // to the text. This editor has no text, so a top line of 12 could not be seen afterwards.
        startSession(t.ed);
        const EditorState& s = t.ed.state;
        EXPECT_EQ(s.window.topLine(), c.topLine) << c.window;
        EXPECT_EQ(s.window.cursorRow(), c.cursorRow) << c.window;
        // An empty name line still counts as a restored name: the optional holds an empty string
        // and is not itself empty.
        EXPECT_EQ(s.session.document.pendingName(), std::optional<std::string>("")) << c.window;
        EXPECT_TRUE(s.copyBuffer.empty()) << c.window;
        EXPECT_FALSE(s.block.ready()) << c.window;
        EXPECT_EQ(s.block.status(), "") << c.window;
        EXPECT_FALSE(t.dir.exists("OKUPASS.ACE")) << c.window;
    }
}

struct DamagedCase {
    const char* name;
    std::string file;
    // In the cases below, 62 goes with a file that ends too early and 5 with a line whose content
    // is refused.
    int code;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedStateFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedStateFile, IsReportedKeptAndStartUpGoesOn) {
    const DamagedCase& c = GetParam();
    {
        TestEditor t;
        t.dir.write("OKUPASS.ACE", c.file);
        t.start();  // the keys run out on the error screen
        // numberItem puts a blank on either side of the number, so code 62 gives "Error  62   Ref:
        // 5302 ".
        std::string report = "Error " + numberItem(c.code) + "  Ref: 5302 ";
        EXPECT_EQ(t.row(18).substr(0, report.size()), report);
    }
    // Nothing of the damaged file is used, but the text the runner was given comes back.
    TestEditor t;
    t.dir.write("OKUPASS.ACE", c.file);
    t.dir.write("OKUBUFF.ACE", "the lesson text\r\n");
    // The Enter answers the error screen that stopped the first editor, so start-up can run to its
    // end.
    t.start("<Enter>");
    const EditorState& s = t.ed.state;
    EXPECT_EQ(t.dir.read("OKUPASS.ACE"), c.file) << "the damaged file is kept";
    // In CopyLinesMissing the lines "a" and "b" can be read before the file ends, yet they must
    // not reach the copy buffer.
    EXPECT_TRUE(s.copyBuffer.empty());
    EXPECT_FALSE(s.block.ready());
    EXPECT_EQ(t.shownTopLine(), 0);
    EXPECT_TRUE(t.dir.exists("file1.BUF")) << "start-up finished its steps";
    EXPECT_EQ(t.ed.doc.lastLine(), 1);
    EXPECT_EQ(t.row(2).substr(0, 16), "the lesson text ");
    // The name "N" in the damaged file is dropped as well, so the title shows the file the text
    // was loaded from.
    EXPECT_NE(t.row(1).find("<OKUBUFF.ACE>"), std::string::npos);
}

// Ten mebibytes without a line end. As a copied line it is refused with error 5, while as a name
// it is skipped and start-up goes on.
const std::string hugeLine(10 * 1024 * 1024, 'x');

// Each case breaks the format in its own way. A count of 101 is just above the hundred allowed,
// and 99999 does not fit a signed 16-bit number, whose largest value is 32767. Three copied lines
// announced with two present run into the end of the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStateFile,
    ::testing::Values(DamagedCase{"CountAboveAHundred", "N\r\n 0  5 \r\n 101 \r\n", 5},
                      DamagedCase{"NegativeCount", "N\r\n 0  5 \r\n-1 \r\n", 5},
                      DamagedCase{"CountMissing", "N\r\n 0  5 \r\n", 62},
                      DamagedCase{"CopyLinesMissing", "N\r\n 0  5 \r\n 3 \r\na\r\nb\r\n", 62},
                      DamagedCase{"OnlyTheName", "N\r\n", 62}, DamagedCase{"Empty", "", 62},
                      DamagedCase{"WindowNotANumber", "N\r\nabc\r\n 0 \r\n", 5},
                      DamagedCase{"WindowOneNumber", "N\r\n 0 \r\n 0 \r\n", 5},
                      DamagedCase{"WindowThreeNumbers", "N\r\n 0 5 6\r\n 0 \r\n", 5},
                      DamagedCase{"WindowBeyondSixteenBits", "N\r\n 99999  5 \r\n 0 \r\n", 5},
                      DamagedCase{"CountWithJunk", "N\r\n 0  5 \r\n 2x \r\na\r\nb\r\n", 5},
                      DamagedCase{"HugeCopyLine", "N\r\n 0  5 \r\n 2 \r\na\r\n" + hugeLine + "\r\n", 5}));

// A name longer than the system takes is read past and counts as none:
// the text and the window come back, untitled, and the state file goes.
TEST(Session, AnOverLongRestoredNameLeavesTheTextUntitled) {
    // The last name is one character over the limit, the shortest that has to be refused.
    for (const std::string& name : {std::string(5000, 'N'), hugeLine, std::string(longestFileName + 1, 'N')}) {
        SCOPED_TRACE(name.size());
        TestEditor t;
        t.dir.write("OKUBUFF.ACE", numberedLines(40));
        // The rest of the name has to be skipped up to its line end. Otherwise the window and the
        // copied line behind it would be read from the wrong place.
        t.dir.write("OKUPASS.ACE", name + "\r\n 10             5 \r\n 1 \r\ncopied\r\n");
        t.start();
        EXPECT_NE(t.row(15).substr(29, 8), "Error...") << t.row(18);
        EXPECT_EQ(t.ed.state.session.document.name(), "");
        EXPECT_EQ(t.shownDocumentName(), "UNTITLED");
        EXPECT_EQ(t.shownTopLine(), 10);
        EXPECT_EQ(t.ed.state.copyBuffer, std::vector<std::string>{"copied"});
        EXPECT_FALSE(t.dir.exists("OKUPASS.ACE"));
    }
}

// However far a damaged state file puts the window, the cursor's line comes
// to lie within the text or right below it, below as much text as fits.
TEST(Session, ARestoredWindowPastTheTextIsBroughtBackToIt) {
    struct Case {
        std::string window;
        int lines;
        int topLine;
    };
    for (const Case& c : {Case{" 32767         5 ", 40, 19}, Case{" 32767         5 ", 0, 0},
                          Case{" 39            23 ", 40, 19}, Case{" 30            2 ", 40, 30}}) {
        SCOPED_TRACE(c.window);
        TestEditor t;
        if (c.lines > 0) t.dir.write("OKUBUFF.ACE", numberedLines(c.lines));
        t.dir.write("OKUPASS.ACE", "LESSON1.OKU\r\n" + c.window + "\r\n 0 \r\n");
        t.start();
        EXPECT_EQ(t.shownTopLine(), c.topLine);
        // Typing, leaving the row and saving all use the restored position, so a line number far
        // outside the text would show up here as an error screen.
        t.send("x<Down><F7><Enter>R");
        EXPECT_NE(t.row(15).substr(29, 8), "Error...") << t.row(18);
        EXPECT_TRUE(t.dir.exists("LESSON1.OKU"));
    }
}

// The name a state file gives back is taken only when a typed name could be
// it and it stays in the current or the work directory; otherwise the text
// comes back untitled.
TEST(Session, ARestoredNameIsCheckedLikeATypedOne) {
    TempDir elsewhere;
    struct Case {
        std::string name;
        bool kept;
    };
    // Both kinds of slash separate directories, and ".." is followed before the place is judged:
    // from sub, two steps up end above the current directory. None of the named files is created,
    // so a name is kept without its file being there.
    const Case cases[] = {
        {"LESSON1.OKU", true},
        {"sub\\LESSON3.OKU", true},
        {"sub/LESSON3.OKU", true},
        {"NONAME.OKU", true},
        {"\\etc\\passwd", false},
        {"/etc/passwd", false},
        {"..\\..\\X.OKU", false},
        {"sub\\..\\..\\X.OKU", false},
        {"A*B.OKU", false},
        {"AB:X.OKU", false},
        // Links are followed: one to a directory outside leads outside.
        {"out\\V.OKU", false},
        {"out\\sub\\V.OKU", false},
        {"in\\LESSON3.OKU", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEditor t;
        std::filesystem::create_directories(t.dir.path() / "sub");
        std::filesystem::create_directories(elsewhere.path() / "sub");
        // "out" leads to the other temporary directory and "in" to sub, so two paths of the same
        // form differ only in where the link ends.
        std::filesystem::create_directory_symlink(elsewhere.path(), t.dir.path() / "out");
        std::filesystem::create_directory_symlink(t.dir.path() / "sub", t.dir.path() / "in");
        t.dir.write("OKUBUFF.ACE", "the text\r\n");
        t.dir.write("OKUPASS.ACE", c.name + "\r\n 0             2 \r\n 0 \r\n");
        t.start();
        // A kept name stays as it was written, with its backslashes and without the link being
        // resolved.
        EXPECT_EQ(t.ed.state.session.document.name(), c.kept ? c.name : "");
        EXPECT_EQ(t.ed.doc.line(1), "the text");
    }
    // Absolute names: inside the current directory or the work directory only.
    enum class Where { current, work, outside };
    for (Where where : {Where::current, Where::work, Where::outside}) {
        TestEditor t;
        // The first line of OKUPAD2.INI is the work directory. It lies apart from the current one,
        // so each of the two can be tried alone.
        t.dir.write("OKUPAD2.INI", elsewhere.path().string() + "/\r\n79\r\n\r\n7,0\r\n0,7\r\n");
        const std::string name = where == Where::current ? t.dir.path().string() + "/IN.OKU"
                                 : where == Where::work  ? elsewhere.path().string() + "/W.OKU"
                                                         : t.dir.path().parent_path().string() + "/OUT.OKU";
        SCOPED_TRACE(name);
        t.dir.write("OKUBUFF.ACE", "the text\r\n");
        t.dir.write("OKUPASS.ACE", name + "\r\n 0             2 \r\n 0 \r\n");
        t.start();
        EXPECT_EQ(t.ed.state.session.document.name(), where == Where::outside ? "" : name);
    }
}

// Text rescued into file2.BUF is announced at the start.
TEST(Session, RescuedTextIsAnnouncedAtTheStart) {
    struct Case {
        const char* config;
        const char* rescue;  // where file2.BUF is written, or nothing
        std::string bytes;
        std::string row25;   // empty: the menu row
    };
    // An empty file2.BUF is treated like a missing one and the menu row stays. The message writes
    // the directory with a backslash, although the test creates the file with a slash.
    const Case cases[] = {
        {"", "file2.BUF", "rescued\r\n", "file2.BUF holds rescued text: F5, Enter by name, file2.BUF"},
        {"work\\\r\n79\r\n\r\n7,0\r\n0,7\r\n", "work/file2.BUF", "rescued\r\n",
         "work\\file2.BUF holds rescued text: F5, Enter by name, file2.BUF"},
        {"", "file2.BUF", "", ""},
        {"", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row25);
        TestEditor t;
        std::filesystem::create_directories(t.dir.path() / "work");
        if (*c.config) t.dir.write("OKUPAD2.INI", c.config);
        if (c.rescue != nullptr) t.dir.write(c.rescue, c.bytes);
        t.start();
        std::string expected = c.row25.empty() ? t.ed.state.menu.text(1) : c.row25;
        // Padded to the full row, so that leftovers of the menu behind a shorter message would be
        // noticed.
        expected.resize(80, ' ');
        EXPECT_EQ(t.row(25), expected);
        // The menu rows come back with the next status display.
        t.send("<^K>");
        // CTRL-K moves on to the second menu text, so the row must hold that text with nothing
        // left of the message.
        EXPECT_EQ(t.row(25), t.ed.state.menu.text(2));
    }
}

TEST(Session, AWorkFileFailureKeepsTheRestoredNameAndWindow) {
    TestEditor t;
    // The directory "nowhere" is not created, so opening the work file fails with error 76.
    t.dir.write("OKUPAD2.INI", "nowhere\\\r\n79\r\n\r\n7,0\r\n0,7\r\n");
    t.dir.write("OKUPASS.ACE", threeCopyLines);
    t.start();
    EXPECT_EQ(t.row(18).substr(0, 21), "Error  76   Ref: 5301");

    TestEditor again;
    again.dir.write("OKUPAD2.INI", "nowhere\\\r\n79\r\n\r\n7,0\r\n0,7\r\n");
    again.dir.write("OKUPASS.ACE", threeCopyLines);
    again.dir.write("OKUBUFF.ACE", numberedLines(60));
    again.start("<Enter>");
    EXPECT_EQ(again.shownTopLine(), 40);
    EXPECT_NE(again.row(1).find("<LESSON1.OKU>"), std::string::npos);
    EXPECT_EQ(again.ed.state.copyBuffer.size(), 3u);
}

}  // namespace
}  // namespace okupad::test
