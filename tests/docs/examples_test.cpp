/*
 * Starts editors on a copy of the shipped examples and checks that the configuration, the plain
 * lessons, the Alt keys and the protected lesson work as delivered. The copy has to be in the
 * editor's directory before start, which reads the files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/harness.hpp"

namespace okupad::test {
namespace {

// The README's first session starts the editor in examples/; these tests
// start it on a copy of that directory (with the command line upper-cased,
// as the platform hands it over).
void copyExamples(const WorkDirectory& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(OKUPAD_SOURCE_DIR) + "/examples")) {
        // Subdirectories are passed over and not entered, so only the files directly in examples/
        // are copied.
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        dir.write(entry.path().filename().string(),
                  std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

TEST(Examples, ConfigurationTakesEffect) {
    TestEditor t;
    copyExamples(t.dir);
    t.start();
    const EditorState& s = t.ed.state;
    EXPECT_EQ(s.session.work.directory(), "");
    EXPECT_EQ(s.layout.lineLength, 72);
    EXPECT_EQ(s.layout.tabStops, (std::vector<int>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(t.cell(2, 1), (Cell{' ', 15, 1})) << "the text colours";
    EXPECT_EQ(t.cell(1, 1), (Cell{'I', 0, 3})) << "the labels in the block colours";
}

TEST(Examples, PlainLessonsLoadWithinTheLineLength) {
    for (const char* lesson : {"WELCOME", "FRACTION"}) {
        TestEditor t(lesson);
        copyExamples(t.dir);
        t.start();
        EXPECT_EQ(t.shownDocumentName(), std::string(lesson) + ".OKU");
        // Guards the loop below, which would pass without checking anything if the lesson had not
        // loaded.
        ASSERT_GT(t.ed.doc.lastLine(), 10) << lesson;
        for (int n = 1; n <= t.ed.doc.lastLine(); ++n)
            EXPECT_LE(t.ed.doc.line(n).size(), 72u) << lesson << " line " << n;
    }
}

TEST(Examples, AltKeysTypeTheAssignedCharacters) {
    TestEditor t;
    copyExamples(t.dir);
    t.start("<A-E><A-1><A-H><A-B>");
    EXPECT_EQ(t.row(2).substr(0, 4), "\x82\xda\xab\xdb");
}

TEST(Examples, ProtectedLessonOpensWithThePasswordOfTheReadme) {
    // The two attempts use separate editors, each with its own copy of the files, so the refused
    // password cannot affect the second.
    TestEditor wrong("ANSWERS");
    copyExamples(wrong.dir);
    wrong.start("OWLS<Enter>");
    EXPECT_EQ(wrong.row(1).substr(0, 25), "Password does not match. ");

    TestEditor t("ANSWERS");
    copyExamples(t.dir);
    t.start("owl<Enter>");
    EXPECT_EQ(t.shownDocumentName(), "ANSWERS.OKU");
    EXPECT_EQ(t.row(2).substr(0, 30), "ANSWERS TO LESSON 2: FRACTIONS");
    // One byte per character in the editor's character set, so 70 bytes are 70 columns.
    EXPECT_EQ(t.ed.doc.line(2), std::string(70, '\xc4')) << "a run of box-drawing lines";
    EXPECT_EQ(t.ed.doc.lastLine(), 9);
}

}  // namespace
}  // namespace okupad::test
