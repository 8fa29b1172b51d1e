/*
 * The tests press Ctrl-G in a simulated editor and check the lesson run it starts: the document
 * goes to OKUBUFF.ACE, the name, window position and copy buffer go to OKUPASS.ACE, and then the
 * runner "oku" replaces the editor. A later start that finds both files takes the text and the
 * place from them and removes OKUPASS.ACE. While that state file exists it also stands for a run
 * that has not returned, so a second Ctrl-G is refused. That is why several tests start the editor
 * first and plant hand-off files afterwards.
 */
#include "files/lesson_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/blanks.hpp"
#include "support/harness.hpp"

namespace okupad::test {
namespace {

void fillDocument(Editor& ed, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) ed.doc.setLine(static_cast<int>(i) + 1, lines[i]);
    ed.doc.setLastLine(static_cast<int>(lines.size()));
}

// One position and copy buffer to hand off, with the exact bytes expected in the state file.
struct WriteCase {
    const char* name;
    std::string documentName;
    int topLine;
    int cursorRow;
    std::vector<std::string> copyBuffer;
    std::string stateFile;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class HandOffFiles : public ::testing::TestWithParam<WriteCase> {};

TEST_P(HandOffFiles, AreWrittenByteForByteAndTheRunnerReplacesTheEditor) {
    const WriteCase& c = GetParam();
    TestEditor t;
    t.start();
    EditorState& s = t.ed.state;
    // An empty line, a byte above 127 and blanks at both ends must reach the buffer file
    // unchanged; unlike a load, the hand-off trims no trailing blanks.
    fillDocument(t.ed, {"First line", "", "  indented \xb0 and trailing  "});
    s.session.document.rename(c.documentName);
    s.window.setTopLine(Line(c.topLine));
    s.window.setCursorRow(Row(c.cursorRow));
    s.copyBuffer = c.copyBuffer;
    t.send("<^G>");
    EXPECT_EQ(t.dir.read("OKUPASS.ACE"), c.stateFile);
    EXPECT_EQ(t.dir.read("OKUBUFF.ACE"), "First line\r\n\r\n  indented \xb0 and trailing  \r\n");
    EXPECT_EQ(t.processes.replacements, std::vector<std::string>{"oku"});
    EXPECT_EQ(t.exitStatus, 0);
    // Offset 32 is column 33, and the 19 characters include the blank after the dots.
    EXPECT_EQ(t.row(12).substr(32, 19), "Run OKU Program... ");
    EXPECT_EQ(t.row(2), std::string(80, ' '));
    EXPECT_FALSE(s.session.work.file1Open()) << "the work file was closed";
}

// The state file holds the name, a line with top line and cursor row, the number of copy lines,
// and then those lines. Numbers have a blank on each side, and the second one starts in the same
// column whether the first is 0 or 1234. An empty copy line still gets its own CR LF, so the count
// of 3 matches the lines that follow.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandOffFiles,
    ::testing::Values(WriteCase{"TopOfTheDocument", "LESSON1.OKU", 0, 5, {}, "LESSON1.OKU\r\n 0             5 \r\n 0 \r\n"},
                      WriteCase{"Untitled", "", 0, 2, {}, "NONAME.OKU\r\n 0             2 \r\n 0 \r\n"},
                      WriteCase{"ThreeCopyLines",
                                "C:\\LESSONS\\A.OKU",
                                1234,
                                23,
                                {"ab", "  cd  ", ""},
                                "C:\\LESSONS\\A.OKU\r\n 1234          23 \r\n 3 \r\nab\r\n  cd  \r\n\r\n"}));

// The word is still being typed when Ctrl-G comes, so the row has to be stored in the document
// before the buffer file is written. Without that step OKUBUFF.ACE would lack "hello".
TEST(LessonRun, StoresTheTypedRowFirst) {
    TestEditor t;
    t.start("hello<^G>");
    EXPECT_EQ(t.dir.read("OKUBUFF.ACE"), "hello\r\n");
    EXPECT_EQ(t.dir.read("OKUPASS.ACE"), "NONAME.OKU\r\n 0             2 \r\n 0 \r\n");
}

TEST(LessonRun, AnEmptyDocumentGivesAnEmptyBufferFile) {
    TestEditor t;
    t.start("<^G>");
    EXPECT_TRUE(t.dir.exists("OKUBUFF.ACE"));
    EXPECT_EQ(t.dir.read("OKUBUFF.ACE"), "");
}

// Editing goes on in this editor, so the hand-off must not restore an old
// state at the next start: the state file goes before the error is shown,
// so that neither a hang-up there nor an end from the error screen leaves it.
TEST(LessonRun, ARunnerThatCannotStartLeavesNoStateFileAndEditingGoesOn) {
    {
        TestEditor t;
        // The simulated process starter fails with this number, and the error screen shows the
        // same number.
        t.processes.failWith = 53;
        t.start("text<^G>");
        EXPECT_EQ(t.row(18).substr(0, 21), "Error  53   Ref: 5307");
        EXPECT_FALSE(t.exitStatus.has_value());
        EXPECT_FALSE(t.dir.exists("OKUPASS.ACE")) << "gone while the error is shown";
    }
    {
        // Too many files: the error ends the editor once the text is rescued.
        TestEditor t;
        t.processes.failWith = 67;
        t.start("text<^G><Enter><Enter>");
        EXPECT_EQ(t.exitStatus, 1);
        EXPECT_FALSE(t.dir.exists("OKUPASS.ACE"));
    }
    // Here Enter leaves the error screen and the editor carries on with text, name and screen
    // intact. The buffer file may stay, since it is the state file that marks a run.
    TestEditor t;
    t.processes.failWith = 53;
    t.start("text<^G><Enter>");
    EXPECT_FALSE(t.exitStatus.has_value());
    EXPECT_TRUE(t.dir.exists("OKUBUFF.ACE"));
    EXPECT_FALSE(t.dir.exists("OKUPASS.ACE"));
    EXPECT_EQ(t.ed.doc.lastLine(), 1);
    EXPECT_EQ(t.row(2).substr(0, 5), "text ");
    EXPECT_NE(t.row(1).find("<NONAME.OKU>"), std::string::npos);
}

// Another editor's run from this directory has not come back: a second run
// is refused and replaces neither hand-off file.
TEST(LessonRun, ASecondRunWhileOneHasNotReturnedIsRefused) {
    // The editor is running before the other run's files appear; had they been there at the start,
    // it would have restored them.
    TestEditor t;
    t.start("mine");
    t.dir.write("OKUBUFF.ACE", "the other author's text\r\n");
    t.dir.write("OKUPASS.ACE", "OTHER.OKU\r\n 0             2 \r\n 0 \r\n");
    t.send("<^G>");
    EXPECT_TRUE(t.processes.replacements.empty());
    EXPECT_EQ(t.dir.read("OKUBUFF.ACE"), "the other author's text\r\n");
    EXPECT_EQ(t.dir.read("OKUPASS.ACE"), "OTHER.OKU\r\n 0             2 \r\n 0 \r\n");
    EXPECT_EQ(t.row(25).substr(0, 69), "A lesson run from here has not returned (OKUPASS.ACE): CTRL-G refused");
    EXPECT_EQ(t.console.bellCount(), 1);
    EXPECT_EQ(t.ed.doc.line(1), "mine");
    // Removing the state file is what a returning start does. The next Ctrl-G then goes through
    // and overwrites the buffer file left by the other run.
    std::filesystem::remove(t.dir.path() / "OKUPASS.ACE");
    t.send("<^G>");
    EXPECT_EQ(t.processes.replacements, std::vector<std::string>{"oku"});
    EXPECT_EQ(t.dir.read("OKUBUFF.ACE"), "mine\r\n");
}

TEST(LessonRun, ABufferFileThatCannotBeWrittenGoesToTheErrorScreen) {
    TestEditor t;
    // A directory under the buffer file's name makes the write fail. The failure comes before the
    // runner is started, and no state file is left to block later runs.
    std::filesystem::create_directory(t.dir.path() / "OKUBUFF.ACE");
    t.start("text<^G>");
    EXPECT_EQ(t.row(18).substr(0, 21), "Error  75   Ref: 5305");
    EXPECT_TRUE(t.processes.replacements.empty());
    EXPECT_FALSE(t.dir.exists("OKUPASS.ACE"));
}

}  // namespace
}  // namespace okupad::test

namespace okupad::test {
namespace {

// Forty lines are more than the 22 text rows, 2 to 23, so the window can scroll.
std::string fortyLines() {
    std::string text;
    for (int n = 1; n <= 40; ++n) text += "line " + std::to_string(n) + "\r\n";
    return text;
}

// A lesson run and the next start, in two editors sharing the hand-off files.
TEST(LessonRun, TheNextStartComesBackToTheSamePlace) {
    TestEditor before("LESSON1");
    before.dir.write("LESSON1.OKU", fortyLines());
    // The two F9 presses mark a block over three lines, which become the copy buffer. The "!" is
    // typed last, so its row is not yet stored when Ctrl-G comes.
    before.start("<PgDn><Down><F9><Down><Down><End><F9><Down><Down><Down>!");
    const EditorState& was = before.ed.state;
    ASSERT_GT(was.window.topLine(), 0);
    ASSERT_EQ(was.copyBuffer.size(), 3u);
    // The rows are saved before Ctrl-G because the run clears the screen.
    std::vector<std::string> window;
    for (int r = 2; r <= 23; ++r) window.push_back(before.row(r));
    before.send("<^G>");
    ASSERT_EQ(before.exitStatus, 0);

    // This editor has a directory of its own and gets just the two hand-off files. LESSON1.OKU is
    // not there, so the text can come from nowhere but OKUBUFF.ACE.
    TestEditor after;
    after.dir.write("OKUBUFF.ACE", before.dir.read("OKUBUFF.ACE"));
    after.dir.write("OKUPASS.ACE", before.dir.read("OKUPASS.ACE"));
    after.start();
    const EditorState& s = after.ed.state;
    EXPECT_EQ(after.shownDocumentName(), "LESSON1.OKU");
    EXPECT_NE(after.row(1).find("<LESSON1.OKU>"), std::string::npos);
    EXPECT_EQ(after.shownTopLine(), was.window.topLine());
    EXPECT_EQ(after.console.cursorRow(), was.window.cursorRow());
    for (int r = 2; r <= 23; ++r) EXPECT_EQ(after.row(r), window[r - 2]) << "row " << r;
    EXPECT_EQ(after.ed.doc.lastLine(), 40);
    EXPECT_EQ(s.copyBuffer, was.copyBuffer);
    EXPECT_EQ(after.row(1).substr(63, 13), "COPY: 3 LINES");
    EXPECT_FALSE(s.block.shown()) << "no block is highlighted";
    EXPECT_FALSE(after.dir.exists("OKUPASS.ACE"));
    EXPECT_TRUE(after.dir.exists("OKUBUFF.ACE"));

    int line = s.window.cursorLine();
    // The state file has no cursor column, so the cursor comes back in column 1.
    ASSERT_EQ(after.console.cursorCol(), 1);
    // F10 puts the three copied lines in at the cursor's line: 40 lines become 43, and the line
    // that was there moves down by three.
    after.send("<F10>");
    EXPECT_EQ(after.ed.doc.lastLine(), 43);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(withoutTrailingBlanks(after.ed.doc.line(line + i)), withoutTrailingBlanks(was.copyBuffer[i]));
    EXPECT_EQ(after.ed.doc.line(line + 3), before.ed.doc.line(line));
}

TEST(LessonRun, RestoredRowIsBroughtIntoTheWindow) {
    TestEditor t;
    t.dir.write("OKUBUFF.ACE", fortyLines());
    // Values out of range are pulled to the nearest valid ones: top line -3 becomes 0, and row 30
    // becomes 23, the last text row.
    t.dir.write("OKUPASS.ACE", "A.OKU\r\n-3  30\r\n 0 \r\n");
    t.start();
    EXPECT_EQ(t.shownTopLine(), 0);
    EXPECT_EQ(t.console.cursorRow(), 23);
    EXPECT_EQ(t.row(2).substr(0, 7), "line 1 ");
    EXPECT_EQ(t.console.cursorRow(), 23);
}

// A window position far past a short text: the cursor's line comes back to
// the line after the text, with the text shown above it, and typing lands there.
TEST(LessonRun, APositionPastTheTextComesBackBelowIt) {
    struct Case {
        const char* window;
        std::string text;
        int line;     // the cursor's line afterwards
        int topLine;  // the line above the window afterwards
    };
    const Case cases[] = {
        {"32767  5", "one\r\ntwo\r\n", 3, 0},
        {"32767  2", "one\r\ntwo\r\n", 3, 0},
        {"32767  23", fortyLines(), 41, 19},
        {"38  2", fortyLines(), 39, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        TestEditor t;
        t.dir.write("OKUBUFF.ACE", c.text);
        t.dir.write("OKUPASS.ACE", std::string("A.OKU\r\n") + c.window + "\r\n 0 \r\n");
        t.start();
        EXPECT_EQ(t.shownLine(), c.line);
        EXPECT_EQ(t.shownTopLine(), c.topLine);
        EXPECT_EQ(t.ed.state.window.cursorLine(), c.line);
    }
    TestEditor t;
    t.dir.write("OKUBUFF.ACE", "one\r\ntwo\r\n");
    t.dir.write("OKUPASS.ACE", "A.OKU\r\n32767  5\r\n 0 \r\n");
    // The Up key stores the typed row, which makes the document three lines long.
    t.start("three<Up>");
    EXPECT_EQ(t.row(2).substr(0, 4), "one ");
    EXPECT_EQ(t.row(4).substr(0, 6), "three ");
    EXPECT_EQ(t.ed.doc.lastLine(), 3);
    EXPECT_EQ(t.ed.doc.line(3), "three");
}

TEST(LessonRun, AnAltKeyAssignedCodeTwentyFiveDeletesTheLine) {
    TestEditor t("LESSON1");
    t.dir.write("LESSON1.OKU", fortyLines());
    t.dir.write("OKUKEYS.DAT", "Y=\x19\r\n");
    t.start("<A-Y>");
    EXPECT_EQ(t.ed.doc.lastLine(), 39);
    EXPECT_EQ(t.ed.doc.line(1), "line 2");
}

// Links planted under the hand-off names are replaced, never written through.
TEST(LessonRun, NeverWritesThroughPlantedLinks) {
    TestEditor t;
    t.start();
    for (const std::string name : {"OKUBUFF.ACE", "OKUPASS.ACE"}) {
        t.dir.write("victim-" + name, "not ours\n");
        std::filesystem::create_symlink(t.dir.path() / ("victim-" + name), t.dir.path() / name);
    }
    // A link named OKUPASS.ACE does not count as a run that has not returned: this Ctrl-G goes
    // ahead where an ordinary file would have it refused.
    t.send("text<^G>");
    for (const std::string name : {"OKUBUFF.ACE", "OKUPASS.ACE"}) {
        EXPECT_EQ(t.dir.read("victim-" + name), "not ours\n") << name;
        EXPECT_FALSE(std::filesystem::is_symlink(t.dir.path() / name)) << name;
    }
    EXPECT_EQ(t.dir.read("OKUBUFF.ACE"), "text\r\n");
}

}  // namespace
}  // namespace okupad::test
