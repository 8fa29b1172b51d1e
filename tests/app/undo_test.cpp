/*
 * Checks undo and redo from the keyboard down to the stored text. Most tests load a small text
 * through begin, send keys and compare documentLines with the text expected after each CTRL-U or
 * CTRL-E. The bell count shows where the history ends, since a CTRL-U or CTRL-E with nothing to
 * act on rings once. Characters typed on the current row reach the document when that row is
 * stored, so tests that read the text straight after typing call commitRow first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "screen/screen.hpp"
#include "edits/window_edits.hpp"
#include "support/harness.hpp"
#include "support/text_setup.hpp"

namespace okupad::test {
namespace {

const std::vector<std::string> lesson = {
    "The first line of the lesson",
    "second line with words",
    "third line",
    "",
    "a paragraph line one",
    "a paragraph line two",
    "a paragraph line three",
    "",
    "the end of the text",
    "a long line of words that fills the row almost up to the line length of it",
};

// Rows and columns count from 1 on the screen, and row 1 is the status row, so text starts at row
// 2.
struct Start {
    int row = 2;
    int col = 1;
    bool insert = true;
};

// Loading the lines leaves nothing to undo: the tests below expect the bell once their own changes
// are taken back.
void begin(TestEditor& t, const std::vector<std::string>& lines, Start at) {
    t.start();
    loadLines(t, lines);
    t.ed.state.insertMode = at.insert;
    placeCursor(t, at.row, at.col);
}

// The text as the keys leave it, the typed row stored: what CTRL-E must give back.
std::vector<std::string> textAfter(const std::vector<std::string>& lines, Start at, const std::string& keys) {
    // Works in an editor of its own, so that the commitRow below can't disturb the history of the
    // editor under test.
    TestEditor t;
    t.dir.write("ADD.OKU", "added one\r\nadded two\r\n");
    begin(t, lines, at);
    t.send(keys);
    commitRow(t.ed);
    return documentLines(t.ed.doc);
}

struct ChangeCase {
    const char* name;
    Start at;
    std::string keys;
};

// Each command that changes the text is one change: CTRL-U gives back the
// exact text before it, CTRL-E the text after it, and there is no second
// change to take back.
TEST(Undo, EveryChangingCommandIsOneChangeTakenBackAndRedoneExactly) {
    const std::string longTyping = "over the end of the row the words go on and on until they wrap to the next";
    const std::vector<ChangeCase> cases = {
        {"typing over a row", {4, 1, false}, "XYZ"},
        {"typing with Backspace and Del in the row", {3, 8, true}, "abc<BS><Left><Del>d"},
        {"typing on a row below the end", {14, 3, false}, "new"},
        {"typing past the line length wraps", {4, 11, false}, longTyping},
        {"inserting into a full line overflows", {11, 3, true}, "more words"},
        {"Enter", {3, 8, true}, "<Enter>"},
        {"Backspace joins at the margin", {4, 1, true}, "<BS>"},
        {"Del joins after the end of the text", {3, 23, true}, "<Del>"},
        {"CTRL-Y", {7, 5, true}, "<^Y>"},
        {"CTRL-W", {3, 8, true}, "<^W>"},
        {"CTRL-D", {3, 8, true}, "<^D>"},
        {"F2", {6, 1, true}, "<F2>3<Enter>"},
        {"F8", {5, 4, true}, "<F8>Y"},
        {"F10", {3, 1, true}, "<F9><Right><Right><Down><F9><Down><Down><F10>"},
        {"CTRL-C", {3, 1, true}, "<F9><Right><Right><Down><F9><Down><Down><^C>"},
        {"CTRL-F", {7, 1, true}, "<^F>"},
        {"CTRL-J", {4, 1, true}, "<^J>"},
        {"F6", {4, 1, true}, "<F6>"},
        {"a run of CTRL-A", {3, 1, true}, "<^A><^A><^A>"},
        {"a run of CTRL-Z", {2, 1, true}, "<^Z><^Z>"},
        {"CTRL-R over every match", {2, 1, true}, "<^R>line/LINE<Enter>N"},
        {"F5 appending a lesson", {2, 1, true}, "<F5>1<Enter>Y"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> after = textAfter(lesson, c.at, c.keys);
        ASSERT_NE(after, lesson) << "the keys must change the text";

        TestEditor t;
        // The F5 case needs a lesson to append, in this editor as in the one inside textAfter, or
        // the two texts would differ.
        t.dir.write("ADD.OKU", "added one\r\nadded two\r\n");
        begin(t, lesson, c.at);
        // There is no commitRow before CTRL-U here, so undo itself has to deal with a row that is
        // still being typed.
        t.send(c.keys + "<^U>");
        EXPECT_EQ(documentLines(t.ed.doc), lesson);
        EXPECT_EQ(t.console.bellCount(), 0);
        EXPECT_GE(t.console.cursorRow(), 2);
        EXPECT_LE(t.console.cursorRow(), 23);
        t.send("<^E>");
        EXPECT_EQ(documentLines(t.ed.doc), after);
        t.send("<^U>");
        EXPECT_EQ(documentLines(t.ed.doc), lesson);
        // The history holds one change, already taken back, so this CTRL-U must ring and leave the
        // text alone.
        t.send("<^U>");
        EXPECT_EQ(t.console.bellCount(), 1) << "one change only";
        EXPECT_EQ(documentLines(t.ed.doc), lesson);
    }
}

// A paste is one change of its own, also right after a command or typing
// whose change is still open.
TEST(Undo, APasteIsOneChangeOfItsOwn) {
    for (const char* before : {"<^Y>", "XY"}) {
        SCOPED_TRACE(before);
        TestEditor t;
        begin(t, lesson, {7, 5, true});
        t.send(before);
        commitRow(t.ed);
        const std::vector<std::string> beforePaste = documentLines(t.ed.doc);
        ASSERT_NE(beforePaste, lesson);
        // The paste comes in through addPaste instead of as typed keys, and the next CTRL-U must
        // take back both of its lines together.
        t.keys.addPaste("pasted one\npasted two");
        t.send("<^U>");
        EXPECT_EQ(documentLines(t.ed.doc), beforePaste) << "only the paste went";
        t.send("<^U>");
        EXPECT_EQ(documentLines(t.ed.doc), lesson);
        EXPECT_EQ(t.console.bellCount(), 0);
    }
}

TEST(Undo, MovementSearchMarkAndSettingsAreNoChanges) {
    TestEditor t;
    begin(t, lesson, {3, 1, false});
    // XY is the one edit in this string; the "line", 40 and 10 that follow are answers to prompts
    // and must not count as typing.
    t.send("XY<Down><Down><Up><PgDn><PgUp><F3><^S>line<Enter>N<F9><^L>40<Enter><^T>10<Enter><Ins><^K><End><Home>");
    t.send("<^U>");
    EXPECT_EQ(documentLines(t.ed.doc), lesson) << "the typing was the one change";
    EXPECT_EQ(t.console.bellCount(), 0);
    t.send("<^U>");
    EXPECT_EQ(t.console.bellCount(), 1);
}

TEST(Undo, TypingOnTwoRowsIsTwoChanges) {
    TestEditor t;
    begin(t, lesson, {2, 1, false});
    // Down stores row 2 with its typing and keeps column 3, so CD lands on the third and fourth
    // characters of the next line: "second" becomes "seCDnd".
    t.send("AB<Down>CD<^U>");
    std::vector<std::string> expected = lesson;
    expected[0] = "ABe first line of the lesson";
    EXPECT_EQ(documentLines(t.ed.doc), expected) << "only the typing on the second row went";
    t.send("<^U>");
    EXPECT_EQ(documentLines(t.ed.doc), lesson);
    t.send("<^E><^E>");
    expected[1] = "seCDnd line with words";
    EXPECT_EQ(documentLines(t.ed.doc), expected);
}

TEST(Undo, TypedRowIsStoredAsItsOwnChangeBeforeACommandThatStoresIt) {
    TestEditor t;
    begin(t, lesson, {3, 1, false});
    // CTRL-W has to store the typed SE before it deletes. If both went into one change, the first
    // CTRL-U would also take back SE.
    t.send("SE<^W><^U>");
    std::vector<std::string> typed = lesson;
    typed[1] = "SEcond line with words";
    EXPECT_EQ(documentLines(t.ed.doc), typed) << "CTRL-W went, the typing stays";
    t.send("<^U>");
    EXPECT_EQ(documentLines(t.ed.doc), lesson);
}

// A command right after typing on a row is a change of its own, whether
// the command stores the row first or works on the row as typed: the first
// CTRL-U takes back the command, the second the typing.
TEST(Undo, ACommandAfterTypingIsAChangeOfItsOwn) {
    const std::vector<std::string> twoLines = {"alpha beta", "gamma delta"};
    const std::vector<std::string> typed = {"alpha beta new", "gamma delta"};
    // The keys before a command place the cursor after " new" was typed. Typing ends in column 15,
    // so three Lefts put CTRL-D on the "n" in column 12, and two Lefts let Enter split "new" after
    // its first letter.
    const std::vector<std::pair<const char*, std::string>> commands = {
        {"CTRL-Y", "<^Y>"},        {"CTRL-D", "<Left><Left><Left><^D>"},
        {"F6", "<F6>"},            {"CTRL-J", "<^J>"},
        {"CTRL-W", "<Home><^W>"},  {"CTRL-F", "<^F>"},
        {"F2", "<F2>1<Enter>"},    {"Enter", "<Left><Left><Enter>"},
        {"CTRL-R", "<^R>a/A<Enter>N"},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        const std::vector<std::string> after = textAfter(twoLines, {2, 1, true}, "<End> new" + command);
        ASSERT_NE(after, typed) << "the command must change the text";

        TestEditor t;
        begin(t, twoLines, {2, 1, true});
        t.send("<End> new" + command + "<^U>");
        EXPECT_EQ(documentLines(t.ed.doc), typed) << "the command went, the typing stays";
        t.send("<^U>");
        EXPECT_EQ(documentLines(t.ed.doc), twoLines);
        EXPECT_EQ(t.console.bellCount(), 0);
        t.send("<^E><^E>");
        EXPECT_EQ(documentLines(t.ed.doc), after);
        t.send("<^E>");
        EXPECT_EQ(t.console.bellCount(), 1) << "two changes only";
    }
}

TEST(Undo, NothingToUndoOrRedoRingsTheBellAndChangesNothing) {
    TestEditor t;
    begin(t, lesson, {5, 3, true});
    // The two moves cancel out, so the cursor is back at column 3 and the screen noted next must
    // stay as it is.
    t.send("<Right><Left>");
    std::vector<std::string> screen;
    for (int r = 1; r <= 25; ++r) screen.push_back(t.row(r));
    t.send("<^U><^E>");
    EXPECT_EQ(t.console.bellCount(), 2);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.row(r), screen[r - 1]) << "row " << r;
    EXPECT_EQ(t.console.cursorRow(), 5);
    EXPECT_EQ(t.console.cursorCol(), 3);
}

TEST(Undo, ANewChangeEndsWhatCouldBeRedone) {
    TestEditor t;
    begin(t, lesson, {7, 1, true});
    t.send("<^Y><^U><^Y>");
    std::vector<std::string> expected = lesson;
    expected.erase(expected.begin() + 5);
    t.send("<^E>");
    EXPECT_EQ(t.console.bellCount(), 1);
    EXPECT_EQ(documentLines(t.ed.doc), expected);
}

TEST(Undo, PutsTheCursorOnTheChangeWithTheWindowShowingIt) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 200; ++n) lines.push_back("line " + std::to_string(n));
    TestEditor t;
    begin(t, lines, {2, 4, true});
    t.send("<PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn>");  // line 111 on row 2
    t.send("<Down><Down><Right><Right><^Y><F3>");
    ASSERT_EQ(t.row(2).substr(0, 7), "line 1 ");
    t.send("<^U>");
    EXPECT_EQ(documentLines(t.ed.doc), lines);
    EXPECT_NE(t.row(1).find(" 113 , 6 "), std::string::npos) << t.row(1);
    EXPECT_EQ(t.console.cursorCol(), 6);
    EXPECT_EQ(t.row(t.console.cursorRow()).substr(0, 9), "line 113 ");
    t.send("<F3><^E>");
    EXPECT_NE(t.row(1).find(" 113 , 1 "), std::string::npos) << t.row(1);
    EXPECT_EQ(t.row(t.console.cursorRow()).substr(0, 9), "line 114 ");
}

TEST(Undo, TheSavedStateFollowsTheText) {
    TestEditor t("LESSON");
    t.dir.write("LESSON.OKU", "one\r\ntwo\r\n");
    t.start();
    // Compares revisions, not text. Redo must therefore bring back the revision that was saved,
    // not hand out a new one.
    auto saved = [&] { return t.ed.doc.revision() == t.ed.state.session.document.savedRevision(); };
    ASSERT_TRUE(saved());
    t.send("<^Y><F7><Enter>RY");
    ASSERT_EQ(t.dir.read("LESSON.OKU"), "two\r\n");
    ASSERT_TRUE(saved());
    t.send("<^U>");
    EXPECT_FALSE(saved()) << "undo after a save makes the text changed again";
    t.send("<^E>");
    EXPECT_TRUE(saved()) << "back at exactly the saved text";
    t.send("<^U><^U>");
    EXPECT_EQ(t.console.bellCount(), 1) << "loading at the start is no change";
    EXPECT_FALSE(saved());
}

TEST(Undo, LeavesTheCopyBufferTheMarkAndTheSettingsAlone) {
    TestEditor t;
    begin(t, lesson, {2, 1, true});
    // CTRL-Y comes last, after the mark and both settings, so the CTRL-U takes back the deletion
    // and nothing before it.
    t.send("<F9><Right><F9><^L>50<Enter><^T>12<Enter><^Y><^U>");
    const EditorState& s = t.ed.state;
    EXPECT_EQ(s.copyBuffer, (std::vector<std::string>{"The"}));
    EXPECT_TRUE(s.block.ready());
    EXPECT_EQ(s.layout.lineLength, 50);
    EXPECT_EQ(s.layout.tabStops, (std::vector<int>{12}));
    EXPECT_EQ(documentLines(t.ed.doc), lesson);
}

TEST(Undo, KeepsAThousandChangesAndDropsTheOldest) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 1100; ++n) lines.push_back("line " + std::to_string(n));
    TestEditor t;
    begin(t, lines, {2, 1, true});
    std::string deletions;
    for (int n = 0; n < 1001; ++n) deletions += "<^Y>";
    t.send(deletions);
    ASSERT_EQ(t.ed.doc.lastLine(), 99);
    std::string undos;
    for (int n = 0; n < 1000; ++n) undos += "<^U>";
    t.send(undos);
    EXPECT_EQ(t.console.bellCount(), 0);
    std::vector<std::string> oldestKept(lines.begin() + 1, lines.end());
    EXPECT_EQ(documentLines(t.ed.doc), oldestKept);
    t.send("<^U>");
    EXPECT_EQ(t.console.bellCount(), 1);
}

TEST(Undo, UndoneClearNamesTheDocumentAgain) {
    TestEditor t;
    t.dir.write("LESSON.OKU", "one\r\ntwo\r\n");
    // F8 empties the document's name along with the text, so undo has to restore both.
    t.start("<F5>1<Enter><F8>Y");
    ASSERT_EQ(t.ed.state.session.document.name(), "");
    t.send("<^U>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(t.shownDocumentName(), "LESSON.OKU");
    EXPECT_NE(t.row(1).find("<LESSON.OKU>"), std::string::npos);
}

}  // namespace
}  // namespace okupad::test
