/*
 * Keeps the ruler in step with the line length and tab stops, and moves the text of the cursor's
 * row between the margins. The two settings commands change the layout and rebuild the ruler from
 * it. Justifying and centring take the row as captured from the screen, strip its outer blanks,
 * put new ones in front and write it back, leaving the cursor behind the text. A text too wide for
 * the margins stays where it is.
 */
#include "format/layout.hpp"

#include <string>

#include "model/blanks.hpp"
#include "screen/prompts.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "model/text_form.hpp"

namespace okupad {

namespace {

constexpr int rulerWidth = 79;

// Both margin columns count: margin 11 and length 60 give 50 columns.
int textWidth(const EditorState& s) { return s.layout.lineLength - s.layout.leftMargin + 1; }

// Writes the laid-out row from column 1 with blanks to column 79.
void writeLaidOutRow(Editor& ed, const std::string& text) {
    std::string row = text;
    // The added blanks wipe out what the row showed before behind the shorter text.
    if (row.size() < rulerWidth) row.resize(rulerWidth, ' ');
    writeAt(ed, ed.state.window.cursorRow(), Col(1), row);
}

}  // namespace

// Must run after each change of the margins or stops, as rulerText is a finished copy. The stops
// are put last, so a "T" replaces a "|" in the same column.
void buildRuler(EditorState& s) {
    std::string ruler(rulerWidth, ' ');
    auto put = [&](int col, char c) {
        if (col >= 1 && col <= rulerWidth) ruler[col - 1] = c;
    };
    put(s.layout.leftMargin, '|');
    put(s.layout.lineLength, '|');
    for (int stop : s.layout.tabStops) put(stop, 'T');
    s.layout.rulerText = ruler;
}

void parseTabStops(EditorState& s, std::string_view text) {
    if (text.empty()) return;
    // The old stops go as soon as there is an answer, even if none of its numbers is accepted.
    s.layout.tabStops.clear();
    std::size_t from = 0;
    for (;;) {
        std::size_t semicolon = text.find(';', from);
        // The last number has no semicolon behind it and runs to the end of the text.
        int v = answerNumber(text.substr(from, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - from));
        if (v >= 2 && v <= 78 && s.layout.tabStops.size() < maxTabStops) s.layout.tabStops.push_back(v);
        if (semicolon == std::string_view::npos) break;
        from = semicolon + 1;
    }
    buildRuler(s);
}

ResumePoint lineLengthCommand(Editor& ed) {
    EditorState& s = ed.state;
    for (;;) {
        // An abandoned question counts as an empty answer and keeps the length; a number outside
        // 20..79, other than 0, asks again.
        std::string answer = askLine(ed, "Line length is " + numberItem(s.layout.lineLength) + " reset at length :").value_or("");
        if (answer.empty()) return ResumePoint::redisplayStatus;
        int v = answerNumber(answer);
        if (v == 0) return ResumePoint::redisplayStatus;
        if (v < 20 || v > 79) continue;
        s.layout.lineLength = v;
        buildRuler(s);
        return ResumePoint::redisplayStatus;
    }
}

ResumePoint tabStopsCommand(Editor& ed) {
    parseTabStops(ed.state, askLine(ed, "Tab stops (e.g. 10;20;30):").value_or(""));
    return ResumePoint::redisplayStatus;
}

ResumePoint justifyCommand(Editor& ed) {
    EditorState& s = ed.state;
    // A line longer than the row counts whole, so it is too long to move.
    std::string text = withoutBlanksAround(captureRow(ed));
    ed.typedRow.markTyped();
    int len = static_cast<int>(text.size());
    if (len > textWidth(s) - 1) return ResumePoint::echoCursorCell;
    // The margin cancels out, leaving lineLength - len - 1: with length 60 and 10 characters, 49
    // blanks, the text in columns 50 to 59 and the cursor in 60.
    int pad = textWidth(s) - len + s.layout.leftMargin - 2;
    const std::string laidOut = std::string(pad, ' ') + text;
    writeLaidOutRow(ed, laidOut);
    // Right after the text, which ends one column short of the line length,
    // so that no word wrap follows.
    s.window.setCursorCol(Col(static_cast<int>(laidOut.size()) + 1));
    return ResumePoint::echoCursorCell;
}

ResumePoint centreCommand(Editor& ed) {
    EditorState& s = ed.state;
    std::string text = withoutBlanksAround(captureRow(ed));
    ed.typedRow.markTyped();
    int len = static_cast<int>(text.size());
    if (len > textWidth(s)) return ResumePoint::echoCursorCell;
    // Half the free columns, after those left of the margin: margin 11, length 60 and 10
    // characters give 20 + 10 = 30 blanks, so the text stands in columns 31 to 40 with 20 free on
    // either side.
    int pad = roundHalfEven((textWidth(s) - len) / 2.0 + (s.layout.leftMargin - 1));
    const std::string laidOut = std::string(pad, ' ') + text;
    writeLaidOutRow(ed, laidOut);
    s.window.setCursorCol(Col(static_cast<int>(laidOut.size()) + 1));
    return ResumePoint::echoCursorCell;
}

}  // namespace okupad
