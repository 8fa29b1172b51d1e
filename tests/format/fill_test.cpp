#include <gtest/gtest.h>

#include <sstream>

#include "model/blanks.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "format/fill.hpp"
#include "support/harness.hpp"
#include "support/text_setup.hpp"

namespace okupad::test {
namespace {

Document documentOf(const std::vector<std::string>& lines) {
    Document doc;
    for (std::size_t i = 0; i < lines.size(); ++i) doc.setLine(static_cast<int>(i) + 1, lines[i]);
    doc.setLastLine(static_cast<int>(lines.size()));
    return doc;
}

// Splitting at white space drops blanks and line breaks, so two texts compare equal when filling
// kept the words and their order, wherever it cut the lines.
std::vector<std::string> wordsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        for (std::string w; in >> w;) words.push_back(w);
    }
    return words;
}

// Runs CTRL-F with the cursor on document line `cursorLine` (in the first window).
void fillAt(TestEditor& t, const std::vector<std::string>& lines, int cursorLine, int lineLength = 79) {
    t.start();
    t.ed.doc = documentOf(lines);
    t.ed.state.layout.lineLength = lineLength;
    t.ed.state.window.setCursorRow(Row(cursorLine + 1));
    t.ed.state.window.setCursorCol(Col(4));
    redrawWindow(t.ed);
    t.send("<^F>");
}

struct FillCase {
    const char* name;
    std::vector<std::string> before;
    int cursorLine;
    std::vector<std::string> after;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillCommand : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillCommand, RefillsFromTheCursorLineToTheParagraphEnd) {
    const FillCase& c = GetParam();
    TestEditor t{FileStore::memory};
    fillAt(t, c.before, c.cursorLine);
    EXPECT_EQ(documentLines(t.ed.doc), c.after);
    for (std::size_t i = 0; i < c.after.size() && i < 22; ++i)
        EXPECT_EQ(t.row(static_cast<int>(i) + 2).substr(0, c.after[i].size()), c.after[i]) << "row " << i + 2;
    EXPECT_EQ(t.console.cursorRow(), c.cursorLine + 1);
    EXPECT_EQ(t.console.cursorCol(), 4);
}

// Blanks around a line go, blanks inside it stay, and one blank follows each joined line, so "one
// two", "  three   four " and "five" give "one two three   four five ". A dot stops the fill in
// column 1 but not when indented. A cursor line that is empty or starts with a dot leaves the
// document as it was, without even the added blank.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, FillCommand,
    ::testing::Values(
        FillCase{"ThreeShortLinesBecomeOne",
                 {"one two", "  three   four ", "five", "", "after"}, 1,
                 {"one two three   four five ", "", "after"}},
        FillCase{"StopsAtADotLine", {"a b", "c", ".cmd x", "d"}, 1, {"a b c ", ".cmd x", "d"}},
        FillCase{"StopsAtAnAtLine", {"a", "@page", "d"}, 1, {"a ", "@page", "d"}},
        FillCase{"StopsAtABlankLine", {"a", "b", "   ", "c"}, 1, {"a b ", "   ", "c"}},
        FillCase{"AnIndentedDotDoesNotStop", {"a", " .x"}, 1, {"a .x "}},
        FillCase{"StartsAtTheCursorLine", {"keep", "this", "b", "c"}, 2, {"keep", "this b c "}},
        FillCase{"AnEmptyCursorLineChangesNothing", {"a", "", "b", "c"}, 2, {"a", "", "b", "c"}},
        FillCase{"ADotCursorLineChangesNothing", {".a", "b"}, 1, {".a", "b"}}));

TEST(Fill, CutsAtTheLastBlankInTheWindow) {
    Document doc = documentOf({"aaaa bbbb cccc dddd eeee ffff gggg"});
    FilledParagraph f = fillParagraph(doc, 1, 20, 1);
    EXPECT_EQ(f.lines, (std::vector<std::string>{"aaaa bbbb cccc dddd ", "eeee ffff gggg "}));
    EXPECT_EQ(f.stop, 2);
}

TEST(Fill, KeepsLinesWithinSeventySevenColumnsAtTheWidestLengths) {
    std::vector<std::string> input(10, "abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcd");
    for (int lineLength : {77, 78, 79}) {
        FilledParagraph f = fillParagraph(documentOf(input), 1, lineLength, 1);
        for (const std::string& line : f.lines) {
            EXPECT_EQ(line.back(), ' ');
            // One is taken off for the trailing blank, so at lengths 78 and 79 too the text itself
            // ends by column 77.
            EXPECT_LE(line.size() - 1, 77u) << "length " << lineLength;
        }
        EXPECT_EQ(wordsOf(f.lines), wordsOf(input));
    }
}

TEST(Fill, BreaksAWordLongerThanTheLineHard) {
    Document doc = documentOf({std::string(30, 'x') + " yy"});
    FilledParagraph f = fillParagraph(doc, 1, 20, 1);
    EXPECT_EQ(f.lines, (std::vector<std::string>{std::string(20, 'x'), std::string(10, 'x') + " yy "}));
}

TEST(Fill, TwoBlanksAtTheCutLeaveOneAtTheStartOfTheNextLine) {
    Document doc = documentOf({std::string(20, 'a') + "  bbb"});
    FilledParagraph f = fillParagraph(doc, 1, 20, 1);
    // The blank right after column 20 still belongs to the first line, which so reaches 21
    // characters. The second blank is not dropped and leads the next line.
    EXPECT_EQ(f.lines, (std::vector<std::string>{std::string(20, 'a') + " ", " bbb "}));
}

TEST(Fill, TakesAtMostAHundredLines) {
    std::vector<std::string> input;
    for (int i = 1; i <= 120; ++i) input.push_back("w" + std::to_string(i));
    TestEditor t{FileStore::memory};
    fillAt(t, input, 1);
    FilledParagraph expected = fillParagraph(documentOf(input), 1, 79, 1);
    EXPECT_EQ(expected.stop, 101);
    std::vector<std::string> after = expected.lines;
    after.insert(after.end(), input.begin() + 100, input.end());
    EXPECT_EQ(documentLines(t.ed.doc), after);
    EXPECT_EQ(wordsOf(expected.lines), std::vector<std::string>(input.begin(), input.begin() + 100));
}

TEST(Fill, AParagraphAtTheEndLeavesTheLastLineOnItsLastOutputLine) {
    TestEditor t{FileStore::memory};
    fillAt(t, {"head", "", "a", "b", "c", "d"}, 3);
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"head", "", "a b c d "}));
    EXPECT_EQ(t.ed.doc.line(4), "");
}

TEST(Fill, GrowsTheDocumentBeyondAHundredOutputLines) {
    // A wide line holds nine words of seven letters. At length 20 at most two fit on a line, so
    // the 900 words need at least 450 lines in place of 100.
    std::string wide;
    while (wide.size() < 70) wide += "abcdefg ";
    wide.pop_back();
    std::vector<std::string> input(100, wide);
    input.push_back("");
    input.push_back("tail");
    TestEditor t{FileStore::memory};
    fillAt(t, input, 1, 20);
    std::vector<std::string> after = documentLines(t.ed.doc);
    ASSERT_GT(after.size(), 200u);
    EXPECT_EQ(after.back(), "tail");
    EXPECT_EQ(after[after.size() - 2], "");
    after.resize(after.size() - 2);
    for (const std::string& line : after) EXPECT_LE(line.size(), 20u);
    EXPECT_EQ(wordsOf(after), wordsOf(std::vector<std::string>(100, wide)));
}

TEST(Fill, ALineLongerThanTheAccumulatorIsTakenInPieces) {
    // The number in each word is its offset in the line, so a piece lost or taken twice shows up.
    std::string words;
    while (words.size() < 300) words += "word" + std::to_string(words.size()) + " ";
    std::string longWord(600, 'q');
    for (const std::string& line : {words, longWord}) {
        FilledParagraph f = fillParagraph(documentOf({line, "next"}), 1, 40, 1);
        EXPECT_EQ(wordsOf(f.lines).back(), "next");
        std::string joined;
        for (const std::string& out : f.lines) {
            EXPECT_LE(out.size(), 40u);
            joined += out;
        }
        EXPECT_EQ(joined, withoutTrailingBlanks(line) + " next ");
    }
}

TEST(Fill, RefusesToGrowTheDocumentPastItsCapacity) {
    std::vector<std::string> input(Document::maxLines, "x");
    // At length 20 this line would become four: three of 20 a's, then 10 a's with the b. The full
    // document has no room for three more lines.
    input[0] = std::string(70, 'a') + " b";
    input[1] = "";
    TestEditor t{FileStore::memory};
    fillAt(t, input, 1, 20);
    EXPECT_EQ(t.ed.doc.lastLine(), Document::maxLines);
    EXPECT_EQ(documentLines(t.ed.doc), input);
    EXPECT_EQ(t.console.bellCount(), 1);
}

TEST(Fill, AFullTextMemoryLeavesTheParagraphWhole) {
    std::vector<std::string> input = {"ab  cd", ""};
    // Counts the text bytes, starting with the 6 of "ab  cd". The last line takes the remainder,
    // so the document holds exactly textMemory bytes, and the blank that filling adds would make 7
    // of the first 6.
    std::size_t used = 6;
    while (used + 147 <= Document::textMemory) {
        input.emplace_back(147, 'm');
        used += 147;
    }
    input.emplace_back(Document::textMemory - used, 'r');
    TestEditor t{FileStore::memory};
    fillAt(t, input, 1);
    EXPECT_EQ(t.row(18).substr(0, 21), "Error  14   Ref: 4102") << "the filled line needs a byte more than is free";
    // Neither the paragraph nor any other line is touched.
    std::vector<std::string> kept = documentLines(t.ed.doc);
    ASSERT_GT(kept.size(), 900u);
    kept.pop_back();
    EXPECT_EQ(kept, std::vector<std::string>(input.begin(), input.begin() + static_cast<long>(kept.size())));
    EXPECT_EQ(documentLines(t.ed.doc), input);
}

TEST(Fill, StoresTheCursorRowBeforeFilling) {
    TestEditor t{FileStore::memory};
    t.ed.state.insertMode = false;
    t.start();
    t.ed.doc = documentOf({"one", "two"});
    redrawWindow(t.ed);
    t.ed.state.window.setCursorRow(Row(3));
    t.ed.state.window.setCursorCol(Col(5));
    t.ed.console.moveTo(3, 5);
    t.send("extra<^F>");
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"one", "two extra "}));
    EXPECT_FALSE(t.ed.typedRow.typed());
}

TEST(Fill, ACursorBelowTheDocumentMakesItsLineTheLast) {
    TestEditor t{FileStore::memory};
    fillAt(t, {"a", "b"}, 5);
    EXPECT_EQ(documentLines(t.ed.doc), (std::vector<std::string>{"a", "b", "", "", ""}));
}

}  // namespace
}  // namespace okupad::test
