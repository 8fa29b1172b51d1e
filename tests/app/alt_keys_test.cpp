/*
 * Tests the ALT key assignments from end to end: how OKUKEYS.DAT is read at start-up, how an ALT
 * key is translated and how the table is listed. Most tests write the file before start(), which
 * reads it, and then look at the key table or the screen rows. The presence of file1.BUF tells
 * that start-up got past the key file. When the keys handed to start() run out at a prompt, the
 * test sees the screen as it waits there.
 */
#include "app/alt_keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "support/harness.hpp"

namespace okupad::test {
namespace {

// An unknown name fails the test and gives -1, which is not a character code.
int assigned(const TestEditor& t, char keyName) {
    for (const AltKey& k : t.ed.state.altKeyTable)
        if (k.keyName == keyName) return k.assignedChar;
    ADD_FAILURE() << "no key " << keyName;
    return -1;
}

// Rows are compared over all 80 columns, so text left behind by an earlier screen shows up as a
// failure.
std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

struct KeyFileCase {
    const char* name;
    std::string file;
    char key;
    // An int, so that codes above 127 compare as 130 or 179 and not as negative chars.
    int code;
};

// GoogleTest finds this through the argument's namespace; failures then show the case's name, not
// the object's bytes.
void PrintTo(const KeyFileCase& c, std::ostream* os) { *os << c.name; }

class KeyFile : public ::testing::TestWithParam<KeyFileCase> {};

TEST_P(KeyFile, AssignsTheCharacterAfterTheFirstDivider) {
    TestEditor t;
    t.dir.write("OKUKEYS.DAT", GetParam().file);
    t.start();
    EXPECT_EQ(assigned(t, GetParam().key), GetParam().code);
    EXPECT_TRUE(t.dir.exists("file1.BUF")) << "start-up went on to the work file";
}

// The name is trimmed and put in upper case, the character is not: in "Q= y" it is the blank. Only
// the first "=" divides, so "/==" assigns "=". A whole UTF-8 sequence becomes its code page 437
// code, é giving 130; where the page has none, as for the euro sign, or the sequence is cut, the
// first byte counts.
INSTANTIATE_TEST_SUITE_P(
    Lines, KeyFile,
    ::testing::Values(KeyFileCase{"LowerCaseName", "q=\x82\r\n", 'Q', 130},
                      KeyFileCase{"BlanksAroundTheName", "   q  =x\r\n", 'Q', 'x'},
                      KeyFileCase{"BlankCharacter", "Q= y\r\n", 'Q', ' '},
                      KeyFileCase{"RestOfTheLineIgnored", "` =\xb3tail\r\n", '`', 0xb3},
                      KeyFileCase{"ControlCode", "Y=\x19\r\n", 'Y', 25},
                      KeyFileCase{"LaterLineWins", "Q=a\r\nq=b\r\n", 'Q', 'b'},
                      KeyFileCase{"CommentLinesIgnored", "no divider here\r\nW=w\r\n", 'W', 'w'},
                      KeyFileCase{"Apostrophe", "'=\x99\r\n", '\'', 0x99},
                      KeyFileCase{"LastLineWithoutEnding", "\\=z", '\\', 'z'},
                      KeyFileCase{"DividerAsCharacter", "/==\r\n", '/', '='},
                      KeyFileCase{"Utf8Character", "E=\xc3\xa9\r\n", 'E', 130},
                      KeyFileCase{"Utf8BoxCorner", "1=\xe2\x94\x8c\r\n", '1', 218},
                      KeyFileCase{"Utf8WithoutACodeIsTheByte", "E=\xe2\x82\xac\r\n", 'E', 0xe2},
                      KeyFileCase{"CodePage437BytesThatAreNoUtf8", "E=\x82\xc4\r\n", 'E', 130},
                      KeyFileCase{"CutUtf8IsTheByte", "E=\xe2\x94", 'E', 0xe2},
                      KeyFileCase{"UnterminatedHugeLineSkipped",
                                  std::string(10 * 1024 * 1024, 'x') + "\r\nE=e\r\n", 'E', 'e'}));

TEST(AltKeys, UnknownNameIsReportedAndTheNextLinesStillCount) {
    struct Case {
        std::string line;
        std::string message;
    };
    // In "==x" the first "=" already divides, so the name is empty and the message ends at its own
    // "=".
    for (const Case& c : {Case{"==x", "Could not assign ALT key ="}, Case{"ALT-Q=x", "Could not assign ALT key =ALT-Q"},
                          Case{" f1 = x", "Could not assign ALT key =F1"}}) {
        TestEditor t;
        t.dir.write("OKUKEYS.DAT", c.line + "\r\nQ=q\r\n");
        t.start();  // the keys run out at the message
        EXPECT_EQ(t.row(1), padded(c.message)) << c.line;
        EXPECT_EQ(t.row(2), padded("Press Enter: ")) << c.line;
        EXPECT_EQ(t.console.cursorRow(), 3) << c.line;
        EXPECT_EQ(t.console.cursorCol(), 1) << c.line;
        EXPECT_EQ(assigned(t, 'Q'), 0) << c.line;

        TestEditor again;
        again.dir.write("OKUKEYS.DAT", c.line + "\r\nQ=q\r\n");
        again.start("whatever<Enter>");
        EXPECT_EQ(assigned(again, 'Q'), 'q') << c.line;
        EXPECT_EQ(again.row(1).substr(34, 10), "<UNTITLED>") << c.line;
    }
}

TEST(AltKeys, ManyMessagesMoveTheScreenUp) {
    TestEditor t;
    std::string file;
    for (int i = 1; i <= 10; ++i) file += "K" + std::to_string(i) + "=x\r\n";
    t.dir.write("OKUKEYS.DAT", file);
    // Nine Enters answer nine of the ten messages. Each takes three rows, so K9 would begin on row
    // 25 and K10 on row 28, with the cursor on row 30. The screen has moved up by five: K10 is on
    // row 23, K9 on 20 and K3, from row 7, on 2.
    t.start("<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>");
    EXPECT_EQ(t.row(20), padded("Could not assign ALT key =K9"));
    EXPECT_EQ(t.row(21), padded("Press Enter: "));
    EXPECT_EQ(t.row(23), padded("Could not assign ALT key =K10"));
    EXPECT_EQ(t.row(24), padded("Press Enter: "));
    EXPECT_EQ(t.row(25), padded(""));
    EXPECT_EQ(t.row(2), padded("Could not assign ALT key =K3"));
    EXPECT_EQ(t.console.cursorRow(), 25);
}

TEST(AltKeys, LineEndingInTheDividerFailsAndStartUpGoesOn) {
    TestEditor t;
    // W has nothing after the divider, which is an error and not a blank. Q, read before it, keeps
    // its character, and an Enter at the error lets start-up go on.
    t.dir.write("OKUKEYS.DAT", "Q=a\r\nW=\r\nE=e\r\n");
    t.start();
    EXPECT_EQ(t.row(18).substr(0, 20), "Error  5   Ref: 1401");
    EXPECT_EQ(assigned(t, 'Q'), 'a');
    EXPECT_EQ(assigned(t, 'E'), 0) << "reading stops at the failing line";
    EXPECT_FALSE(t.dir.exists("file1.BUF"));

    TestEditor again;
    again.dir.write("OKUKEYS.DAT", "Q=a\r\nW=\r\nE=e\r\n");
    again.start("<Enter>");
    EXPECT_TRUE(again.dir.exists("file1.BUF"));
    EXPECT_EQ(again.row(1).substr(34, 10), "<UNTITLED>");
}

TEST(AltKeys, BinaryJunkNeverStopsTheStart) {
    std::string junk;
    unsigned seed = 12345;
    for (int i = 0; i < 300000; ++i) {
        // A fixed seed gives the same bytes at every run; unsigned overflow wraps, so the sum is
        // defined.
        seed = seed * 1103515245 + 12345;
        junk += static_cast<char>(seed >> 16);
    }
    // Every line break may end a line that gives a message; one Enter each is plenty.
    auto lines = std::count(junk.begin(), junk.end(), '\r') + std::count(junk.begin(), junk.end(), '\n') + 2;
    TestEditor t;
    t.dir.write("OKUKEYS.DAT", junk);
    std::string enters;
    for (long i = 0; i < lines; ++i) enters += "<Enter>";
    t.start(enters);
    EXPECT_TRUE(t.dir.exists("file1.BUF"));
    EXPECT_NE(t.row(1).find("<UNTITLED>"), std::string::npos);
}

TEST(AltKeys, AHundredThousandLinesAreReadToTheEnd) {
    std::string file;
    // The character of the even lines is the blank after "=", and the W line added last shows that
    // reading got to the end.
    for (int i = 0; i < 100000; ++i) file += i % 2 == 0 ? "Q = a comment that assigns a blank\r\n" : "just a remark\r\n";
    file += "W=w\r\n";
    TestEditor t;
    t.dir.write("OKUKEYS.DAT", file);
    t.start();
    EXPECT_EQ(assigned(t, 'Q'), ' ');
    EXPECT_EQ(assigned(t, 'W'), 'w');
}

TEST(AltKeys, TranslatesOnlyKeysOfTheTable) {
    struct Case {
        PcKey key;
        std::optional<PcKey> after;  // none: not an ALT key of the table
    };
    TestEditor t;
    t.ed.state.altKeyTable[13].assignedChar = 130;  // Q
    t.ed.state.altKeyTable[1].assignedChar = 'x';   // 1, scan code 120
    // ALT-W is in the table but unassigned and gives character 0, not an empty result. Character
    // 16 has the number of ALT-Q's scan code but is no extended key, so it is not translated.
    for (const Case& c : {Case{PcKey::extended(16), PcKey::character(130)},
                          Case{PcKey::extended(120), PcKey::character('x')},
                          Case{PcKey::extended(17), PcKey::character(0)},
                          Case{PcKey::extended(104), std::nullopt},  // ALT-F1
                          Case{key::f1, std::nullopt},
                          Case{PcKey::character('q'), std::nullopt},
                          Case{PcKey::character(16), std::nullopt}}) {
        EXPECT_EQ(translateAltKey(t.ed.state, c.key), c.after) << testing::PrintToString(c.key);
    }
}

TEST(AltKeys, AssignedKeysTypeOrActAsTheirControlKey) {
    TestEditor t;
    // Code 11 is CTRL-K, so K's assignment is a command and not a character to type.
    t.dir.write("OKUKEYS.DAT", "Q=\x82\r\nK=\x0b\r\n");
    t.start("<A-Q><A-W>");
    EXPECT_EQ(t.cell(2, 1).ch, 130);
    EXPECT_EQ(t.console.cursorCol(), 2) << "the unassigned ALT-W does nothing";
    EXPECT_EQ(t.ed.state.menu.index(), 6);
    t.send("<A-K>");
    EXPECT_EQ(t.ed.state.menu.index(), 1) << "ALT-K acts as CTRL-K";
}

TEST(AltKeys, ListingShowsTwentyCharactersAnEntryFourToARow) {
    TestEditor t;
    t.dir.write("OKUKEYS.DAT", "Q=\x82\r\n");
    t.start("abc<^F2>");
    EXPECT_EQ(t.row(1), padded("ALT-KEY Assignments from file OKUKEYS.DAT"));
    EXPECT_EQ(t.row(2), "` = Not set         1 = Not set         2 = Not set         3 = Not set         ");
    EXPECT_EQ(t.row(5), "= = Not set         Q = \x82               W = Not set         E = Not set         ");
    EXPECT_EQ(t.row(12), "V = Not set         B = Not set         N = Not set         M = Not set         ");
    // The last row has three entries, 60 characters, and must be blank after them.
    EXPECT_EQ(t.row(13), padded(", = Not set         . = Not set         / = Not set         "));
    EXPECT_EQ(t.row(14), padded("Press Enter: "));
    EXPECT_EQ(t.console.cursorRow(), 14);
    EXPECT_EQ(t.console.cursorCol(), 14);


    TestEditor back;
    back.start("abc<^F2><Enter>");
    EXPECT_EQ(back.row(2).substr(0, 4), "abc ") << "the window is back";
    EXPECT_EQ(back.ed.doc.line(1), "abc") << "the typed row was stored before the listing";
    EXPECT_FALSE(back.ed.typedRow.typed());
    EXPECT_EQ(back.console.cursorRow(), 2);
    EXPECT_EQ(back.console.cursorCol(), 4);
}

}  // namespace
}  // namespace okupad::test
