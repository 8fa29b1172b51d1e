/*
 * Checks the change records of a Document, on which going back and forth through edits rests.
 * Edits gather in the document until takeChange hands them out as one record, and revert and
 * reapply then put the lines, last line, text memory and revision back. Records have to be
 * reverted newest first and reapplied oldest first. The last test does this with a long random
 * sequence and compares the full contents at each step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/document.hpp"

namespace okupad::test {
namespace {

Document documentOf(int lines) {
    Document doc;
    for (int n = 1; n <= lines; ++n) doc.setLine(n, "line " + std::to_string(n));
    doc.setLastLine(lines);
    doc.takeChange();  // the text to start from
    return doc;
}

// Every slot of the table and lastLine, so that a text beyond lastLine counts too.
struct Contents {
    std::vector<std::string> slots;
    int lastLine = 0;
    bool operator==(const Contents&) const = default;
};

Contents contentsOf(const Document& doc) {
    Contents c{{}, doc.lastLine()};
    for (int n = 1; n <= Document::maxLines; ++n) c.slots.push_back(doc.line(n));
    return c;
}

// A change is expected as a block: from line first on, so many old lines give way to so many new
// ones.
struct ChangeCase {
    const char* name;
    int lines;
    std::function<void(Document&)> change;
    int first;
    std::size_t before;  // lines the change record keeps from before
    std::size_t after;   // and from after
};

// The record keeps only the lines the change touched, whatever the size of
// the document, and puts the text back exactly both ways.
TEST(DocumentChanges, RecordOnlyTheTouchedLinesAndGoBothWays) {
    const std::vector<ChangeCase> cases = {
        {"one line of a full document", 1500, [](Document& d) { d.setLine(700, "new"); }, 700, 1, 1},
        {"a line opened near the top", 1499, [](Document& d) { d.shiftLines(2, 1); }, 2, 0, 1},
        {"a line opened and written", 1499,
         [](Document& d) {
             d.shiftLines(3, 1);
             d.setLine(2, "li");
             d.setLine(3, "ne 2");
         },
         2, 1, 2},
        {"lines closed up", 1500, [](Document& d) { d.shiftLines(11, -5); }, 6, 5, 0},
        {"a row stored below the end", 3,
         [](Document& d) {
             d.setLine(6, "x");
             d.setLastLine(6);
         },
         4, 0, 3},
        {"the last lines emptied", 10,
         [](Document& d) {
             d.setLine(9, {});
             d.setLine(10, {});
             d.setLastLine(8);
         },
         9, 2, 0},
        {"the workspace cleared", 10, [](Document& d) { d.clear(); }, 1, 10, 0},
        {"a text left beyond the last line", 4, [](Document& d) { d.setLine(8, "ghost"); }, 5, 0, 4},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = documentOf(c.lines);
        ASSERT_FALSE(doc.takeChange().has_value());
        const Contents before = contentsOf(doc);
        const auto revisionBefore = doc.revision();
        c.change(doc);
        const Contents after = contentsOf(doc);
        const auto revisionAfter = doc.revision();

        auto change = doc.takeChange();
        ASSERT_TRUE(change.has_value());
        EXPECT_EQ(change->first, c.first);
        EXPECT_EQ(change->before.size(), c.before);
        EXPECT_EQ(change->after.size(), c.after);
        EXPECT_FALSE(doc.takeChange().has_value()) << "a change is taken once";

        doc.revert(*change);
        EXPECT_EQ(contentsOf(doc), before);
        EXPECT_EQ(doc.revision(), revisionBefore);
        EXPECT_FALSE(doc.takeChange().has_value()) << "going back is no new change";
        doc.reapply(*change);
        EXPECT_EQ(contentsOf(doc), after);
        EXPECT_EQ(doc.revision(), revisionAfter);
        EXPECT_FALSE(doc.takeChange().has_value());
        // Reverting a second time shows that a record is not used up.
        doc.revert(*change);
        EXPECT_EQ(contentsOf(doc), before);
    }
}

TEST(DocumentChanges, NothingIsAChangeUnlessTheTextDiffers) {
    Document doc = documentOf(5);
    EXPECT_FALSE(doc.takeChange().has_value());
    doc.setLine(3, "line 3");
    EXPECT_FALSE(doc.takeChange().has_value());

    const auto revision = doc.revision();
    // The text and the last line are both changed and restored before the record is taken, so the
    // net difference is nothing.
    doc.setLine(3, "other");
    doc.setLastLine(6);
    doc.setLastLine(5);
    doc.setLine(3, "line 3");
    EXPECT_FALSE(doc.takeChange().has_value());
    EXPECT_EQ(doc.revision(), revision) << "the text as it was counts as the same revision";
}

TEST(DocumentChanges, EveryNewTextGetsARevisionNeverSeenBefore) {
    Document doc = documentOf(2);
    std::set<std::uint64_t> seen = {doc.revision()};
    doc.setLine(1, "a");
    auto first = doc.takeChange();
    ASSERT_TRUE(first);
    seen.insert(doc.revision());
    doc.revert(*first);
    // The document is back at its first revision here. If numbering simply went on from there, "b"
    // would get the number "a" had.
    doc.setLine(2, "b");  // a new change after going back
    EXPECT_FALSE(seen.count(doc.revision())) << "a saved revision must never come back with another text";
    seen.insert(doc.revision());
    auto second = doc.takeChange();
    ASSERT_TRUE(second);
    doc.revert(*second);
    doc.shiftLines(1, 1);
    EXPECT_FALSE(seen.count(doc.revision()));
}

TEST(DocumentChanges, AChangeOfTheTextMemoryIsPutBackWithTheLines) {
    Document doc = documentOf(3);
    const auto free = doc.freeMemory();
    doc.setLine(2, std::string(70, 'x'));
    auto change = doc.takeChange();
    ASSERT_TRUE(change);
    doc.revert(*change);
    EXPECT_EQ(doc.freeMemory(), free);
    doc.reapply(*change);
    EXPECT_EQ(doc.freeMemory(), free - 70 + std::string("line 2").size());
}

// Random writes, moves and clears with changes taken between them: going
// back through every change passes each earlier text exactly, and going
// forward again passes each later one.
TEST(DocumentChanges, GoBackAndForthThroughRandomChanges) {
    // The fixed seed makes a failing step repeatable.
    std::mt19937 random(17);
    // Gives a number from 0 to n - 1.
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    Document doc = documentOf(40);
    std::vector<Contents> texts = {contentsOf(doc)};
    std::vector<LineChange> changes;
    for (int step = 0; step < 400; ++step) {
        int last = doc.lastLine();
        switch (below(6)) {
        case 0:
        // Writes reach up to three lines past the end, and one in four empties the line.
        case 1: doc.setLine(1 + below(last + 3), below(4) == 0 ? "" : "text " + std::to_string(step)); break;
        case 2: doc.setLastLine(std::max(0, last - 2 + below(5))); break;
        case 3: doc.shiftLines(1 + below(last + 1), 1 + below(3)); break;
        case 4: doc.shiftLines(3 + below(last + 1), -1 - below(2)); break;
        default:
            if (below(20) == 0) doc.clear();
        }
        // Two steps in three take no record, so one record may cover several edits.
        if (below(3) != 0) continue;
        if (auto change = doc.takeChange()) {
            changes.push_back(*change);
            texts.push_back(contentsOf(doc));
        } else {
            // Without a record the edits since the last one must have cancelled out.
            ASSERT_EQ(contentsOf(doc), texts.back()) << "step " << step;
        }
    }
    // Edits left over from the last steps need a record too, or the first revert would start from
    // a text that does not match it.
    if (auto change = doc.takeChange()) {
        changes.push_back(*change);
        texts.push_back(contentsOf(doc));
    }
    // Guards against a sequence that makes too few changes to prove much.
    ASSERT_GT(changes.size(), 50u);
    // There is one text more than there are changes: texts[i] is from before changes[i] and
    // texts[i + 1] from after it.
    for (std::size_t i = changes.size(); i-- > 0;) {
        doc.revert(changes[i]);
        ASSERT_EQ(contentsOf(doc), texts[i]) << "back to text " << i;
    }
    for (std::size_t i = 0; i < changes.size(); ++i) {
        doc.reapply(changes[i]);
        ASSERT_EQ(contentsOf(doc), texts[i + 1]) << "forward to text " << i + 1;
    }
}

}  // namespace
}  // namespace okupad::test
