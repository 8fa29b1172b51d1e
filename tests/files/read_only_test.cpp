// Places the author may read but not write: the work files move to a
// directory of the author's own, a lesson that cannot be written says so when
// it loads, and a save over it is refused before anything else happens.
#include <gtest/gtest.h>

#include <memory>

#include "support/harness.hpp"
#include "support/memory_files.hpp"

namespace okupad::test {
namespace {

// Where the tests expect work files, journal and hand-off files to go when their usual place
// refuses writing. It ends in a backslash, so a file name can be appended directly.
constexpr const char* privatePlace = "run\\okupad-1\\";
constexpr const char* lesson = "LESSON1.OKU";

// An editor on files in memory that the test can still reach.
struct ReadOnlyEditor {
    // Members are initialised in the order they are declared, so the reference is bound before the
    // pointer moves into the editor. With t declared ahead of files, the reference would be taken
    // from an empty pointer.
    explicit ReadOnlyEditor(std::string commandLine = {})
        : owned(std::make_unique<MemoryFiles>()), files(*owned), t(std::move(owned), std::move(commandLine)) {}
    // Empty once the constructor has run; reach the files through the reference below, and only
    // while t lives.
    std::unique_ptr<MemoryFiles> owned;
    MemoryFiles& files;
    TestEditor t;
};

struct PlaceCase {
    const char* name;
    std::string configuration;  // OKUPAD2.INI; empty for none
    std::string readOnly;       // the directory that refuses writing
    // What the session must go on reporting as its work directory, although the files themselves
    // have moved.
    std::string workDirectory;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ReadOnlyPlace, TheWorkFilesGoToTheAuthorsOwnDirectoryAndRow25SaysWhereOnce) {
    const PlaceCase& c = GetParam();
    ReadOnlyEditor e;
    e.files.addDirectory("lessons");
    e.files.put("lessons\\A.OKU", "a\r\n");
    if (!c.configuration.empty()) e.files.put("OKUPAD2.INI", c.configuration);
    // An empty name means the current directory, as the first case uses it.
    e.files.makeReadOnly(c.readOnly);
    e.t.start();
    const WorkFiles& work = e.t.ed.state.session.work;
    EXPECT_EQ(work.directory(), c.workDirectory) << "lessons are still looked for in the work directory";
    EXPECT_EQ(work.file1Name(), std::string(privatePlace) + "file1.BUF");
    EXPECT_EQ(work.file2Name(), std::string(privatePlace) + "file2.BUF");
    EXPECT_TRUE(e.files.exists(std::string(privatePlace) + "file1.BUF"));
    EXPECT_EQ(e.t.row(18).substr(0, 5), "     ") << "no error screen: " << e.t.row(18);
    EXPECT_NE(e.t.row(25).find(std::string("Work files in ") + privatePlace), std::string::npos) << e.t.row(25);
    // The notice may appear after the start only; several keys later row 25 must be back to other
    // text.
    e.t.send("<F2><F2><F2><F2><F2><F2>");
    EXPECT_EQ(e.t.row(25).find("Work files in"), std::string::npos) << "once: " << e.t.row(25);

    // The journal goes there too.
    e.t.send("typed<Down>");
    // Leaving the row has stored the typed text, and the journal is then written by a direct call
    // instead of waiting for the editor to do it.
    e.t.ed.journal.write(e.t.ed);
    // The star covers the process number in the journal's name. Exactly one match is allowed.
    EXPECT_EQ(e.files.list(std::string(privatePlace) + "okupad-*.jnl").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyPlace,
    ::testing::Values(PlaceCase{"CurrentDirectory", "", "", ""},
                      PlaceCase{"ConfiguredWorkDirectory", "lessons\\\r\n72\r\n\r\n7,0\r\n0,7\r\n", "lessons",
                                "lessons\\"}));

// With the private place taken away there is nowhere to move to, so the work files stay where they
// were and the error screen explains the refusal on row 24.
TEST(ReadOnly, WithNoDirectoryOfItsOwnTheRefusalIsShownInWords) {
    ReadOnlyEditor e;
    e.files.privatePlace.reset();
    e.files.makeReadOnly("");
    e.t.start();
    EXPECT_EQ(e.t.row(24).substr(0, 17), "Permission denied");
    EXPECT_FALSE(e.t.ed.state.session.work.filesMoved());
}

// The counterpart of the moving cases: the fallback must not be used as long as the usual place
// can be written.
TEST(ReadOnly, AWritablePlaceKeepsItsWorkFiles) {
    ReadOnlyEditor e;
    e.t.start();
    EXPECT_FALSE(e.t.ed.state.session.work.filesMoved());
    EXPECT_TRUE(e.files.exists("file1.BUF"));
    EXPECT_FALSE(e.files.exists(std::string(privatePlace) + "file1.BUF"));
}

// CTRL-G in a directory that cannot be written, then the runner starts the
// editor again in it: the hand-off files went to the private directory, the
// runner was told so, and the return finds them there.
TEST(ReadOnly, TheLessonRunHandsOffThroughThePrivateDirectoryAndComesBack) {
    // The first editor plays the part before the run. It leaves with status 0 and asks to be
    // replaced by the runner.
    ReadOnlyEditor before(lesson);
    before.files.put(lesson, "one\r\ntwo\r\nthree\r\n");
    before.files.makeReadOnly("");
    before.t.start("<Down><Down><F9><F9>");
    before.t.send("<^G>");
    ASSERT_EQ(before.t.exitStatus, 0);
    EXPECT_EQ(before.t.processes.replacements, std::vector<std::string>{"oku"});
    // Only the end is compared, since the part before it is not fixed. The setting carries no
    // closing backslash and is in capitals, unlike the prefix used for the file names here.
    EXPECT_TRUE(before.t.processes.replacementSettings.at("OKUPAD_HANDOFF").ends_with("RUN\\OKUPAD-1"));
    const std::string buffer = std::string(privatePlace) + "OKUBUFF.ACE";
    const std::string state = std::string(privatePlace) + "OKUPASS.ACE";
    ASSERT_EQ(before.files.contents(buffer), "one\r\ntwo\r\nthree\r\n");
    ASSERT_TRUE(before.files.contents(state));
    // The first line of the state file is the document name, 11 characters plus CR and LF, which
    // makes the 13 compared.
    EXPECT_EQ(before.files.contents(state)->substr(0, 13), "LESSON1.OKU\r\n") << "the format is unchanged";

    // A second editor on fresh files plays the part after the run. It gets no command line and
    // only the lesson and the two hand-off files, so the name and the copy buffer it ends up with
    // must have come through the hand-off.
    ReadOnlyEditor after;
    after.files.put(lesson, "one\r\ntwo\r\nthree\r\n");
    after.files.put(buffer, *before.files.contents(buffer));
    after.files.put(state, *before.files.contents(state));
    after.files.makeReadOnly("");
    after.t.start();
    EXPECT_EQ(after.t.shownDocumentName(), lesson);
    EXPECT_EQ(after.t.ed.doc.lastLine(), 3);
    EXPECT_EQ(after.t.ed.state.copyBuffer, before.t.ed.state.copyBuffer);
    // The state file is used up by the return, so a later start does not come back to the same run
    // again; the buffer file stays.
    EXPECT_FALSE(after.files.exists(state));
    EXPECT_TRUE(after.files.exists(buffer));
}

// This one uses real files. The runner gets the setting even when nothing has moved, and then it
// holds the full path of the current directory.
TEST(ReadOnly, AWritableCurrentDirectoryKeepsTheHandOffAndNamesItselfToTheRunner) {
    TestEditor t;
    t.start("text<Down>");
    t.send("<^G>");
    EXPECT_TRUE(t.dir.exists("OKUPASS.ACE"));
    EXPECT_EQ(t.processes.replacementSettings.at("OKUPAD_HANDOFF"), std::filesystem::current_path().string());
}

struct LoadCase {
    const char* name;
    std::string readOnly;  // what refuses writing: the lesson or its directory
    std::string commandLine;
    std::string keys;  // that load it, after the start
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyLesson : public ::testing::TestWithParam<LoadCase> {};

// Each case runs on a new editor twice, because going on past the error screen would wipe the rows
// that the first run looks at.
TEST_P(ReadOnlyLesson, SaysSoOnLoadingAndASaveOverItFailsAtOnceKeepingTheText) {
    const LoadCase& c = GetParam();
    // Once to look at the error screen, once to go on past it.
    for (bool pressEnter : {false, true}) {
        ReadOnlyEditor e(c.commandLine);
        // A second, writable directory for the save that has to succeed at the end.
        e.files.addDirectory("out");
        e.files.put("lessons\\LESSON1.OKU", "first\r\nsecond\r\n");
        e.files.makeReadOnly(c.readOnly);
        e.t.start(c.keys);
        EXPECT_EQ(e.t.ed.doc.line(1), "first");
        EXPECT_NE(e.t.row(25).find("lessons\\LESSON1.OKU is read-only"), std::string::npos) << e.t.row(25);

        // The first Enter accepts the offered document name, the second leaves the error screen.
        e.t.send(pressEnter ? "changed <Down><F7><Enter><Enter>" : "changed <Down><F7><Enter>");
        EXPECT_TRUE(e.t.sound.tunes.empty()) << "no backup pause, no Saving file";
        EXPECT_EQ(e.files.contents("lessons\\LESSON1.OKU"), "first\r\nsecond\r\n");
        EXPECT_FALSE(e.files.exists("lessons\\LESSON1.BAK"));
        if (!pressEnter) {
            EXPECT_EQ(e.t.row(18).substr(0, 9), "Error  70") << "at once, without the Return/Quit question";
            EXPECT_EQ(e.t.row(24).substr(0, 38), "Permission denied: lessons\\LESSON1.OKU");
            continue;
        }
        EXPECT_FALSE(e.t.exitStatus);
        EXPECT_EQ(e.t.row(2).substr(0, 14), "changed first ");
        EXPECT_EQ(e.t.shownDocumentName(), "lessons\\LESSON1.OKU");
        // The refused save must not mark the text as saved, or the change could be lost without a
        // question.
        EXPECT_FALSE(e.t.ed.state.session.document.savedAt(e.t.ed.doc.revision()));

        // The same text goes through under a name in the writable directory, and only then does
        // the revision count as saved.
        e.t.send("<F7>out\\mine<Enter>R");
        EXPECT_EQ(e.files.contents("out\\MINE.OKU"), "changed first\r\nsecond\r\n");
        EXPECT_TRUE(e.t.ed.state.session.document.savedAt(e.t.ed.doc.revision()));
    }
}

// The last case protects the directory and not the lesson itself; the notice must name the lesson
// all the same.
INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyLesson,
                         ::testing::Values(LoadCase{"StartFile", "lessons\\LESSON1.OKU", "lessons\\LESSON1", ""},
                                           LoadCase{"ByF5", "lessons\\LESSON1.OKU", "",
                                                    "<F5>2<Enter>lessons\\LESSON1<Enter>"},
                                           LoadCase{"InAReadOnlyDirectory", "lessons", "lessons\\LESSON1", ""}));

TEST(ReadOnly, AWritableLessonSaysNothingOnLoading) {
    ReadOnlyEditor e("lesson1");
    e.files.put(lesson, "first\r\n");
    e.t.start();
    EXPECT_EQ(e.t.row(25).find("read-only"), std::string::npos) << e.t.row(25);
}

}  // namespace
}  // namespace okupad::test
