/*
 * Drives the editor with scripted keys through the F7 save and the exit dialog, then compares the
 * bytes on disk, the prompt row and the saved revision. A save script runs from F7 through the
 * name and R or Q to a Y or N where the file exists, with one more Y or N if it changed on disk
 * since it was loaded or saved. Most tests start the editor first and fill the document
 * afterwards, so the keys act on known text. Failures come from file services that wrap the real
 * one, while kills and a full disk are played out in a child process that reports back to the
 * test.
 */
#include "files/save.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <set>

#include "model/editor_error.hpp"
#include "platform/posix_files.hpp"
#include "support/child_process.hpp"
#include "support/harness.hpp"
#include "support/menu_texts.hpp"
#include "support/temp_dir.hpp"

namespace okupad::test {
namespace {

// The tests that use this rely on its first line, which names the work directory.
const std::string workConfig = "work\\\r\n79\r\n\r\n7,0\r\n0,7\r\n";

// Puts text straight into the document without typing it. Lines count from 1, and setting the last
// line at the end cuts off whatever a longer earlier text left behind.
void fill(Editor& ed, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) ed.doc.setLine(static_cast<int>(i) + 1, lines[i]);
    ed.doc.setLastLine(static_cast<int>(lines.size()));
}

// Gives a text the full 80 columns of a screen row, so that comparing it also proves the rest of
// the row blank. Longer text is cut.
std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

// Bare names of the entries directly in a directory, subdirectories included but not their
// contents. Comparing two such sets shows files that appeared or vanished, not files whose text
// changed.
std::set<std::string> filesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
}

TEST(Save, WritesTheLinesAsStoredWithCrLf) {
    TestEditor t;
    t.start();
    // Blanks at both ends, an empty line and bytes above 127 must all reach the file untouched.
    // The space after \xDB also ends that escape.
    fill(t.ed, {"first", "  second  ", "", "\xB0\xDB x"});
    t.send("<F7>LESSON1<Enter>R");
    EXPECT_EQ(t.dir.read("LESSON1.OKU"), "first\r\n  second  \r\n\r\n\xB0\xDB x\r\n");
    EXPECT_EQ(t.shownDocumentName(), "LESSON1.OKU");
    // Equal revisions are how the editor knows that there is nothing left to save.
    EXPECT_EQ(t.ed.state.session.document.savedRevision(), t.ed.doc.revision());
    EXPECT_TRUE(t.sound.tunes.empty()) << "a new name makes no backup and plays nothing";
    EXPECT_FALSE(t.dir.exists("LESSON1.BAK"));
    EXPECT_NE(t.row(1).find("<LESSON1.OKU>"), std::string::npos);
    EXPECT_EQ(t.row(25), menu1);
    EXPECT_FALSE(t.exitStatus);
}

// A document without lines writes no CR LF at all. In the second save the cursor never leaves the
// typed row, so the save itself has to move that row into the document before writing.
TEST(Save, StoresTheTypedRowFirstAndAnEmptyDocumentGivesAnEmptyFile) {
    TestEditor t;
    t.start("<F7>EMPTY<Enter>R");
    ASSERT_TRUE(t.dir.exists("EMPTY.OKU"));
    EXPECT_EQ(t.dir.read("EMPTY.OKU"), "");
    t.send("Hello<F7>TYPED<Enter>R");
    EXPECT_EQ(t.dir.read("TYPED.OKU"), "Hello\r\n");
}

TEST(Save, NamesGetTheExtensionAndTheWorkDirectory) {
    struct Case {
        const char* typed;
        const char* config;
        const char* onDisk;
        const char* documentName;
    };
    // A plain name goes into the work directory, one with a drive letter does not. A closing dot
    // keeps the extension off, and a dot in the directory part does not count as an extension.
    for (Case c : {Case{"LESSON1", workConfig.c_str(), "work/LESSON1.OKU", "work\\LESSON1.OKU"},
                   Case{"A:LESSON1", workConfig.c_str(), "drive/LESSON1.OKU", "A:LESSON1.OKU"},
                   Case{"LESSON1.", "", "LESSON1.", "LESSON1."},
                   Case{"sub.d\\X", "", "sub.d/X.OKU", "sub.d\\X.OKU"}}) {
        TestEditor t;
        std::filesystem::create_directories(t.dir.path() / "work");
        std::filesystem::create_directories(t.dir.path() / "drive");
        std::filesystem::create_directories(t.dir.path() / "sub.d");
        // Maps drive A: to a directory of this test.
        ScopedEnv drive("OKUPAD_DRIVE_A", (t.dir.path() / "drive").string());
        if (*c.config) t.dir.write("OKUPAD2.INI", c.config);
        t.start();
        fill(t.ed, {"text"});
        t.send(std::string("<F7>") + c.typed + "<Enter>R");
        EXPECT_EQ(t.dir.read(c.onDisk), "text\r\n") << c.typed;
        EXPECT_EQ(t.shownDocumentName(), c.documentName) << c.typed;
    }
}

// A script that runs out inside a command shows the screen at that point.
TEST(Save, PromptOffersTheDocumentNameInTheBlockColours) {
    TestEditor t;
    t.start();
    t.ed.state.session.document.rename("OLD.OKU");
    t.send("<F7>");
    EXPECT_EQ(t.row(25), padded("File to be saved (.OKU): (OLD.OKU):"));
    // The prompt text takes 25 columns, so the name in brackets fills columns 26 to 34, the colon
    // stands in 35 and the cursor waits in 36.
    EXPECT_EQ(t.cell(25, 26), (Cell{'(', 0, 7}));
    EXPECT_EQ(t.cell(25, 35), (Cell{':', 0, 7}));
    EXPECT_EQ(t.cell(25, 25).bg, 0);
    EXPECT_EQ(t.console.cursorCol(), 36);
}

// Enter alone takes the name offered in brackets; no file of that name exists, so no replace
// question follows.
TEST(Save, AnEmptyAnswerSavesUnderTheDocumentName) {
    TestEditor t;
    t.start();
    t.ed.state.session.document.rename("OLD.OKU");
    t.send("<F7><Enter>R");
    EXPECT_TRUE(t.dir.exists("OLD.OKU"));
}

TEST(Save, InvalidNamesBringThePromptBackEmpty) {
    // Each name holds a character that is refused, or a drive part of two letters. <lt> is how a
    // script types the less-than sign, which otherwise opens a key name.
    for (const char* bad : {"X*Y", "AB:X", "A\"B", "A+B", "A,B", "A/B", "A?B", "A=B", "A;B", "A<lt>B",
                            "A>B", "A|B"}) {
        TestEditor asked;
        asked.start(std::string("<F7>") + bad + "<Enter>");
        EXPECT_EQ(asked.row(25), padded("File to be saved (.OKU): ")) << bad;

        TestEditor t;
        t.start();
        auto before = filesIn(t.dir.path());
        // The good name answers the prompt that came back, without a second F7. One file more than
        // before proves that the bad name created nothing, not even under a changed spelling.
        t.send(std::string("<F7>") + bad + "<Enter>GOOD<Enter>R");
        EXPECT_TRUE(t.dir.exists("GOOD.OKU")) << bad;
        EXPECT_EQ(filesIn(t.dir.path()).size(), before.size() + 1) << bad;
    }
}

// An empty answer cancels only while there is no name to fall back on. Esc cancels even with a new
// name typed, and the document keeps its old one.
TEST(Save, EscOrAnEmptyAnswerWithoutANameSavesNothing) {
    TestEditor t;
    t.start();
    auto before = filesIn(t.dir.path());
    t.send("<F7><Enter>");
    EXPECT_EQ(t.row(25), menu1);
    t.ed.state.session.document.rename("OLD.OKU");
    t.send("<F7>NEW<Esc>");
    EXPECT_EQ(t.shownDocumentName(), "OLD.OKU");
    EXPECT_EQ(t.row(25), menu1);
    EXPECT_EQ(filesIn(t.dir.path()), before);
}

// Esc, a letter, a function key and Enter are all passed over here, and nothing is written while
// the question stands. Small letters are accepted as answers.
TEST(Save, OnlyROrQAnswerReturnOrQuit) {
    TestEditor asked;
    asked.start("<F7>NEW<Enter><Esc>x<F3><Enter>");
    EXPECT_EQ(asked.row(25), padded("(R)eturn (Q)uit"));
    EXPECT_FALSE(asked.dir.exists("NEW.OKU"));

    TestEditor t;
    t.start("<F7>NEW<Enter><Esc>x<F3><Enter>r");
    EXPECT_TRUE(t.dir.exists("NEW.OKU"));
    EXPECT_FALSE(t.exitStatus);
}

// The file is complete before the program ends, and the screen is left blank.
TEST(Save, QuitEndsTheProgramAfterWriting) {
    TestEditor t;
    t.start();
    fill(t.ed, {"bye"});
    t.send("<F7>LAST<Enter>q");
    EXPECT_EQ(t.exitStatus, 0);
    EXPECT_EQ(t.dir.read("LAST.OKU"), "bye\r\n");
    EXPECT_EQ(t.row(1), std::string(80, ' '));
}

// Covers the full replace: an older backup gives way, the previous text becomes the backup, and
// the new text takes the name.
TEST(Save, ReplacingKeepsTheOldFileAsBackup) {
    TestEditor t;
    t.dir.write("LESSON1.OKU", "old\r\n");
    t.dir.write("LESSON1.BAK", "older\r\n");
    std::string rowWhilePausing;
    Cell savingCell;
    // The message stands on row 25 only during the pause, and the menu is back once the script
    // ends. Reading the row from inside the tune is the way to catch it.
    t.sound.onPlay = [&] {
        rowWhilePausing = t.row(25);
        savingCell = t.cell(25, 1);
    };
    t.start();
    fill(t.ed, {"new"});
    t.send("<F7>LESSON1<Enter>Ry");
    EXPECT_EQ(t.dir.read("LESSON1.OKU"), "new\r\n");
    EXPECT_EQ(t.dir.read("LESSON1.BAK"), "old\r\n");
    EXPECT_EQ(t.sound.tunes, std::vector<std::string>{"mfp1p1p1"});
    EXPECT_EQ(rowWhilePausing, padded("Saving file ...LESSON1.OKU Backup is:LESSON1.BAK"));
    EXPECT_EQ(savingCell, (Cell{'S', 23, 0}));
    EXPECT_FALSE(t.ed.state.session.work.file1Open()) << "the save closes the work file";
    EXPECT_EQ(t.row(25), menu1);
}

// An old backup that cannot be replaced, empty or not, fails the save as a
// rename onto an existing name; the lesson keeps its old text.
TEST(Save, ABackupNameHeldByADirectoryIsAnExistingName) {
    // Removing a file by name would also succeed on an empty directory, so both kinds are tried;
    // neither may be cleared away to make room for the backup.
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty);
        TestEditor t;
        t.dir.write("LESSON1.OKU", "old\r\n");
        std::filesystem::create_directory(t.dir.path() / "LESSON1.BAK");
        if (!empty) t.dir.write("LESSON1.BAK/inside", "kept\r\n");
        t.start();
        fill(t.ed, {"new"});
        t.send("<F7>LESSON1<Enter>Ry");
        EXPECT_EQ(t.row(18).substr(0, 11), "Error  58  ");
        EXPECT_EQ(t.dir.read("LESSON1.OKU"), "old\r\n");
        EXPECT_FALSE(t.exitStatus.has_value());
    }
}

// The script stops before the answer, which leaves the question on row 25 to be read.
TEST(Save, AsksBeforeReplacing) {
    TestEditor t;
    t.dir.write("LESSON1.OKU", "old\r\n");
    t.start("<F7>LESSON1<Enter>R");
    EXPECT_EQ(t.row(25), padded("LESSON1.OKU exists. Replace (Y/N)"));
}

// The document bore this very name before, and N still takes it away. That differs from N at the
// question about a lesson changed on disk, where the name stays.
TEST(Save, DecliningTheReplaceLeavesTheDocumentUntitled) {
    TestEditor t;
    t.dir.write("LESSON1.OKU", "old\r\n");
    t.start();
    t.ed.state.session.document.rename("LESSON1.OKU");
    fill(t.ed, {"new"});
    t.send("<F7>LESSON1<Enter>QN");
    EXPECT_EQ(t.dir.read("LESSON1.OKU"), "old\r\n");
    EXPECT_FALSE(t.dir.exists("LESSON1.BAK"));
    EXPECT_FALSE(t.exitStatus) << "the Q answer is dropped";
    EXPECT_EQ(t.shownDocumentName(), "UNTITLED");
    // Offset 34 is column 35, since the row string counts from 0 and the screen from 1.
    EXPECT_EQ(t.row(1).substr(34, 10), "<UNTITLED>");
    EXPECT_TRUE(t.sound.tunes.empty());
}

// Another program changed the lesson after it was loaded: F7 asks before
// replacing it, and N goes back to editing with nothing written.
TEST(Save, ALessonChangedOnDiskIsReplacedOnlyWhenConfirmed) {
    struct Case {
        const char* name;
        std::string external;
        bool sameSize;
    };
    // The first change shows in the file size. The second has the same 5 bytes as the loaded text,
    // so only the time stamp can give it away.
    for (const Case& c : {Case{"larger", "changed elsewhere\r\n", false}, Case{"same size", "OLD\r\n", true}}) {
        SCOPED_TRACE(c.name);
        // Writing again within the clock step of the file system could leave the stamp as it was.
        // Moving it 5 seconds past the loaded time makes the difference certain.
        auto changeOnDisk = [&](const TestEditor& t) {
            const auto loadedTime = std::filesystem::last_write_time(t.dir.path() / "LESSON1.OKU");
            t.dir.write("LESSON1.OKU", c.external);
            if (c.sameSize)
                std::filesystem::last_write_time(t.dir.path() / "LESSON1.OKU", loadedTime + std::chrono::seconds(5));
        };
        {
            TestEditor shown("LESSON1");
            shown.dir.write("LESSON1.OKU", "old\r\n");
            shown.start();
            changeOnDisk(shown);
            // The first Y answers the usual replace question and brings up the one about the
            // change on disk.
            shown.send("new<F7><Enter>RY");
            EXPECT_EQ(shown.row(25), padded("LESSON1.OKU changed on disk. Replace (Y/N)"));
        }
        TestEditor t("LESSON1");
        t.dir.write("LESSON1.OKU", "old\r\n");
        t.start();
        changeOnDisk(t);
        // N stands at the second question here. Nothing may be written, not even the backup.
        t.send("new<F7><Enter>RYN");
        EXPECT_EQ(t.dir.read("LESSON1.OKU"), c.external);
        EXPECT_FALSE(t.dir.exists("LESSON1.BAK"));
        EXPECT_EQ(t.shownDocumentName(), "LESSON1.OKU");
        EXPECT_EQ(t.row(25), menu1);
        EXPECT_FALSE(t.exitStatus);
        // Declining did not make the changed file count as known, so both questions come again.
        // Typing went in front of the loaded text, hence "newold".
        t.send("<F7><Enter>RYY");
        EXPECT_EQ(t.dir.read("LESSON1.OKU"), "newold\r\n");
        // The backup holds what the other program wrote, so its text is still there after the
        // replace.
        EXPECT_EQ(t.dir.read("LESSON1.BAK"), c.external);
    }
}

// What the editor itself loaded or saved last is replaced with the usual question only.
TEST(Save, AnUnchangedLessonIsReplacedWithoutTheSecondQuestion) {
    TestEditor t("LESSON1");
    t.dir.write("LESSON1.OKU", "old\r\n");
    t.start("1<F7><Enter>RY");
    EXPECT_EQ(t.dir.read("LESSON1.OKU"), "1old\r\n");
    // The first save changed the file on disk, and the editor has to remember that new state.
    // Otherwise its own save would look like a foreign change and Y would not be enough.
    t.send("2<F7><Enter>RY");
    EXPECT_EQ(t.dir.read("LESSON1.OKU"), "12old\r\n");
    EXPECT_EQ(t.dir.read("LESSON1.BAK"), "1old\r\n");
    EXPECT_EQ(t.row(25), menu1);
}

// Such a file would be its own backup, so there is no backup step and no tune. The second name
// shows that a file is found whatever the case of its letters, and the text goes into that
// existing file.
TEST(Save, ANameEndingInBakIsWrittenOverNotDeleted) {
    for (const char* existing : {"LESSON.BAK", "lesson.bak"}) {
        TestEditor t;
        t.dir.write(existing, "old\r\n");
        t.start();
        fill(t.ed, {"new"});
        t.send("<F7>LESSON.BAK<Enter>RY");
        EXPECT_EQ(t.dir.read(existing), "new\r\n") << existing;
        EXPECT_TRUE(t.sound.tunes.empty()) << existing;
        EXPECT_EQ(t.row(25), menu1) << "no error screen for " << existing;
        EXPECT_EQ(t.ed.state.session.document.savedRevision(), t.ed.doc.revision());
    }
}

// The directory name has a dot of its own. Swapping everything after the first dot would produce
// lessons.BAK outside the directory; only the extension of the file itself may change.
TEST(Save, BackupStaysInTheDirectoryOfTheFile) {
    TestEditor t;
    t.dir.write("OKUPAD2.INI", "lessons.v2/\r\n79\r\n\r\n7,0\r\n0,7\r\n");
    t.dir.write("lessons.v2/LESSON1.OKU", "first\r\n");
    t.start();
    fill(t.ed, {"second"});
    t.send("<F7>LESSON1<Enter>RY");
    EXPECT_EQ(t.dir.read("lessons.v2/LESSON1.OKU"), "second\r\n");
    EXPECT_EQ(t.dir.read("lessons.v2/LESSON1.BAK"), "first\r\n");
    EXPECT_FALSE(t.dir.exists("lessons.BAK"));
    // Saved again under its own name, the file is not put into the directory twice.
    fill(t.ed, {"third"});
    // The document name already contains the directory at this point. Adding it again would point
    // to lessons.v2/lessons.v2.
    t.send("<F7><Enter>RY");
    EXPECT_EQ(t.shownDocumentName(), "lessons.v2/LESSON1.OKU");
    EXPECT_EQ(t.dir.read("lessons.v2/LESSON1.OKU"), "third\r\n");
    EXPECT_EQ(t.dir.read("lessons.v2/LESSON1.BAK"), "second\r\n");
}

// A slash is refused in a typed name, but the name the document already has may contain one. The
// file on disk is in small letters and is still the one that ends up in the backup.
TEST(Save, TheDocumentNameIsTakenAsItStandsButTypedNamesAreChecked) {
    TestEditor t;
    t.dir.write("sub/lesson3.oku", "old\r\n");
    t.start();
    t.ed.state.session.document.rename("sub/LESSON3.OKU");
    fill(t.ed, {"new"});
    t.send("<F7><Enter>RY");
    EXPECT_EQ(t.dir.read("sub/LESSON3.BAK"), "old\r\n");
    EXPECT_EQ(t.dir.read("sub/LESSON3.OKU"), "new\r\n");
    // The refused name brings the prompt back with the document name still on offer.
    t.send("<F7>sub/X<Enter>");
    EXPECT_EQ(t.row(25), padded("File to be saved (.OKU): (sub/LESSON3.OKU):"));
}

TEST(Save, AMissingDirectoryIsReportedAndEditingGoesOn) {
    for (bool pressEnter : {false, true}) {
        TestEditor t;
        t.start();
        fill(t.ed, {"kept"});
        // Switched only after the start, so that the start itself does not meet the missing
        // directory.
        t.ed.state.session.work.useDirectory("nodir\\");
        auto saved = t.ed.state.session.document.savedRevision();
        // Without the last Enter the error screen stays up and can be read; with it, editing goes
        // on and its rows can be checked.
        t.send(pressEnter ? "<F7>X<Enter>R<Enter>" : "<F7>X<Enter>R");
        if (pressEnter) {
            EXPECT_EQ(t.row(2).substr(0, 5), "kept ");
            // The recovery journal cannot go there either, and row 25 says so.
            EXPECT_NE(t.row(25).find("Recovery file nodir\\okupad-"), std::string::npos) << t.row(25);
            EXPECT_NE(t.row(25).find("cannot be written"), std::string::npos) << t.row(25);
        } else {
            EXPECT_EQ(t.row(18).substr(0, 21), "Error  76   Ref: 5109");
        }
        EXPECT_EQ(t.ed.state.session.document.savedRevision(), saved);
        EXPECT_FALSE(t.exitStatus);
    }
}

// A file service whose writes or close of one file fail with a given code.
class FailingFiles : public PosixFiles {
public:
    // Disk errors can surface late, when buffered text is flushed at the close, so both moments
    // are needed.
    enum class At { write, close };
    FailingFiles(std::string name, At at, int code) : name_(std::move(name)), at_(at), code_(code) {}

    // Handles may be used again after a close. When another file, or the same one in another mode,
    // gets the marked handle, the mark is dropped so that the failure hits only the writing of the
    // named file.
    FileHandle open(const std::string& name, FileMode mode) override {
        FileHandle file = PosixFiles::open(name, mode);
        if (name == name_ && mode == FileMode::write) failing_ = file;
        else if (failing_ == file) failing_.reset();
        return file;
    }
    // Fails before anything is passed on, so the real file receives none of the text.
    void writeLine(FileHandle file, const std::string& text) override {
        if (at_ == At::write && failing_ == file) throw EditorError(code_, 0);
        PosixFiles::writeLine(file, text);
    }
    // The real close comes before the exception, so no descriptor stays open. Whether to fail is
    // decided first, because the mark is cleared on the way.
    void close(FileHandle file) override {
        bool fail = at_ == At::close && failing_ == file;
        if (failing_ == file) failing_.reset();
        PosixFiles::close(file);
        if (fail) throw EditorError(code_, 0);
    }

private:
    std::string name_;
    At at_;
    int code_;
    // Empty while the named file is not open for writing. An empty optional equals no handle, so
    // the comparisons above need no extra check.
    std::optional<FileHandle> failing_;
};

TEST(Save, FailedWritesAndClosesReachTheErrorRecovery) {
    struct Case {
        FailingFiles::At at;
        int code;
        bool fatal;
    };
    // Both kinds of error are tried at both moments: a full disk ends the program, a device error
    // lets editing go on.
    for (Case c : {Case{FailingFiles::At::write, err::diskFull, true},
                   Case{FailingFiles::At::close, err::diskFull, true},
                   Case{FailingFiles::At::write, err::deviceIo, false},
                   Case{FailingFiles::At::close, err::deviceIo, false}}) {
        // This editor stops at the error screen to have it read; the second one repeats the save
        // and goes on past it.
        TestEditor shown(std::make_unique<FailingFiles>("LESSON.OKU", c.at, c.code));
        shown.start();
        fill(shown.ed, {"one", "two"});
        shown.send("<F7>LESSON<Enter>R");
        EXPECT_FALSE(shown.exitStatus);
        // The text before the number has 7 characters, the code 2 and the rest 12, which makes 21.
        EXPECT_EQ(shown.row(18).substr(0, 21), "Error  " + std::to_string(c.code) + "   Ref: 5109") << c.code;

        TestEditor rig(std::make_unique<FailingFiles>("LESSON.OKU", c.at, c.code));
        rig.start();
        fill(rig.ed, {"one", "two"});
        auto saved = rig.ed.state.session.document.savedRevision();
        // The fatal error asks for Enter twice; after the other errors editing goes on.
        rig.send(c.fatal ? "<F7>LESSON<Enter>R<Enter><Enter>" : "<F7>LESSON<Enter>R<Enter>");
        EXPECT_EQ(rig.ed.state.session.document.savedRevision(), saved) << "a failed save is no success";
        if (c.fatal) {
            EXPECT_EQ(rig.exitStatus, 1) << c.code;
            // Before a fatal error ends the program, the whole text is rescued into this file.
            EXPECT_EQ(rig.dir.read("file2.BUF"), "one\r\ntwo\r\n");
        } else {
            EXPECT_FALSE(rig.exitStatus) << c.code;
            EXPECT_EQ(rig.row(2).substr(0, 4), "one ");
            // No rescue is made where editing goes on, since the text is still in the editor.
            EXPECT_FALSE(rig.dir.exists("file2.BUF"));
        }
    }
}

// An arrow or another extended key types a NUL byte into the answer; like
// the other refused characters, a control character brings the prompt back.
TEST(Save, ANameWithControlCharactersBringsThePromptBack) {
    for (const char* typed : {"A<Left>B", "<Up>", "A<#1>B", "A<Tab>B"}) {
        TestEditor asked;
        asked.start(std::string("<F7>") + typed + "<Enter>");
        EXPECT_EQ(asked.row(25), padded("File to be saved (.OKU): ")) << typed;

        TestEditor t;
        t.start();
        const auto before = filesIn(t.dir.path());
        // The next name must reach a clean prompt: a leftover byte of the refused answer would
        // spoil it and GOOD.OKU would not appear.
        t.send(std::string("<F7>") + typed + "<Enter>GOOD<Enter>R");
        EXPECT_FALSE(t.exitStatus) << typed;
        EXPECT_TRUE(t.dir.exists("GOOD.OKU")) << typed;
        EXPECT_EQ(filesIn(t.dir.path()).size(), before.size() + 1) << typed;
    }
}

// Kills the process right after the first line of one file was handed to
// it: the moment a kill or a power loss hits a save.
class KillingFiles : public PosixFiles {
public:
    explicit KillingFiles(std::string name) : name_(std::move(name)) {}
    FileHandle open(const std::string& name, FileMode mode) override {
        FileHandle file = PosixFiles::open(name, mode);
        if (name == name_ && mode == FileMode::write) target_ = file;
        return file;
    }
    // The line is passed on first, so the save is truly under way. SIGKILL cannot be caught, so no
    // destructor or handler gets to tidy up and the disk shows the bare state at that moment.
    void writeLine(FileHandle file, const std::string& text) override {
        PosixFiles::writeLine(file, text);
        if (file == target_) ::raise(SIGKILL);
    }

private:
    std::string name_;
    std::optional<FileHandle> target_;
};

// At every moment the lesson's name holds the whole old text or the whole
// new one, and the backup the whole old text; the same for a name that is
// its own backup name.
TEST(SafeSave, AKillWhileWritingLeavesTheOldTextWhole) {
    std::string old;
    // About 21 KB of numbered lines, so a text that was cut short or mixed with the new one cannot
    // pass for the old one.
    for (int i = 1; i <= 1500; ++i) old += "old line " + std::to_string(i) + "\r\n";
    struct Case {
        const char* name;
        const char* script;
        // Null where the file is its own backup and there is no second name to look at.
        const char* backup;
    };
    for (Case c : {Case{"LESSON.OKU", "new<F7>LESSON<Enter>RY", "LESSON.BAK"},
                   Case{"LESSON.BAK", "new<F7>LESSON.BAK<Enter>RY", nullptr}}) {
        TestEditor t(std::make_unique<KillingFiles>(c.name));
        t.dir.write(c.name, old);
        // Only the child dies. The directory is on disk, so the parent can read what was left
        // there. The returned text would show up as output if no kill had happened.
        const ChildOutcome outcome = inChild([&] {
            t.start(c.script);
            return std::string("the save went through");
        });
        EXPECT_EQ(outcome.signal, SIGKILL) << outcome.output;
        EXPECT_EQ(t.dir.read(c.name), old) << c.name;
        if (c.backup) {
            EXPECT_EQ(t.dir.read(c.backup), old) << c.name;
        }
    }
}

// The lesson, and in the second case the work directory too, on a disk of
// 64 KiB that the text does not fit on.
struct FullDiskCase {
    const char* name;
    // Written as the first configuration line; empty leaves the work files out of the small disk.
    const char* workDirectory;
    const char* typed;
    // What the listing must add after the colon, with a blank before each name.
    const char* leftOnTheDisk;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, LeavesNoPartOfTheFileAndRescuesTheText) {
    const FullDiskCase& c = GetParam();
    // Each line takes 79 characters plus CR and LF, so the text needs 1000 times 81, or 81000
    // bytes, against 65536 on the disk.
    const std::vector<std::string> lines(1000, std::string(79, 'x'));
    TestEditor t;
    std::filesystem::create_directory(t.dir.path() / "full");
    t.dir.write("OKUPAD2.INI", std::string(c.workDirectory) + "\r\n79\r\n\r\n7,0\r\n0,7\r\n");
    const ChildOutcome outcome = inChild([&] {
        // The disk belongs to the child and lasts until the end of this function, which is why the
        // listing is made here and handed back as text. Where the system does not allow such a
        // disk, the refusal is returned and the test is skipped.
        SmallDisk disk((t.dir.path() / "full").string(), 64);
        if (disk.refused()) return "refused: " + *disk.refused();
        t.start();
        fill(t.ed, lines);
        // A full disk is a fatal error, so two Enters follow the save.
        t.send(std::string("<F7>") + c.typed + "<Enter>R<Enter><Enter>");
        // A status of -1 means that the editor was still running when the script ran out.
        std::string report = "status " + std::to_string(t.exitStatus.value_or(-1)) + ", on the disk:";
        for (const auto& entry : std::filesystem::directory_iterator(t.dir.path() / "full"))
            report += " " + entry.path().filename().string();
        return report;
    });
    if (outcome.output.starts_with("refused: ")) GTEST_SKIP() << outcome.output;
    EXPECT_EQ(outcome.output, std::string("status 1, on the disk:") + c.leftOnTheDisk);
    // The rescue file is looked for outside the small disk in both cases. With the work directory
    // full as well, the text must have gone there and be complete, all 81000 bytes.
    EXPECT_EQ(t.dir.read("file2.BUF").size(), lines.size() * 81);
}

// In the second case the editor's own work file remains on the disk, but still no piece of the
// lesson and no rescue file.
INSTANTIATE_TEST_SUITE_P(Cases, FullDisk,
                         ::testing::Values(FullDiskCase{"lessonOnIt", "", "full\\LESSON", ""},
                                           FullDiskCase{"workDirectoryOnItToo", "full/", "LESSON", " file1.BUF"}));

// The replaced file keeps its permission bits and, where the editor may
// set them, its owner and group.
TEST(SafeSave, AReplacedLessonKeepsItsModeAndOwner) {
    // A new file put in the place of the old one would get default permissions and the owner of
    // the process, so the save has to carry these over.
    TestEditor t;
    t.dir.write("LESSON.OKU", "old\r\n");
    const std::string path = (t.dir.path() / "LESSON.OKU").string();
    ::chmod(path.c_str(), 0600);
    // Giving a file to another owner takes root rights, so owner and group are checked only then;
    // the mode is checked for every user.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 1234, 2345), 0);
    }
    t.start("new<F7>LESSON<Enter>RY");
    EXPECT_EQ(t.dir.read("LESSON.OKU"), "new\r\n");
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask removes the file type that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 2345u);
    }
}

// Renaming a new file onto the link would replace the link and leave the real lesson old. The save
// goes to the target instead, and the backup is made beside the target, not beside the link.
TEST(SafeSave, ALinkedLessonIsSavedWhereTheLinkPoints) {
    TestEditor t;
    t.dir.write("real/LESSON.OKU", "old\r\n");
    std::filesystem::create_symlink("real/LESSON.OKU", t.dir.path() / "LESSON.OKU");
    t.start("new<F7>LESSON<Enter>RY");
    EXPECT_TRUE(std::filesystem::is_symlink(t.dir.path() / "LESSON.OKU"));
    EXPECT_EQ(t.dir.read("real/LESSON.OKU"), "new\r\n");
    EXPECT_EQ(t.dir.read("real/LESSON.BAK"), "old\r\n");
    EXPECT_FALSE(t.dir.exists("LESSON.BAK"));
}

TEST(SafeSave, ADanglingLinkIsNeverFollowed) {
    TestEditor t;
    // The directory exists and only the file in it is missing, so following the link would succeed
    // in creating a file there. The empty directory at the end proves that this did not happen.
    std::filesystem::create_directory(t.dir.path() / "elsewhere");
    std::filesystem::create_symlink("elsewhere/LESSON.OKU", t.dir.path() / "LESSON.OKU");
    // The script has no Y, because the save fails before any replace question.
    t.start("new<F7>LESSON<Enter>R");
    EXPECT_EQ(t.row(18).substr(0, 21), "Error  75   Ref: 5105");
    t.send("<Enter>");
    EXPECT_FALSE(t.exitStatus);
    EXPECT_TRUE(std::filesystem::is_empty(t.dir.path() / "elsewhere"));
    EXPECT_TRUE(std::filesystem::is_symlink(t.dir.path() / "LESSON.OKU"));
}

// The first question has Yes as its default, the second No.
TEST(ExitDialog, AsksTwoQuestions) {
    TestEditor first;
    first.start("<Esc>");
    EXPECT_EQ(first.row(25), padded("Save document (Y/n) Yes"));
    TestEditor second;
    second.start("<Esc>n");
    // The question takes 20 columns, which puts the cursor in column 21. The hint overwrites the
    // blank rest of the row from column 48 on.
    EXPECT_EQ(second.row(25), padded(padded("Exit OKUPAD (y/N) No").substr(0, 47) + "Press Esc to return to document"));
    EXPECT_EQ(second.console.cursorCol(), 21);
}

TEST(ExitDialog, Answers) {
    struct Case {
        const char* keys;
        bool savePrompt;
        bool ends;
    };
    // Enter and y accept the save. F3, n and x all lead on to the second question, where y ends
    // the program and n, Esc, Enter and q return to the document.
    for (Case c : {Case{"<Esc><Enter>", true, false}, Case{"<Esc>y", true, false},
                   Case{"<Esc>Y", true, false}, Case{"<Esc>ny", false, true},
                   Case{"<Esc><F3>Y", false, true}, Case{"<Esc>nN", false, false},
                   Case{"<Esc>n<Esc>", false, false}, Case{"<Esc>n<Enter>", false, false},
                   Case{"<Esc>xq", false, false}}) {
        TestEditor t;
        t.start();
        fill(t.ed, {"unsaved"});
        t.send("");  // the pause brings the recovery journal up to date
        // The journal is named after the process, and the editor runs inside the test's own.
        const std::string journal = "okupad-" + std::to_string(::getpid()) + ".jnl";
        ASSERT_TRUE(t.dir.exists(journal));
        auto before = filesIn(t.dir.path());
        // Leaving as asked leaves nothing to recover; staying keeps the journal.
        if (c.ends) before.erase(journal);
        // No answer here may write the document. The only allowed change in the directory is that
        // the journal goes away with the program.
        t.send(c.keys);
        EXPECT_EQ(t.exitStatus.has_value(), c.ends) << c.keys;
        if (c.savePrompt) {
            EXPECT_EQ(t.row(25).substr(0, 25), "File to be saved (.OKU): ") << c.keys;
        }
        if (!c.savePrompt && !c.ends) {
            EXPECT_EQ(t.row(25), menu1) << c.keys;
        }
        EXPECT_EQ(filesIn(t.dir.path()), before) << c.keys;
    }
}

// Calls the dialog directly and looks at its result; the answer that ends the program is covered
// above through the exit status.
TEST(ExitDialog, TellsWhetherToSaveOrGoOnEditing) {
    struct Case {
        const char* keys;
        ExitChoice choice;
    };
    for (Case c : {Case{"<Enter>", ExitChoice::save}, Case{"y", ExitChoice::save}, Case{"Y", ExitChoice::save},
                   Case{"nN", ExitChoice::keepEditing}, Case{"n<Esc>", ExitChoice::keepEditing},
                   Case{"n<Enter>", ExitChoice::keepEditing}, Case{"xq", ExitChoice::keepEditing}}) {
        TestEditor t;
        t.start();
        t.keys.add(c.keys);
        EXPECT_EQ(confirmExit(t.ed), c.choice) << c.keys;
        // An empty queue shows that the dialog read exactly its own answers, one key for saving
        // and two for staying.
        EXPECT_EQ(t.keys.pending(), 0u) << c.keys;
    }
}

// Enter at the first question leads into the same name prompt as F7, and the Q given there ends
// the program once the file is written.
TEST(ExitDialog, SavingFromTheDialogIsTheF7Save) {
    TestEditor t;
    t.start();
    fill(t.ed, {"done"});
    t.send("<Esc><Enter>DONE<Enter>Q");
    EXPECT_EQ(t.dir.read("DONE.OKU"), "done\r\n");
    EXPECT_EQ(t.exitStatus, 0);
}

}  // namespace
}  // namespace okupad::test
