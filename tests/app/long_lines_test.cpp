#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/long_line.hpp"
#include "support/text_setup.hpp"

namespace okupad::test {
namespace {

std::string lessonFile(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

TEST(LongLine, TheCopyStoresTheLineWhole) {
    TestEditor t;
    startWithLongLine(t);
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"abcdefghij", longLine}));
    EXPECT_EQ(t.console.cursorRow(), 3);
    EXPECT_EQ(t.console.cursorCol(), 75);
}

// Every key below works on the cursor's row of the long line (row 3, cursor
// at column 75 on its "a"); the lesson is then saved, and the characters
// past column 79 are still in the file, where the key put them.
struct KeyCase {
    const char* name;
    std::string keys;
    std::vector<std::string> saved;
};

const std::string blanks73(73, ' ');
const std::string kept = "x" + blanks73 + "abcdefghij";  // the line as a store leaves it

const KeyCase keyCases[] = {
    {"typeover", "<Ins><Home>Z<Down>", {"abcdefghij", "Z" + blanks73 + "abcdefghij"}},
    {"insert overflows into a new line", "<Home>Z<Down>", {"abcdefghij", "Zx", "abcdefghij"}},
    {"Del", "<Home><Del><Down>", {"abcdefghij", blanks73 + "abcdefghij"}},
    {"Backspace", "<Right><BS><Down>", {"abcdefghij", "x" + blanks73 + "bcdefghij"}},
    {"CTRL-W", "<Home><^W><Down>", {"abcdefghij", blanks73 + "abcdefghij "}},
    {"CTRL-A", "<^A><Down>", {"abcdefghij", "x" + blanks73 + "Abcdefghij"}},
    {"CTRL-Z", "<Home><^Z><Down>", {"abcdefghij", kept}},
    {"Enter", "<Right><Enter><Down>", {"abcdefghij", "x" + blanks73 + "a", "bcdefghij "}},
    {"word wrap", "<Ins><Right><Right><Right><Right>Z<Down>", {"abcdefghij", "x" + blanks73, "abcdZfghij"}},
    {"CTRL-J", "<^J><Down>", {"abcdefghij", kept}},
    {"F6", "<F6><Down>", {"abcdefghij", kept}},
    {"CTRL-F", "<^F>", {"abcdefghij", "x" + blanks73, "abcdefghij "}},
};

TEST(LongLine, EditingAndLayoutKeysKeepTheCharactersPastTheRow) {
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.name);
        TestEditor t;
        startWithLongLine(t);
        t.send(c.keys + saveOverKeys);
        EXPECT_EQ(t.dir.read("LONG.OKU"), lessonFile(c.saved));
    }
}

}  // namespace
}  // namespace okupad::test
