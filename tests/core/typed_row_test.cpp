/*
 * Checks how a TypedRow reads a screen row and stores it as a document line. Typing is flagged
 * with markTyped; commit stores a flagged row and clears the flag, while store writes without
 * needing it.
 */
#include "core/typed_row.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/editor_error.hpp"

namespace okupad {
namespace {

// Puts "typed" on screen row 5 over a two-line document. The row and the line number are passed
// separately, so the tests can pair row 5 with different lines.
struct RowFixture {
    RowFixture() {
        console.clear();
        console.moveTo(5, 1);
        console.write("typed  ");
        console.moveTo(5, 80);
        console.write("\x1b");  // the end-of-text marker is no part of the row
        doc.setLine(1, "one");
        doc.setLine(2, "two");
        doc.setLastLine(2);
    }
    Console console;
    Document doc;
    TypedRow row;
};

TEST(TypedRow, CaptureReadsTheTextCellsOfTheRow) {
    RowFixture f;
    EXPECT_EQ(f.row.capture(f.console, 5, f.doc, 2), "typed" + std::string(74, ' '));
    EXPECT_EQ(f.row.text().size(), 79u);
}

// The screen shows 79 text cells, so whatever the stored line has from column 80 on must be taken
// from the document, or committing would cut it off.
TEST(TypedRow, ALineLongerThanTheRowKeepsItsEndAfterTheCells) {
    RowFixture f;
    f.doc.setLine(2, std::string(79, 'a') + "tail");
    EXPECT_EQ(f.row.capture(f.console, 5, f.doc, 2), "typed" + std::string(74, ' ') + "tail");
    f.row.markTyped();
    f.row.commit(f.console, 5, f.doc, 2);
    EXPECT_EQ(f.doc.line(2), "typed" + std::string(74, ' ') + "tail");
}

TEST(TypedRow, OnlyATypedRowIsCommittedAndThenItIsClean) {
    RowFixture f;
    EXPECT_EQ(f.row.commit(f.console, 5, f.doc, 2), TypedRow::Stored::notTyped);
    EXPECT_EQ(f.doc.line(2), "two");
    f.row.markTyped();
    EXPECT_EQ(f.row.commit(f.console, 5, f.doc, 2), TypedRow::Stored::line);
    EXPECT_EQ(f.doc.line(2), "typed") << "stored without its trailing blanks";
    EXPECT_FALSE(f.row.typed());
    EXPECT_EQ(f.row.commit(f.console, 5, f.doc, 2), TypedRow::Stored::notTyped);
}

TEST(TypedRow, StoringWhereTheDocumentEnds) {
    struct Case {
        int line;
        TypedRow::Stored stored;
        int lastLine;
    };
    for (Case c : {Case{1, TypedRow::Stored::line, 2}, Case{4, TypedRow::Stored::lineAtNewEnd, 4},
                   Case{0, TypedRow::Stored::aboveTheText, 2}}) {
        RowFixture f;
        EXPECT_EQ(f.row.store(f.console, 5, f.doc, c.line), c.stored) << c.line;
        EXPECT_EQ(f.doc.lastLine(), c.lastLine) << c.line;
        if (c.line >= 1) {
            EXPECT_EQ(f.doc.line(c.line), "typed") << c.line;
        }
    }
}

TEST(TypedRow, ARowPastTheDocumentsCapacityFailsWithItsReference) {
    RowFixture f;
    f.row.markTyped();
    try {
        f.row.commit(f.console, 5, f.doc, Document::maxLines + 1);
        FAIL() << "no failure";
    } catch (const EditorError& e) {
        EXPECT_EQ(e.code(), err::badArgument);
        EXPECT_EQ(e.reference(), 1202);
    }
    // The flag is cleared even though storing failed, so a later commit does not try the same row
    // again.
    EXPECT_FALSE(f.row.typed());
}

}  // namespace
}  // namespace okupad
