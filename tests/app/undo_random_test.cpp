/*
 * Drives the editor with random keys over a nearly full document. For each of three fixed seeds it
 * loads the same text and picks 300 entries from one key table, checking window and document after
 * each. CTRL-U is then repeated until the bell rings, and the text must equal what was loaded.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/document.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "support/harness.hpp"
#include "support/text_setup.hpp"

namespace okupad::test {
namespace {

// Four lines short of the table's end, with paragraphs to fill and lines
// long enough to wrap.
std::vector<std::string> nearlyFullLesson() {
    std::vector<std::string> lines;
    for (int n = 1; n <= Document::maxLines - 4; ++n) {
        std::string line = n % 9 == 0 ? "" : "Line " + std::to_string(n) + " of a paragraph with words";
        if (n % 5 == 0) line += " and more words that carry it up to the right edge of it";
        lines.push_back(line.substr(0, 79));
    }
    return lines;
}

// A failing ASSERT leaves this helper but not the test, so the random run must look at
// HasFatalFailure after calling it.
void expectSound(const TestEditor& t, const std::string& key) {
    const Window& w = t.ed.state.window;
    ASSERT_LE(t.ed.doc.lastLine(), Document::maxLines) << "after " << key;
    ASSERT_GE(w.cursorRow(), 2) << "after " << key;
    ASSERT_LE(w.cursorRow(), 23) << "after " << key;
    ASSERT_GE(w.topLine(), 0) << "after " << key;
    ASSERT_LE(w.cursorLine(), Document::maxLines) << "after " << key;
    ASSERT_GE(w.cursorCol(), 1) << "after " << key;
    ASSERT_LE(w.cursorCol(), 80) << "after " << key;
    for (int n = t.ed.doc.lastLine() + 1; n <= t.ed.doc.usedSlots(); ++n)
        ASSERT_EQ(t.ed.doc.line(n), "") << "a line past the end after " << key;
}

// Editing keys and CTRL-U / CTRL-E at random over a nearly full document:
// the invariants hold after every key, CTRL-U then CTRL-E gives back the
// text as it was, and undoing everything gives the original.
TEST(UndoRandomRun, KeepsTheInvariantsAndUndoesBackToTheOriginal) {
    // An entry listed twice is picked twice as often. "undo-redo" is no key but a step that the
    // loop carries out itself.
    const std::vector<std::string> keys = {
        "a", "w", " ", " ", "<BS>", "<Del>", "<Enter>", "<^Y>", "<^W>", "<^D>", "<^A>", "<^Z>", "<^J>",
        "<F6>", "<^F>", "<Up>", "<Down>", "<Down>", "<Left>", "<Right>", "<PgDn>", "<PgUp>", "<Home>",
        "<End>", "<Tab>", "<Ins>", "<F2>2<Enter>", "<F9>", "<F10>", "<^C>", "<F4>", "<F3>",
        "<^U>", "<^U>", "<^E>", "undo-redo", "undo-redo",
    };
    const std::vector<std::string> original = nearlyFullLesson();
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TestEditor t;
        t.ed.state.layout.tabStops = {30, 60};
        t.start();
        loadLines(t, original);
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
        for (int step = 0; step < 300; ++step) {
            std::string key = keys[pick(random)];
            if (key == "undo-redo") {
                // Stores the typed row first; otherwise the text noted here would lack characters
                // that CTRL-U and CTRL-E do cover.
                commitRow(t.ed);
                const std::vector<std::string> text = documentLines(t.ed.doc);
                int bells = t.console.bellCount();
                t.send("<^U>");
                // A bell means there was nothing to undo, so there is nothing for CTRL-E to give
                // back.
                if (t.console.bellCount() == bells) {
                    t.send("<^E>");
                    ASSERT_EQ(documentLines(t.ed.doc), text) << "step " << step;
                }
            } else {
                t.send(key);
            }
            expectSound(t, key);
            if (HasFatalFailure()) return;
        }
        int bells = t.console.bellCount();
        // The bell ends the loop; the bound of 1100 stops a run in which it never rings.
        for (int undo = 0; undo < 1100 && t.console.bellCount() == bells; ++undo) {
            t.send("<^U>");
            expectSound(t, "<^U>");
        }
        EXPECT_EQ(documentLines(t.ed.doc), original);
    }
}

}  // namespace
}  // namespace okupad::test
