/*
 * Runs errorRecovery and the rescue functions against a scripted editor: keys are queued, the call
 * is made, then screen rows, document and files in a temporary directory are compared. When the
 * keys run out at a prompt, ScriptEnded is thrown, which lets a test look at the screen as it
 * stood there. With enough Enters the call either returns a ResumePoint or ends in ProgramEnd.
 * Most tests fill the document directly, so a test that types on it afterwards has to redraw the
 * window first.
 */
#include "app/error_recovery.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/rescue_files.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "support/harness.hpp"
#include "support/temp_dir.hpp"

namespace okupad::test {
namespace {

// For 0 lines the loop does not run and only the last line number is set, which leaves an empty
// document.
void fillDocument(Editor& ed, int lines) {
    for (int n = 1; n <= lines; ++n) ed.doc.setLine(n, "line " + std::to_string(n));
    ed.doc.setLastLine(lines);
}

TEST(ErrorRecovery, ShowsTheErrorScreenWhileWaitingForEnter) {
    TestEditor t;
    t.start();
    EXPECT_THROW(errorRecovery(t.ed, 76, 5101), ScriptEnded);
    // Rows count from 1 but substr from 0, so offset 29 is column 30.
    EXPECT_EQ(t.row(15).substr(29, 8), "Error...");
    EXPECT_EQ(t.row(18).substr(0, 21), "Error  76   Ref: 5101");
    EXPECT_EQ(t.row(20).substr(0, 13), "Press Enter: ");
}

// Below the screen: the error in words, and for a file error the file's name
// as the editor gave it.
TEST(ErrorRecovery, SaysWhatTheErrorMeansAndWhichFile) {
    TestEditor t;
    // The keys themselves cause this error: saving X into the missing directory NODIR adds .OKU to
    // the name, fails with 76 and leaves the prompt without a key.
    t.start("<F7>NODIR\\X<Enter>R");
    EXPECT_EQ(t.row(18).substr(0, 11), "Error  76  ");
    EXPECT_EQ(t.row(24).substr(0, 29), "Path not found: NODIR\\X.OKU  ");
    EXPECT_EQ(t.row(20).substr(0, 13), "Press Enter: ");
    // The explanation on row 24 lies below the prompt, yet the cursor has to stand where Enter is
    // awaited.
    EXPECT_EQ(t.console.cursorRow(), 20);
    // The one Enter passes the error screen of code 61, and the second prompt finds no key. The
    // blank compared after "Disk full" lies where the earlier path message had a letter, so a
    // leftover would show.
    t.keys.add("<Enter>");
    EXPECT_THROW(errorRecovery(t.ed, 61, 1), ScriptEnded);
    EXPECT_EQ(t.row(24).substr(0, 10), "Disk full ");
    EXPECT_EQ(t.row(23).substr(0, 2), "? ");
}

TEST(ErrorRecovery, ResumesWithTheWindowFromLineOne) {
    TestEditor t;
    t.start();
    fillDocument(t.ed, 40);
    t.ed.state.window.setTopLine(Line(10));
    t.ed.state.window.setCursorRow(Row(7));
    // Characters typed before Enter belong to the prompt; they neither reach the document nor hold
    // up the return.
    t.keys.add("ok<Enter>");
    EXPECT_EQ(errorRecovery(t.ed, 76, 5101), ResumePoint::redisplayStatus);
    EXPECT_EQ(t.ed.state.window.topLine(), 0);
    EXPECT_EQ(t.ed.state.window.cursorRow(), 7);
    EXPECT_EQ(t.row(2).substr(0, 7), "line 1 ");
}

// A full text memory refuses the command that needed more; no line is given up for it.
TEST(ErrorRecovery, OutOfTextMemoryKeepsEveryLine) {
    // A document longer than the window, one that fits into it and an empty one. The empty one has
    // no last line to read, so only its count is compared.
    for (int lines : {100, 15, 0}) {
        TestEditor t;
        t.start();
        fillDocument(t.ed, lines);
        t.keys.add("<Enter>");
        errorRecovery(t.ed, 14, 1);
        EXPECT_EQ(t.ed.doc.lastLine(), lines);
        if (lines > 0) {
            EXPECT_EQ(t.ed.doc.line(lines), "line " + std::to_string(lines));
        }
        EXPECT_EQ(t.console.bellCount(), 1);
    }
    TestEditor t;
    t.start();
    EXPECT_THROW(errorRecovery(t.ed, 14, 1), ScriptEnded);
    EXPECT_EQ(t.row(20).substr(0, 42), "OUT OF MEMORY, NO LINES LOST Press Enter: ");
}

TEST(ErrorRecovery, FatalFileErrorsEndTheProgramAndRescueTheText) {
    for (int code : {61, 64, 67}) {
        TestEditor t;
        t.start();
        fillDocument(t.ed, 3);
        // Two prompts are answered: the error screen by the first Enter, the message about the
        // rescue by "x" and Enter. Only then does the program end.
        t.keys.add("<Enter>x<Enter>");
        EXPECT_THROW(errorRecovery(t.ed, code, 5105), ProgramEnd) << code;
        EXPECT_EQ(t.dir.read("file2.BUF"), "line 1\r\nline 2\r\nline 3\r\n") << code;
    }
}

TEST(ErrorRecovery, FatalMessageNamesTheRescueFile) {
    TestEditor t;
    t.start();
    t.keys.add("<Enter>");
    EXPECT_THROW(errorRecovery(t.ed, 61, 1), ScriptEnded);
    EXPECT_EQ(t.row(21).substr(0, 47), "Error saving. File file2.BUF may contain info. ");
    EXPECT_EQ(t.row(22).substr(0, 13), "Press Enter: ");
    EXPECT_EQ(t.row(23).substr(0, 2), "? ");
}

// The rescue goes to the work directory, else the current directory, else
// $HOME; a directory named file2.BUF makes a place fail.
struct RescueCase {
    const char* name;
    // "nodir/" is never created, so that place fails without an entry in blocked.
    const char* workDirectory;
    // Relative to the test's directory; "." blocks the current directory itself.
    std::vector<std::string> blocked;
    const char* rescuedAs;  // in the test's directory; empty when nowhere
    const char* message;    // row 21; HOME stands for $HOME
};

// GoogleTest finds this overload through the type's namespace and prints the name instead of the
// object's bytes.
void PrintTo(const RescueCase& c, std::ostream* os) { *os << c.name; }

class Rescue : public ::testing::TestWithParam<RescueCase> {};

TEST_P(Rescue, GoesWhereItCanAndSaysWhere) {
    const RescueCase& c = GetParam();
    TestEditor t;
    const std::string home = (t.dir.path() / "home").string();
    std::filesystem::create_directories(t.dir.path() / "work");
    std::filesystem::create_directories(home);
    for (const std::string& place : c.blocked) std::filesystem::create_directories(t.dir.path() / place / "file2.BUF");
    // HOME points into the test's directory, so the last place can be inspected and the real home
    // stays out of it.
    const ScopedEnv homeVariable("HOME", home);
    t.start();
    // Set after the start, because start-up reports an error of its own when its work directory is
    // missing, as "nodir/" is.
    t.ed.state.session.work.useDirectory(c.workDirectory);
    fillDocument(t.ed, 2);
    t.keys.add("<Enter>");
    EXPECT_THROW(errorRecovery(t.ed, 61, 1), ScriptEnded);
    std::string message = c.message;
    // The home path is known only at run time, so it replaces the word HOME here. The resize then
    // pads the text to a full row, which also compares the blanks behind it.
    if (const auto at = message.find("HOME"); at != std::string::npos) message.replace(at, 4, home);
    message.resize(80, ' ');
    EXPECT_EQ(t.row(21), message);
    if (*c.rescuedAs) {
        EXPECT_EQ(t.dir.read(c.rescuedAs), "line 1\r\nline 2\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, Rescue,
    ::testing::Values(
        RescueCase{"workDirectory", "work/", {}, "work/file2.BUF", "Error saving. File work/file2.BUF may contain info."},
        RescueCase{"currentDirectory", "nodir/", {}, "file2.BUF", "Error saving. File file2.BUF may contain info."},
        RescueCase{"home", "work/", {"work", "."}, "home/file2.BUF", "Error saving. File HOME/file2.BUF may contain info."},
        RescueCase{"nowhere", "", {".", "home"}, "", "Error saving. The text could not be saved anywhere."}));

// With the text nowhere else, the editor does not end: editing goes on with
// the document as it was, so that the author can save it elsewhere.
TEST(ErrorRecovery, AFatalErrorWithNoRescueGoesOnEditing) {
    TestEditor t;
    const std::string home = (t.dir.path() / "home").string();
    // Creating home/file2.BUF also creates home. With both names taken by directories, neither
    // place can hold the file.
    for (const char* place : {"file2.BUF", "home/file2.BUF"}) std::filesystem::create_directories(t.dir.path() / place);
    const ScopedEnv homeVariable("HOME", home);
    t.start();
    fillDocument(t.ed, 3);
    // A failed rescue must count as neither an edit nor a save, so the revision is compared
    // afterwards.
    const auto revision = t.ed.doc.revision();
    t.keys.add("<Enter><Enter>");
    EXPECT_EQ(errorRecovery(t.ed, 61, 5109), ResumePoint::redisplayStatus);
    EXPECT_EQ(t.ed.doc.lastLine(), 3);
    EXPECT_EQ(t.ed.doc.line(3), "line 3");
    EXPECT_EQ(t.ed.doc.revision(), revision);
    EXPECT_EQ(t.row(2).substr(0, 7), "line 1 ");
    EXPECT_FALSE(t.ed.state.session.work.file1Open()) << "the rescue's closing is known to the state";
    t.send("<F7>ELSEWHERE<Enter>R");
    EXPECT_EQ(t.dir.read("ELSEWHERE.OKU"), "line 1\r\nline 2\r\nline 3\r\n");
}

// A rescue never replaces another: the next one takes a numbered name beside
// it. Only a rescue this editor loaded, unchanged since, is written over, and
// never by an empty document.
TEST(RescueNames, NeverReplacesARescueNobodyLoaded) {
    TestEditor t;
    t.dir.write("file2.BUF", "first\r\n");
    t.start();
    fillDocument(t.ed, 2);
    // The existing file was not loaded here, so numbering starts at 2. The second call does not
    // reuse file2-2.BUF either, although this same editor wrote it.
    EXPECT_EQ(rescueDocument(t.ed), "file2-2.BUF");
    EXPECT_EQ(rescueDocument(t.ed), "file2-3.BUF");
    EXPECT_EQ(t.dir.read("file2.BUF"), "first\r\n");
    EXPECT_EQ(t.dir.read("file2-2.BUF"), "line 1\r\nline 2\r\n");
    EXPECT_EQ(t.dir.read("file2-3.BUF"), "line 1\r\nline 2\r\n");
    EXPECT_EQ(waitingRescues(t.ed.files, ""), (std::vector<std::string>{"file2.BUF", "file2-2.BUF", "file2-3.BUF"}));
}

TEST(RescueNames, WritesOverTheRescueItLoadedButNotWithAnEmptyDocument) {
    {
        TestEditor t;
        t.dir.write("file2.BUF", "first\r\n");
        // " again" is still an unstored row when the rescue begins, so finding it in the file
        // shows that the row was stored first.
        t.start("<F5>2<Enter>file2.BUF<Enter><End> again");
        EXPECT_EQ(rescueBeforeEnding(t.ed), "the text is in file2.BUF");
        EXPECT_EQ(t.dir.read("file2.BUF"), "first again\r\n");
    }
    {
        TestEditor t;
        t.dir.write("file2.BUF", "first\r\n");
        t.start("<F5>2<Enter>file2.BUF<Enter><^U>");
        ASSERT_EQ(t.ed.doc.lastLine(), 0);
        EXPECT_NE(rescueDocument(t.ed), "file2.BUF");
        EXPECT_EQ(t.dir.read("file2.BUF"), "first\r\n");
    }
    {
        TestEditor t;
        t.dir.write("file2.BUF", "first\r\n");
        t.start("<F5>2<Enter>file2.BUF<Enter>");
        // Changing the file after the load is enough to lose the right to write over it, and the
        // text goes to a numbered name.
        t.dir.write("file2.BUF", "another editor's rescue\r\n");
        EXPECT_EQ(rescueDocument(t.ed), "file2-2.BUF");
        EXPECT_EQ(t.dir.read("file2.BUF"), "another editor's rescue\r\n");
    }
}

TEST(HangUpRescue, StoresTheTypedRowAndWritesTheText) {
    TestEditor t;
    t.start();
    fillDocument(t.ed, 2);
    redrawWindow(t.ed);
    t.ed.state.window.setCursorRow(Row(3));
    t.ed.state.window.setCursorCol(Col(7));
    t.ed.console.moveTo(t.ed.state.window.cursorRow(), 7);
    t.send(" typed");
    rescueBeforeEnding(t.ed);
    EXPECT_FALSE(t.ed.typedRow.typed());
    EXPECT_EQ(t.dir.read("file2.BUF"), "line 1\r\nline 2 typed\r\n");
}

TEST(HangUpRescue, LeavesTheTextAloneWhileAnotherScreenIsShown) {
    TestEditor t;
    t.start();
    fillDocument(t.ed, 5);
    redrawWindow(t.ed);
    t.ed.state.window.setCursorRow(Row(4));
    t.ed.state.window.setCursorCol(Col(7));
    t.ed.console.moveTo(t.ed.state.window.cursorRow(), 7);
    t.send(" typed");
    // The error screen replaces the window while the row is still unstored.
    EXPECT_THROW(errorRecovery(t.ed, 76, 5101), ScriptEnded);
    rescueBeforeEnding(t.ed);
    EXPECT_EQ(t.dir.read("file2.BUF"), "line 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\n");
}

TEST(HangUpRescue, WritesNothingWithoutChanges) {
    TestEditor t;
    t.start();
    fillDocument(t.ed, 2);
    // Filling the document counts as a change; marking its current revision as saved takes that
    // away, which leaves nothing to rescue.
    t.ed.state.session.document.markSaved(t.ed.doc.revision());
    rescueBeforeEnding(t.ed);
    EXPECT_FALSE(t.dir.exists("file2.BUF"));
}

// A link planted as file2.BUF in a shared directory never leads the text
// into the file it points to.
TEST(HangUpRescue, NeverWritesThroughALink) {
    TestEditor t;
    t.dir.write("victim", "not ours\n");
    std::filesystem::create_symlink(t.dir.path() / "victim", t.dir.path() / "file2.BUF");
    t.start();
    fillDocument(t.ed, 2);
    rescueBeforeEnding(t.ed);
    EXPECT_EQ(t.dir.read("victim"), "not ours\n");
    // The text ends up in a regular file under the usual name, not under a numbered one.
    EXPECT_FALSE(std::filesystem::is_symlink(t.dir.path() / "file2.BUF"));
    EXPECT_EQ(t.dir.read("file2.BUF"), "line 1\r\nline 2\r\n");
}

}  // namespace
}  // namespace okupad::test
