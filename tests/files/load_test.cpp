/*
 * The tests drive the lesson chooser behind F5 and the load that follows, mostly by key presses,
 * and then look at the 25 by 80 screen, the document and the files on disk. A choice gives a file
 * name; the load may then ask whether to append, whether to convert UTF-8, or for a password
 * before it stores lines. Limits of 1500 lines and 255 bytes a line apply, and what they cut is
 * reported on row 25 and remembered for the next save. The session also carries the open lesson
 * file and a flag that restricts the chooser after a protected lesson was not read through.
 * Start-up with a name on the command line goes through the same load.
 */
#include "files/load.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "model/lesson_format.hpp"
#include "platform/posix_files.hpp"
#include "support/harness.hpp"
#include "support/menu_texts.hpp"
#include "support/text_setup.hpp"
#include "support/protected_lesson.hpp"

namespace okupad::test {
namespace {

// The first line names the lesson directory. File names then begin with "work\", while the tests
// put the files under work/ on disk.
const std::string workConfig = "work\\\r\n79\r\n\r\n7,0\r\n0,7\r\n";

// Changes the document behind the screen's back, so it is called after start() and the rows show
// the lines once the editor redraws. With 0 lines it just sets the last line to 0, which the table
// tests use for an empty document.
void fill(Editor& ed, int lines, const std::string& prefix = "doc ") {
    for (int n = 1; n <= lines; ++n) ed.doc.setLine(n, prefix + std::to_string(n));
    ed.doc.setLastLine(lines);
}

// Each line ends in CR LF, the form a save writes, so the result can also be compared with a saved
// file.
std::string numberedFile(int lines, const std::string& prefix = "line ") {
    std::string text;
    for (int n = 1; n <= lines; ++n) text += prefix + std::to_string(n) + "\r\n";
    return text;
}

// An 80-column row holding each text at its column.
std::string rowOf(const std::vector<std::pair<int, std::string>>& parts) {
    std::string row(80, ' ');
    // Columns count from 1, so column 20 is offset 19. Overwriting as many blanks as the text has
    // bytes keeps the row 80 wide, provided the text ends by column 80; a longer one would make
    // the row too long to equal a screen row.
    for (const auto& [col, text] : parts) row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return row;
}

TEST(Chooser, WithoutLessonsOffersTheThreeFixedEntries) {
    TestEditor t;
    t.start("<F5>");
    EXPECT_EQ(t.row(2), rowOf({{1, "Choose program to use:"}}));
    // Row 3 is blank here because no lessons were left out; otherwise it gives their number.
    EXPECT_EQ(t.row(3), std::string(80, ' '));
    EXPECT_EQ(t.row(4), rowOf({{1, " 1 )End"}, {20, " 2 )Enter by name"}, {40, " 3 )Edit"}}));
    EXPECT_EQ(t.row(5), rowOf({{1, "Enter choice, Press Enter: "}}));
    EXPECT_EQ(t.cell(4, 2), (Cell{'1', 15, 1}));
    EXPECT_EQ(t.cell(25, 80), (Cell{' ', 15, 1}));
    EXPECT_EQ(t.console.cursorRow(), 5);
    // The prompt takes 27 columns including its final blank, so the answer starts in column 28.
    EXPECT_EQ(t.console.cursorCol(), 28);
}

// By byte value capitals come before small letters, so "alpha" follows "Zeta". A name ending in
// .txt and a directory ending in .OKU are not listed. The fixed entries are numbered on after the
// lessons.
TEST(Chooser, ListsTheLessonsSortedByByteValueInFourColumns) {
    TestEditor t;
    for (const char* name : {"LESSON2.OKU", "BETA.OKU", "alpha.oku", "Zeta.OKU", "ALPHA.OKU", "notes.txt"})
        t.dir.write(name, "x\r\n");
    std::filesystem::create_directories(t.dir.path() / "dir.OKU");
    t.start("<F5>");
    EXPECT_EQ(t.row(4), rowOf({{1, " 1 )ALPHA"}, {20, " 2 )BETA"}, {40, " 3 )LESSON2"}, {60, " 4 )Zeta"}}));
    EXPECT_EQ(t.row(5), rowOf({{1, " 5 )alpha"}, {20, " 6 )End"}, {40, " 7 )Enter by name"}, {60, " 8 )Edit"}}));
    // Entry 8 fills the fourth column, so the list has already moved on to row 6 and the prompt
    // comes on row 7. After a row that is not full, the prompt is directly below it.
    EXPECT_EQ(t.row(6), std::string(80, ' '));
    EXPECT_EQ(t.row(7), rowOf({{1, "Enter choice, Press Enter: "}}));
}

// " 1 )" and the 19 letters reach column 23, past column 20 where entry 2 belongs. That entry
// keeps its column and moves down a row, so no name is cut or overwritten.
TEST(Chooser, ALongNamePushesTheNextEntryToTheNextRow) {
    TestEditor t;
    t.dir.write("AVERYLONGLESSONNAME.OKU", "x\r\n");
    t.start("<F5>");
    EXPECT_EQ(t.row(4), rowOf({{1, " 1 )AVERYLONGLESSONNAME"}}));
    EXPECT_EQ(t.row(5), rowOf({{20, " 2 )End"}, {40, " 3 )Enter by name"}, {60, " 4 )Edit"}}));
}

// Eighty lessons in four columns fill rows 4 to 23, which leaves row 24 for the fixed entries and
// row 25 for the prompt: the screen is exactly full. In byte order L10 comes directly after L1, so
// entry 80 is L81.
TEST(Chooser, ListsTheFirstEightyLessonsInSortOrderAndCountsTheRest) {
    TestEditor t;
    t.dir.write("OKUPAD2.INI", workConfig);
    for (int n = 1; n <= 85; ++n) t.dir.write("work/L" + std::to_string(n) + ".OKU", "x\r\n");
    t.start("<F5>");
    EXPECT_EQ(t.row(3), rowOf({{1, "5 more: use Enter by name"}}));
    EXPECT_EQ(t.row(4), rowOf({{1, " 1 )L1"}, {20, " 2 )L10"}, {40, " 3 )L11"}, {60, " 4 )L12"}}));
    EXPECT_EQ(t.row(23), rowOf({{1, " 77 )L79"}, {20, " 78 )L8"}, {40, " 79 )L80"}, {60, " 80 )L81"}}))
        << "L82 to L85 and L9 come last in byte order";
    EXPECT_EQ(t.row(24), rowOf({{1, " 81 )End"}, {20, " 82 )Enter by name"}, {40, " 83 )Edit"}}));
    EXPECT_EQ(t.row(25), rowOf({{1, "Enter choice, Press Enter: "}}));
    // 99 is above the last entry, 83, and "abc" is no number. There is no row left below the
    // prompt, so it has to be reused.
    t.send("<F5>99<Enter>abc<Enter>");
    EXPECT_EQ(t.row(25), rowOf({{1, "Enter choice, Press Enter: "}})) << "the bottom row is wiped for a new try";
}

TEST(Chooser, AnswersOutsideTheEntriesAskAgainAndHalvesGoToEven) {
    TestEditor t;
    t.dir.write("A.OKU", "from a\r\n");
    t.dir.write("B.OKU", "from b\r\n");
    t.dir.write("C.OKU", "from c\r\n");
    // Three lessons and three fixed entries make 6, so 7 is out of range. The first prompt is on
    // row 6 and each refused answer moves it down two rows: four answers bring it to row 14.
    t.start("<F5>0<Enter>7<Enter>abc<Enter>-1<Enter>");
    EXPECT_EQ(t.row(14), rowOf({{1, "Enter choice, Press Enter: "}})) << "each answer asks again";
    // 2.5 becomes 2, the even neighbour, and opens B.OKU; rounding up would have opened C.OKU.
    t.send("<F5>0<Enter>2.5<Enter>");
    EXPECT_EQ(documentLines(t.ed.doc), std::vector<std::string>{"from b"});
    EXPECT_EQ(t.shownDocumentName(), "B.OKU");
    // A load into an empty document counts as saved, since the text matches the file.
    EXPECT_EQ(t.ed.state.session.document.savedRevision(), t.ed.doc.revision());
    EXPECT_EQ(t.row(2).substr(0, 7), "from b ");
    EXPECT_EQ(t.row(25), menu1);
}

// Without lessons, 1 is End and 3 is Edit. Both go back to the unchanged document, but the cursor
// starts again at row 2, column 1 instead of where it was put.
TEST(Chooser, EndAndEditLeaveTheDocumentAndResetTheCursor) {
    for (const char* answer : {"1", "3"}) {
        TestEditor t;
        t.start();
        fill(t.ed, 3);
        t.ed.state.window.setCursorRow(Row(4));
        t.ed.state.window.setCursorCol(Col(5));
        t.send(std::string("<F5>") + answer + "<Enter>");
        EXPECT_EQ(t.ed.doc.lastLine(), 3);
        EXPECT_EQ(t.console.cursorRow(), 2);
        EXPECT_EQ(t.console.cursorCol(), 1);
        EXPECT_EQ(t.row(2).substr(0, 6), "doc 1 ");
        EXPECT_EQ(t.row(25), menu1);
        // The document's colours are back, so nothing of the chooser's 15 on 1 is left on this
        // row.
        EXPECT_EQ(t.cell(3, 1), (Cell{'d', 7, 0}));
    }
}

// Calls chooseFile directly to see its result. A bare name gets the lesson directory and .OKU; a
// name with a drive and an extension stays as typed. End and Edit come with an empty file name.
TEST(Chooser, GivesAFileInTheWorkDirectoryOrEndOrEdit) {
    using Kind = FileChoice::Kind;
    struct Case {
        const char* keys;
        Kind kind;
        const char* fileName;
    };
    for (Case c : {Case{"1<Enter>", Kind::file, "work\\A.OKU"}, Case{"2<Enter>", Kind::end, ""},
                   Case{"3<Enter>b<Enter>", Kind::file, "work\\b.OKU"}, Case{"3<Enter>C:B.TXT<Enter>", Kind::file, "C:B.TXT"},
                   Case{"4<Enter>", Kind::edit, ""}}) {
        TestEditor t;
        t.dir.write("OKUPAD2.INI", workConfig);
        t.dir.write("work/A.OKU", "a\r\n");
        t.start();
        // The keys are added after start() so that chooseFile reads them and not the editor's own
        // loop.
        t.keys.add(c.keys);
        FileChoice choice = chooseFile(t.ed);
        EXPECT_EQ(choice.kind, c.kind) << c.keys;
        EXPECT_EQ(choice.fileName, c.fileName) << c.keys;
        // The chooser must use up exactly its own keys, since a leftover would act as an editing
        // key.
        EXPECT_EQ(t.keys.pending(), 0u) << c.keys;
    }
}

TEST(Chooser, EnterByNameNamesTheFile) {
    struct Case {
        const char* typed;
        const char* fileName;
        bool found;
    };
    // The file on disk is lesson7.oku, so names are matched without regard to case, yet the
    // document keeps the spelling typed. In "sub.d\in" the dot belongs to the directory, so the
    // name still gets .OKU. An empty answer is treated like a name as well and gives "work\.OKU".
    for (Case c : {Case{"LESSON7", "work\\LESSON7.OKU", true}, Case{"C:LESSON7.TXT", "C:LESSON7.TXT", false},
                   Case{"", "work\\.OKU", false}, Case{"sub.d\\in", "work\\sub.d\\in.OKU", true}}) {
        TestEditor t;
        t.dir.write("OKUPAD2.INI", workConfig);
        t.dir.write("work/lesson7.oku", "seven\r\n");
        t.dir.write("work/sub.d/in.OKU", "inner\r\n");
        std::string row25;
        // The message on row 25 is gone once the menu is drawn again, so the row is copied while
        // the tune plays. The hook holds a reference, so row25 has to stay alive during start().
        t.sound.onPlay = [&] { row25 = t.row(25); };
        t.start(std::string("<F5>3<Enter>") + c.typed + "<Enter>");
        EXPECT_EQ(t.shownDocumentName(), c.fileName) << c.typed;
        EXPECT_EQ(t.ed.doc.lastLine(), c.found ? 1 : 0) << c.typed;
        if (!c.found) {
            EXPECT_EQ(row25.substr(39, 41), rowOf({{1, std::string("File ") + c.fileName + " not found"}}).substr(0, 41));
            EXPECT_EQ(t.sound.tunes, std::vector<std::string>{"p2p2a64"});
        }
    }
}

TEST(Chooser, EnterByNameIsTypedBehindTheColon) {
    TestEditor t;
    t.start("<F5>2<Enter>ab<BS>c");
    // The answer begins directly behind the colon, with no blank between, and the backspace has
    // removed the "b".
    EXPECT_EQ(t.row(7), rowOf({{1, "Enter file name (.OKU assumed):ac"}}));
}

// A file without bytes and a directory are treated like a missing file. The document has two
// lines, yet no append question comes, because the load stops before it; the lines stay and the
// cursor goes home.
TEST(Load, AMissingOrEmptyFileIsNotFound) {
    for (const char* name : {"MISSING.OKU", "EMPTY.OKU", "DIR.OKU"}) {
        TestEditor t;
        t.dir.write("EMPTY.OKU", "");
        std::filesystem::create_directories(t.dir.path() / "DIR.OKU");
        std::string row25;
        t.sound.onPlay = [&] { row25 = t.row(25); };
        t.start();
        fill(t.ed, 2);
        t.ed.state.window.setCursorRow(Row(3));
        t.send(std::string("<F5>3<Enter>") + name + "<Enter>");
        // The message starts in column 40 and is padded to column 80: 5 characters for "File ", 10
        // for " not found" and 26 shared by name and blanks make 41.
        EXPECT_EQ(row25.substr(39), std::string("File ") + name + " not found" + std::string(26 - std::strlen(name), ' '))
            << name;
        EXPECT_EQ(t.sound.tunes, std::vector<std::string>{"p2p2a64"}) << name;
        EXPECT_EQ(t.ed.doc.lastLine(), 2) << name;
        EXPECT_EQ(t.shownDocumentName(), name) << "the document takes the name anyway";
        EXPECT_EQ(t.console.cursorRow(), 2);
        EXPECT_EQ(t.row(2).substr(0, 6), "doc 1 ");
    }
}

// Either answer gives the document the chosen file's name. N must leave the revision alone, and
// neither answer may mark the document as saved, because it no longer matches, or never matched,
// the file of that name.
TEST(Load, AppendingAsksFirst) {
    for (bool yes : {true, false}) {
        TestEditor t;
        t.dir.write("MORE.OKU", "more 1\r\nmore 2\r\n");
        t.start();
        fill(t.ed, 1);
        auto revision = t.ed.doc.revision();
        t.send(std::string("<F5>1<Enter>") + (yes ? "y" : "n"));
        std::vector<std::string> expected = {"doc 1"};
        if (yes) expected.insert(expected.end(), {"more 1", "more 2"});
        EXPECT_EQ(documentLines(t.ed.doc), expected) << yes;
        EXPECT_EQ(t.shownDocumentName(), "MORE.OKU") << yes;
        EXPECT_NE(t.ed.state.session.document.savedRevision(), t.ed.doc.revision()) << "an appended document is not saved";
        if (!yes) {
            EXPECT_EQ(t.ed.doc.revision(), revision);
        }
        EXPECT_EQ(t.row(25), menu1);
    }
    TestEditor asked;
    asked.dir.write("MORE.OKU", "more\r\n");
    asked.start();
    fill(asked.ed, 1);
    asked.send("<F5>1<Enter>");
    EXPECT_EQ(asked.row(25), rowOf({{1, "Append to current file (Y/N)"}}));
}

TEST(Load, LinesLoseTrailingBlanksAndAreCutTo255) {
    TestEditor t;
    // CR LF, a lone LF and a lone CR each end a line, and the text after the last line end counts
    // as a line too. A line of blanks becomes empty, while leading blanks stay.
    t.dir.write("L.OKU", std::string(100, 'x') + "\r\n     \r\n  lead  \r\nlf only\ncr only\r" + std::string(300, 'y') +
                             "\r\n" + std::string(255, 'z') + std::string(10, ' ') + "\r\nlast");
    t.start("<F5>1<Enter>");
    EXPECT_EQ(documentLines(t.ed.doc),
              (std::vector<std::string>{std::string(100, 'x'), "", "  lead", "lf only", "cr only", std::string(255, 'y'),
                                        std::string(255, 'z'), "last"}));
}

// A load that leaves anything out says so on row 25 until the menu rows are
// drawn again.
TEST(Load, ACutIsReported) {
    struct Case {
        int before;
        std::string file;
        std::string message;  // empty: nothing was cut
    };
    const std::string longLine = std::string(300, 'y') + "\r\n";
    // The room left is 1500 minus the lines already there: with 1495, five of the ten lines fit
    // and five are reported. In the third case the long line takes one place, so of 1501 lines one
    // is left out and one is shortened. A file of exactly 1500 lines or a line of exactly 255
    // bytes loses nothing and gives no message.
    const Case cases[] = {
        {0, numberedFile(1600), "File cut: 100 lines not loaded"},
        {0, "a\r\n" + longLine + longLine, "File cut: 2 lines shortened"},
        {0, longLine + numberedFile(1500), "File cut: 1 lines not loaded, 1 shortened"},
        {1495, numberedFile(10), "File cut: 5 lines not loaded"},
        {1500, numberedFile(10), "File cut: 10 lines not loaded"},
        {0, numberedFile(1500), ""},
        {0, std::string(255, 'y') + "\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TestEditor t;
        t.dir.write("BIG.OKU", c.file);
        t.start();
        fill(t.ed, c.before);
        // The append question comes only when the document has lines, so Y is sent just then; in
        // an empty document it would be typed as text.
        t.send(c.before > 0 ? "<F5>1<Enter>Y" : "<F5>1<Enter>");
        const std::string expected = c.message.empty() ? menu1 : rowOf({{40, c.message}});
        EXPECT_EQ(t.row(25), expected);
        t.send("<Down><Up>");
        EXPECT_EQ(t.row(25), expected) << "moving the cursor leaves the message";
        t.send("<^K>");
        EXPECT_NE(t.row(25), expected) << "the menu rows replace it";
    }
}

// Saving over the file would lose the lines that were not loaded. So after R and Y for the
// replacement there is one more question, which stays until a save over the file has gone through.
TEST(Load, TheFirstSaveOverACutFileAsksFirst) {
    {
        TestEditor asked;
        asked.dir.write("BIG.OKU", numberedFile(1600));
        asked.start("<F5>1<Enter><F7><Enter>RY");
        EXPECT_EQ(asked.row(25), rowOf({{1, "BIG.OKU was cut on loading. Replace (Y/N)"}}));
    }
    TestEditor t;
    t.dir.write("BIG.OKU", numberedFile(1600));
    // The last N must take effect before the file is touched: the file is whole, there is no
    // backup, and the document keeps its name.
    t.start("<F5>1<Enter><F7><Enter>RYN");
    EXPECT_EQ(t.dir.read("BIG.OKU"), numberedFile(1600)) << "N saves nothing";
    EXPECT_NE(t.row(1).find("<BIG.OKU>"), std::string::npos) << "and keeps the name";
    EXPECT_FALSE(t.dir.exists("BIG.BAK"));

    // With Y the whole file moves to BIG.BAK and the 1500 loaded lines take its place.
    t.send("<F7><Enter>RYY");
    EXPECT_EQ(t.dir.read("BIG.OKU"), numberedFile(1500));
    EXPECT_EQ(t.dir.read("BIG.BAK"), numberedFile(1600));
    // The file now matches what the document was loaded with, so the mark is gone. This save's
    // backup replaces the earlier one, and with it the last copy of the 1600 lines.
    t.send("<End>!<F7><Enter>RY");
    EXPECT_EQ(t.dir.read("BIG.OKU").substr(0, 8), "line 1!\r") << "the second save asks no more";
    EXPECT_EQ(t.dir.read("BIG.BAK"), numberedFile(1500));
}

// A new name replaces nothing, and BIG.OKU keeps its 1600 lines, so there is nothing to ask.
TEST(Load, SavingACutFileUnderAnotherNameAsksNothing) {
    TestEditor t;
    t.dir.write("BIG.OKU", numberedFile(1600));
    t.start("<F5>1<Enter><F7>OTHER<Enter>R");
    EXPECT_EQ(t.dir.read("OTHER.OKU"), numberedFile(1500));
    EXPECT_EQ(t.dir.read("BIG.OKU"), numberedFile(1600));
}

// The bell means that the document is full, not that lines were lost: 1500 lines into an empty
// document ring it although they all fit, and 1499 do not. It rings once, however many lines are
// left over.
TEST(Load, StopsAtFifteenHundredLinesWithTheBell) {
    struct Case {
        int before;
        int fileLines;
        int after;
        int bells;
    };
    for (Case c : {Case{0, 1600, 1500, 1}, Case{0, 1500, 1500, 1}, Case{0, 1499, 1499, 0},
                   Case{1490, 10, 1500, 1}, Case{1495, 10, 1500, 1}, Case{1500, 10, 1500, 1},
                   Case{0, 100000, 1500, 1}}) {
        TestEditor t;
        t.dir.write("BIG.OKU", numberedFile(c.fileLines));
        t.start();
        fill(t.ed, c.before);
        t.send(c.before > 0 ? "<F5>1<Enter>Y" : "<F5>1<Enter>");
        EXPECT_EQ(t.ed.doc.lastLine(), c.after) << c.before << "+" << c.fileLines;
        EXPECT_EQ(t.console.bellCount(), c.bells) << c.before << "+" << c.fileLines;
        if (c.before < c.after) {
            EXPECT_EQ(t.ed.doc.line(c.before + 1), "line 1");
            EXPECT_EQ(t.ed.doc.line(c.after), "line " + std::to_string(c.after - c.before));
        }
        if (c.before > 0) {
            EXPECT_EQ(t.ed.doc.line(c.before), "doc " + std::to_string(c.before));
        }
        EXPECT_FALSE(t.ed.state.session.lesson.isOpen()) << "the lesson file is closed";
    }
}

// Bytes 1 to 255 without CR and LF are 253 bytes, cut into lines of 64, 64, 64 and 61. None of
// these lines ends in a blank, which the load would trim, so the saved copy must equal the file.
TEST(Load, EveryByteButCrAndLfSurvivesALoadAndASave) {
    std::string all;
    for (int c = 1; c <= 255; ++c)
        if (c != 10 && c != 13) all += static_cast<char>(c);
    std::string file;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < all.size(); at += 64) {
        lines.push_back(all.substr(at, 64));
        file += lines.back() + "\r\n";
    }
    TestEditor t;
    t.dir.write("ALL.OKU", file);
    t.start("<F5>1<Enter><F7>COPY<Enter>R");
    EXPECT_EQ(documentLines(t.ed.doc), lines);
    EXPECT_EQ(t.dir.read("COPY.OKU"), file);
}

TEST(Load, BadInputNeverBreaksTheEditor) {
    // A fixed seed makes the generator give the same bytes on each run, so a failure can be
    // repeated.
    std::mt19937 random(5);
    std::string junk;
    for (int i = 0; i < 200000; ++i) junk += static_cast<char>(random() % 256);
    // The first byte decides whether a file is taken for a protected lesson, which begins with
    // \xFE. A letter there keeps the junk on the plain path.
    junk[0] = 'J';
    struct Case {
        std::string name;
        std::string bytes;
        // A count of -1 means that the number of lines is not checked, since it depends on where
        // CR and LF fall in the junk.
        int lines;
        bool cut;  // lines past the limit were shortened, and row 25 says so
    };
    // HUGE.OKU is one line of a mebibyte with no line end. The length is given for NUL.OKU because
    // a string made from the literal alone would stop at the first zero byte.
    for (const Case& c : {Case{"JUNK.OKU", junk, -1, true}, Case{"HUGE.OKU", std::string(1 << 20, 'w'), 1, true},
                          Case{"NUL.OKU", std::string("a\0b\r\n\0\r\n", 7), 2, false}}) {
        TestEditor t;
        t.dir.write(c.name, c.bytes);
        t.start("<F5>1<Enter>");
        if (c.cut)
            EXPECT_NE(t.row(25).find("File cut: "), std::string::npos) << c.name;
        else
            EXPECT_EQ(t.row(25), menu1) << c.name;
        if (c.lines >= 0) {
            EXPECT_EQ(t.ed.doc.lastLine(), c.lines) << c.name;
        }
        EXPECT_GT(t.ed.doc.lastLine(), 0) << c.name;
        for (const std::string& line : documentLines(t.ed.doc)) {
            EXPECT_LE(line.size(), lessonLineLimit);
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
            // A cut at the limit may fall just after a blank, so a line of full length may end in
            // one; a shorter line has been trimmed.
            EXPECT_TRUE(line.size() == lessonLineLimit || line.empty() || line.back() != ' ');
        }
    }
}

// Notes the longest line each read may keep.
class LimitRecordingFiles : public PosixFiles {
public:
    // The caller's vector is kept by reference, because the object itself is handed over to the
    // editor and the test reads the limits afterwards. The vector has to outlive the editor.
    explicit LimitRecordingFiles(std::vector<std::size_t>& limits) : limits_(limits) {}
    // The read itself goes on unchanged to PosixFiles, so the editor works with real files while
    // the limits are noted.
    std::string readLine(FileHandle file, std::size_t limit) override {
        limits_.push_back(limit);
        return PosixFiles::readLine(file, limit);
    }

private:
    std::vector<std::size_t>& limits_;
};

// A line of a hundred megabytes, or no line end at all, must not make the
// editor hold it whole: every line read at start-up and by a load is cut.
TEST(Load, EveryLineReadIsBounded) {
    // Declared before the editor, so it is destroyed after it.
    std::vector<std::size_t> limits;
    TestEditor t(std::make_unique<LimitRecordingFiles>(limits), "LESSON");
    t.dir.write("OKUPAD2.INI", "\r\n79\r\n10;20\r\n7,0\r\n0,7\r\n");
    t.dir.write("OKUKEYS.DAT", "Q=\x82\r\n");
    t.dir.write("LESSON.OKU", "one\r\ntwo\r\n");
    t.dir.write("OTHER.OKU", "three\r\n");
    // The start reads the settings, the key file and LESSON.OKU; the keys then append OTHER.OKU,
    // the second entry. That covers start-up reads and a load in one run.
    t.start("<F5>2<Enter>y");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"one", "two", "three"}));
    // Without this check the loop below would pass even if the recorder had never been called.
    ASSERT_FALSE(limits.empty());
    for (std::size_t limit : limits) EXPECT_LE(limit, std::size_t{1} << 20);
}

TEST(Protected, TheRightPasswordReadsTheLesson) {
    TestEditor t;
    // The lines cover a run of equal characters, a line over the limit, an empty line, and bytes
    // that have a meaning of their own in a protected file: \xFB begins a run and \xFE the header.
    // They must come back as text.
    t.dir.write("SECRET.OKU", protectedLesson({"Hello", "  runs: " + std::string(30, '=') + "  ",
                                               std::string(300, 'y'), "", "\xFB\xFE\x80 end"},
                                              "sesame"));
    // The lesson was made with "sesame", so neither capitals nor trailing blanks in the answer
    // matter.
    t.start("<F5>1<Enter>Sesame  <Enter>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"Hello", "  runs: " + std::string(30, '='),
                                                             std::string(255, 'y'), "", "\xFB\xFE\x80 end"}));
    EXPECT_NE(t.row(25).find("File cut: 1 lines shortened"), std::string::npos);
    // The flag is cleared once a protected lesson has been read through.
    EXPECT_FALSE(t.ed.state.session.lesson.restrictsChooser());
    EXPECT_EQ(t.shownDocumentName(), "SECRET.OKU");
    EXPECT_EQ(t.row(2).substr(0, 6), "Hello ");
    // Saved again it is a plain lesson that asks for nothing.
    t.send("<F7>PLAIN<Enter>R");
    EXPECT_EQ(t.dir.read("PLAIN.OKU").substr(0, 7), "Hello\r\n");
}

TEST(Protected, ThePasswordIsNotShown) {
    TestEditor t;
    t.dir.write("SECRET.OKU", protectedLesson({"x"}, "sesame"));
    t.start("<F5>1<Enter>ses<BS>");
    EXPECT_EQ(t.row(1), rowOf({{1, "Enter Password:"}}));
    // The prompt takes 15 columns and the cursor stays directly behind it, so neither typing nor
    // the backspace gives away the password's length.
    EXPECT_EQ(t.console.cursorCol(), 16);
}

TEST(Protected, AWrongPasswordReadsNothingAndRestrictsTheChooser) {
    TestEditor shown;
    shown.dir.write("SECRET.OKU", protectedLesson({"x"}, "sesame"));
    shown.start("<F5>1<Enter>wrong<Enter>");
    EXPECT_EQ(shown.row(1), rowOf({{1, "Password does not match. Press Enter: "}}));

    TestEditor t;
    t.dir.write("SECRET.OKU", protectedLesson({"x"}, "sesame"));
    t.dir.write("PLAIN.OKU", "plain\r\n");
    // The first Enter after "wrong" ends the password, the second answers the message.
    t.start("<F5>2<Enter>wrong<Enter><Enter>");
    EXPECT_EQ(t.ed.doc.lastLine(), 0);
    EXPECT_TRUE(t.ed.state.session.lesson.restrictsChooser());
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_EQ(t.row(25), menu1);
    t.send("<F5>");
    // Enter by name and Edit are gone, so the entries that remain are the lessons and End.
    EXPECT_EQ(t.row(4), rowOf({{1, " 1 )PLAIN"}, {20, " 2 )SECRET"}, {40, " 3 )End"}}));
    // Only the lessons and End can be chosen now.
    t.send("<F5>4<Enter>5<Enter>1<Enter>");
    EXPECT_EQ(documentLines(t.ed.doc), std::vector<std::string>{"plain"});
    EXPECT_FALSE(t.ed.state.session.lesson.restrictsChooser());
    t.send("<F5>");
    EXPECT_EQ(t.row(4), rowOf({{1, " 1 )PLAIN"}, {20, " 2 )SECRET"}, {40, " 3 )End"}, {60, " 4 )Enter by name"}}));
}

// After a wrong password the document keeps the name it had, so no save
// can silently put it in the place of the protected lesson.
TEST(Protected, AWrongPasswordKeepsTheNameTheDocumentHad) {
    const std::string secret = protectedLesson({"x"}, "sesame");
    {
        TestEditor t("SECRET");
        t.dir.write("SECRET.OKU", secret);
        // The name from the command line is not taken over when the password is wrong, so the
        // document stays untitled. A save that followed would otherwise aim at SECRET.OKU.
        t.start("wrong<Enter><Enter>");
        EXPECT_EQ(t.ed.state.session.document.name(), "");
        EXPECT_EQ(t.row(1).substr(34, 10), "<UNTITLED>");
        t.send("<Esc><Enter><Enter>");
        EXPECT_EQ(t.dir.read("SECRET.OKU"), secret);
        EXPECT_FALSE(t.exitStatus);
    }
    TestEditor t;
    t.dir.write("SECRET.OKU", secret);
    t.start();
    fill(t.ed, 1);
    t.ed.state.session.document.rename("MINE.OKU");
    // The append question comes before the password. Agreeing to append therefore changes neither
    // the name nor the lines until the password has matched.
    t.send("<F5>1<Enter>Ywrong<Enter><Enter>");
    EXPECT_EQ(t.shownDocumentName(), "MINE.OKU");
    EXPECT_EQ(t.ed.doc.lastLine(), 1);
}

// The lesson file is opened, and the chooser restricted, before the append question. N leaves both
// as they are although no password was asked for.
TEST(Protected, ADeclinedAppendKeepsTheLessonOpenAndTheChooserRestricted) {
    TestEditor t;
    t.dir.write("SECRET.OKU", protectedLesson({"x"}, "pw"));
    t.dir.write("MINE.OKU", "mine\r\n");
    t.start();
    fill(t.ed, 1);
    t.send("<F5>2<Enter>N");
    EXPECT_EQ(t.ed.doc.lastLine(), 1);
    EXPECT_TRUE(t.ed.state.session.lesson.restrictsChooser());
    EXPECT_TRUE(t.ed.state.session.lesson.isOpen());
    // A save that makes a backup closes every file, the lesson file included.
    t.send("<F7>MINE<Enter>RY");
    EXPECT_EQ(t.dir.read("MINE.BAK"), "mine\r\n");
    EXPECT_FALSE(t.ed.state.session.lesson.isOpen());
    EXPECT_FALSE(t.ed.state.session.work.file1Open());
    t.send("<F5>");
    // Closing the file does not lift the restriction, which is kept apart from whether the file is
    // open.
    EXPECT_EQ(t.row(4), rowOf({{1, " 1 )MINE"}, {20, " 2 )SECRET"}, {40, " 3 )End"}}));
}

TEST(Protected, AHeaderWithoutANumberMatchesNoPassword) {
    // The literals are split after \xFE because a hexadecimal escape takes in all hex digits that
    // follow it. The three headers stop after the mark, after eight more characters, or go on with
    // letters.
    for (const std::string& header : {std::string("\xFE"), std::string("\xFE" "12345678"), std::string("\xFE" "12345678abc")}) {
        TestEditor t;
        t.dir.write("P.OKU", header + "\r\nline\r\n");
        // The second Enter gives an empty password, which must not match a header without a number
        // either; the third leaves the message.
        t.start("<F5>1<Enter><Enter><Enter>");
        EXPECT_EQ(t.ed.doc.lastLine(), 0);
        EXPECT_TRUE(t.ed.state.session.lesson.restrictsChooser());
    }
}

TEST(Protected, ABadRunIsErrorFiveAndKeepsTheLinesBefore) {
    // The header and the lines have to be encoded with the same value, or the lines would not read
    // back under "pw".
    const int key = passwordValue("pw");
    // In the first two cases the line ends before the run that \xFB begins is complete. In the
    // other two the byte after it, \x1F or \x01, is below a blank. These lines are put in the file
    // as they stand, without the encoder.
    for (const std::string& bad : {std::string("ok\xFB"), std::string("ok\xFB" "!"), std::string("\xFB\x1Fx"),
                                   std::string("x\xFB\x01y")}) {
        std::string file = protectedHeader(key) + "\r\n" + encodeProtectedLine("one", key) + "\r\n" +
                           encodeProtectedLine("two", key) + "\r\n" + bad + "\r\n" +
                           encodeProtectedLine("never", key) + "\r\n";
        TestEditor shown;
        shown.dir.write("P.OKU", file);
        shown.start("<F5>1<Enter>pw<Enter>");
        EXPECT_EQ(shown.row(18).substr(0, 21), "Error  5   Ref: 5210 ");

        TestEditor t;
        t.dir.write("P.OKU", file);
        t.start("<F5>1<Enter>pw<Enter><Enter>");
        // The two lines before the bad one stay. The bad line is dropped as a whole, its "ok"
        // included, and "never" is not reached.
        EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"one", "two"}));
        EXPECT_EQ(t.row(2).substr(0, 4), "one ");
        EXPECT_EQ(t.row(25), menu1);
        EXPECT_TRUE(t.ed.state.session.lesson.restrictsChooser()) << "the lesson was not read through";
    }
}

TEST(StartFile, TheCommandLineOpensTheLesson) {
    struct Case {
        const char* commandLine;
        const char* onDisk;
        const char* documentName;
    };
    // The first word counts and the rest of the command line is ignored. Directories and files are
    // found without regard to case and a backslash separates directories, but the document's name
    // keeps the spelling typed. .OKU is added when the name has no extension.
    for (Case c : {Case{"LESSON3", "lesson3.oku", "LESSON3.OKU"}, Case{"LESSON3 EXTRA", "LESSON3.OKU", "LESSON3.OKU"},
                   Case{"SUB.D\\LESSON3", "sub.d/Lesson3.OKU", "SUB.D\\LESSON3.OKU"},
                   Case{"NOTES.TXT", "notes.txt", "NOTES.TXT"}}) {
        TestEditor t(c.commandLine);
        t.dir.write(c.onDisk, "first\r\nsecond\r\n");
        t.start();
        EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"first", "second"})) << c.commandLine;
        EXPECT_EQ(t.shownDocumentName(), c.documentName);
        // The text has just come from the file, so the document starts out as saved.
        EXPECT_EQ(t.ed.state.session.document.savedRevision(), t.ed.doc.revision());
        EXPECT_EQ(t.row(2).substr(0, 6), "first ");
        EXPECT_EQ(t.row(3).substr(0, 7), "second ");
        EXPECT_NE(t.row(1).find(std::string("<") + c.documentName + ">"), std::string::npos);
        EXPECT_EQ(t.console.cursorRow(), 2);
        EXPECT_EQ(t.console.cursorCol(), 1);
    }
}

TEST(StartFile, AMissingStartFileNamesTheEmptyDocument) {
    TestEditor t("MISSING");
    std::string row25;
    // The message is overwritten by the menu before start() returns, so it is caught while the
    // tune plays.
    t.sound.onPlay = [&] { row25 = t.row(25); };
    t.start();
    EXPECT_EQ(row25.substr(39, 26), "File MISSING.OKU not found");
    EXPECT_EQ(t.ed.doc.lastLine(), 0);
    EXPECT_NE(t.row(1).find("<MISSING.OKU>"), std::string::npos);
    EXPECT_EQ(t.row(25), menu1);
}

// The password is asked for during start-up, before the first editing key, so the same keys work
// without F5.
TEST(StartFile, AProtectedStartFileAsksForThePassword) {
    TestEditor t("SECRET");
    t.dir.write("SECRET.OKU", protectedLesson({"hidden"}, "pw"));
    t.start("pw<Enter>");
    EXPECT_EQ(documentLines(t.ed.doc), std::vector<std::string>{"hidden"});
}

// "café “ok”", "€ 5 – 10…" as another editor saves them.
const std::string utf8Lesson = "caf\xc3\xa9 \xe2\x80\x9cok\xe2\x80\x9d\r\n\xe2\x82\xac 5 \xe2\x80\x93 10\xe2\x80\xa6\r\n";
// One character can become several: the ellipsis turns into three dots. Curly quotes and the dash
// become their plain forms, \x82 is the accented e, and the euro sign, which code page 437 does
// not have, becomes "?".
const std::vector<std::string> utf8LessonConverted = {"caf\x82 \"ok\"", "? 5 - 10..."};

// Row 25 with a notice, as it is placed: from column 40, or further left to fit.
std::string noticeRow(const std::string& notice) {
    // A notice of up to 41 characters starts in column 40. One of 64 starts in column 81 - 64 =
    // 17, so that its last character falls in column 80.
    return rowOf({{std::min(40, 81 - static_cast<int>(notice.size())), notice}});
}

TEST(Utf8Lessons, AreAskedAboutBeforeAnythingIsRead) {
    TestEditor t;
    t.dir.write("UTF.OKU", utf8Lesson);
    t.start("<F5>1<Enter>");
    EXPECT_EQ(t.row(25), rowOf({{1, "UTF.OKU looks like UTF-8 text. Convert (Y/N)"}}));
    // Nothing has been stored while the question stands, so either answer can still decide how the
    // bytes are read.
    EXPECT_EQ(t.ed.doc.lastLine(), 0);
}

TEST(Utf8Lessons, YesReadsThemAsUtf8AndTheSaveWritesCodePage437) {
    TestEditor t;
    t.dir.write("UTF.OKU", utf8Lesson);
    t.start("<F5>1<Enter>y");
    EXPECT_EQ(documentLines(t.ed.doc), utf8LessonConverted);
    // Quotes, dash and ellipsis have a plain replacement and are not counted; the one character
    // reported is the euro sign.
    EXPECT_EQ(t.row(25), noticeRow("Read as UTF-8: 1 characters without a code page 437 form are \"?\""));
    // The document counts as saved although its bytes differ from the file's until the next save.
    EXPECT_TRUE(t.ed.state.session.document.savedAt(t.ed.doc.revision()));
    EXPECT_FALSE(t.ed.state.session.document.wasCut("UTF.OKU")) << "a conversion is no cut: the save asks nothing more";

    // R and Y are enough here. If a conversion counted as a cut, another question would follow and
    // the file would not be written yet.
    t.send("<F7><Enter>RY");
    EXPECT_EQ(t.dir.read("UTF.OKU"), "caf\x82 \"ok\"\r\n? 5 - 10...\r\n");
    EXPECT_EQ(t.dir.read("UTF.BAK"), utf8Lesson) << "the backup keeps the original";
}

TEST(Utf8Lessons, NoReadsTheBytesAsTheyAre) {
    TestEditor t;
    t.dir.write("UTF.OKU", utf8Lesson);
    // After N each byte is kept as a character of its own, so the accented e stays two bytes, and
    // no notice appears because nothing was changed.
    t.start("<F5>1<Enter>n");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"caf\xc3\xa9 \xe2\x80\x9cok\xe2\x80\x9d",
                                                                 "\xe2\x82\xac 5 \xe2\x80\x93 10\xe2\x80\xa6"}));
    EXPECT_EQ(t.row(25), menu1);
}

TEST(Utf8Lessons, EveryCharacterWithAFormSaysSo) {
    TestEditor t;
    // The three bytes in front are a byte order mark, which is dropped and not counted as a
    // character without a form. The \xbf in the expected line is the corner of the box, not a rest
    // of the mark.
    t.dir.write("BOX.OKU", "\xef\xbb\xbf\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90 \xc2\xbd\r\n");
    t.start("<F5>1<Enter>Y");
    EXPECT_EQ(documentLines(t.ed.doc), std::vector<std::string>{"\xda\xc4\xbf \xab"});
    EXPECT_EQ(t.row(25), noticeRow("Read as UTF-8: every character has its code page 437 form"));
}

// Lessons in code page 437, plain ASCII, files that are UTF-8 only in part
// and protected lessons load as ever, without the question.
TEST(Utf8Lessons, OtherFilesAreReadAsTheyAreWithoutAQuestion) {
    struct Case {
        const char* name;
        std::string file;
        std::string keys;
        std::vector<std::string> lines;
    };
    // Files are judged as a whole: the single \x8f in the second line is enough to make the file
    // count as no UTF-8. Broken, overlong and surrogate sequences do the same even though a valid
    // \xc3\xa9 stands beside them. Plain ASCII is valid UTF-8, but it raises no question because a
    // conversion would change nothing.
    const Case cases[] = {
        {"codePage437", "caf\x82 \xc9\xcd\xbb\r\n", "", {"caf\x82 \xc9\xcd\xbb"}},
        {"ascii", "plain\r\ntext\r\n", "", {"plain", "text"}},
        {"utf8ThenACodePage437Byte", "caf\xc3\xa9\r\nna\x8fve\r\n", "", {"caf\xc3\xa9", "na\x8fve"}},
        {"cutUtf8AtTheEnd", "caf\xc3\xa9 \xe2\x80", "", {"caf\xc3\xa9 \xe2\x80"}},
        {"overlong", "\xc0\xaf \xc3\xa9", "", {"\xc0\xaf \xc3\xa9"}},
        {"surrogate", "\xed\xa0\x80 \xc3\xa9", "", {"\xed\xa0\x80 \xc3\xa9"}},
        {"protected", protectedLesson({"caf\xc3\xa9"}, "OWL"), "OWL<Enter>", {"caf\xc3\xa9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEditor t;
        t.dir.write("L.OKU", c.file);
        // The protected lesson needs its password; the other files must load without a further
        // key, or the question would still be on row 25.
        t.start("<F5>1<Enter>" + c.keys);
        EXPECT_EQ(documentLines(t.ed.doc), c.lines);
        EXPECT_EQ(t.row(25), menu1);
    }
}

TEST(Utf8Lessons, AnAppendAsksAfterTheAppendQuestion) {
    {
        TestEditor asked;
        asked.dir.write("UTF.OKU", utf8Lesson);
        asked.start();
        fill(asked.ed, 1);
        asked.send("<F5>1<Enter>Y");
        EXPECT_EQ(asked.row(25), rowOf({{1, "UTF.OKU looks like UTF-8 text. Convert (Y/N)"}}));
    }
    TestEditor t;
    t.dir.write("UTF.OKU", utf8Lesson);
    t.start();
    fill(t.ed, 1);
    // The first Y agrees to append, the second to convert. The converted lines go behind the one
    // already there.
    t.send("<F5>1<Enter>YY");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"doc 1", utf8LessonConverted[0], utf8LessonConverted[1]}));
}

TEST(Utf8Lessons, TheStartFileIsAskedAboutToo) {
    {
        TestEditor asked("UTF");
        asked.dir.write("UTF.OKU", utf8Lesson);
        asked.start();
        EXPECT_EQ(asked.row(25), rowOf({{1, "UTF.OKU looks like UTF-8 text. Convert (Y/N)"}}));
    }
    TestEditor t("UTF");
    t.dir.write("UTF.OKU", utf8Lesson);
    t.start("Y");
    EXPECT_EQ(documentLines(t.ed.doc), utf8LessonConverted);
}

TEST(Utf8Lessons, ALongNameShowsItsEndInTheQuestion) {
    TestEditor t;
    const std::string name = "LESSON-WITH-A-NAME-LONGER-THAN-THE-ROW-HAS-ROOM.OKU";
    t.dir.write(name, utf8Lesson);
    t.start("<F5>1<Enter>");
    // Three dots, the last 39 characters of the name and the 38 of the question, its final blank
    // included, make exactly 80. The end of the name is kept, so the extension can still be read.
    EXPECT_EQ(t.row(25), "..." + name.substr(name.size() - 39) + " looks like UTF-8 text. Convert (Y/N) ");
}

TEST(Utf8Lessons, ConvertedLinesAreCutAndCountedLikeOthers) {
    TestEditor t;
    std::string longLine;
    for (int n = 0; n < 100; ++n) longLine += "\xe2\x80\xa6";  // 100 ellipses, 300 dots
    t.dir.write("LONG.OKU", longLine + "\r\n\xe2\x82\xac\r\n");
    t.start("<F5>1<Enter>Y");
    // The line limit applies to the converted text: 300 dots are cut to 255.
    EXPECT_EQ(t.ed.doc.line(1), std::string(255, '.'));
    // One notice holds both results, the shortened first line and the euro sign that became "?".
    // The shortening makes this a cut, unlike a conversion alone, so wasCut is true.
    EXPECT_EQ(t.row(25), noticeRow("File cut: 1 lines shortened; 1 \"?\""));
    EXPECT_TRUE(t.ed.state.session.document.wasCut("LONG.OKU"));
}

}  // namespace
}  // namespace okupad::test
