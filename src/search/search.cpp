/*
 * Finds the next line holding a text and shows it, until no line is left or the user stops.
 * searchCommand takes the text from the prompt or from lastSearch, findFrom looks for it line by
 * line, and showMatch moves the window and marks it. The text stays in the editor state, so a
 * later search can repeat it with an empty answer.
 */
#include "search/search.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "screen/prompts.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "model/text_form.hpp"

namespace okupad {

namespace {

struct Match {
    int line = 0;
    int col = 0;
};

// The first line from `from` on that holds `text`; an empty text matches
// every line that is not empty, at column 1.
Match findFrom(const Document& doc, const std::string& text, int from) {
    for (int f = from; f <= doc.lastLine(); ++f) {
        const std::string& line = doc.line(f);
        if (line.empty()) continue;
        std::size_t at = line.find(text);
        if (at != std::string::npos) return {f, static_cast<int>(at) + 1};
    }
    return {};
}

// The cursor goes `typedLength` columns past the match: the length of the
// text typed at the prompt, not of the search string itself.
void showMatch(Editor& ed, Match m, std::size_t typedLength) {
    EditorState& s = ed.state;
    s.window.setTopLine(Line(m.line / 11 * 11));
    if (s.window.topLine() >= m.line) s.window.setTopLine(Line(m.line - 1));
    useTextColours(ed);
    ed.console.clear();
    for (int row = Window::firstRow, line = s.window.topLine() + 1; row <= Window::lastRow && line <= ed.doc.lastLine();
         ++row, ++line)
        drawDocumentRow(ed, Row(row), Line(line));
    s.window.setCursorRow(Row(m.line - s.window.topLine() + 1));
    s.window.setCursorCol(Col(m.col));
    useMarkColours(ed);
    writeRowText(ed, s.window.cursorRow(), Col(m.col), s.lastSearch);
    writeAt(ed, Row(1), Col(15), "Line " + numberItem(m.line));
    useTextColours(ed);
    s.window.setCursorCol(Col(m.col + static_cast<int>(typedLength)));
}

}  // namespace

ResumePoint searchCommand(Editor& ed) {
    EditorState& s = ed.state;
    std::string prompt = "Enter search string ";
    if (!s.lastSearch.empty()) prompt += "(" + s.lastSearch + ")";
    std::optional<std::string> typed = askLine(ed, prompt + ":");
    if (!typed) return ResumePoint::redisplayStatus;
    if (!typed->empty()) s.lastSearch = *typed;

    // The column is not looked at, so a match left of the cursor counts too.
    int from = std::max<int>(1, s.window.cursorLine());
    for (;;) {
        Match m = findFrom(ed.doc, s.lastSearch, from);
        if (m.line == 0) {
            s.window.setTopLine(Line(std::max(1, ed.doc.lastLine() - 22)));
            ed.console.showCursor(false);
            writeAt(ed, Row(25), Col(1), std::string(30, ' ') + "NO MATCH" + std::string(40, ' '));
            ed.sound.play("p2p2");
            redrawWindow(ed);
            return ResumePoint::redisplayStatus;
        }
        showMatch(ed, m, typed->size());
        if (!askYesNo(ed, "Continue")) return ResumePoint::redisplayStatus;
        // One stop a line: further matches in it are passed over.
        from = m.line + 1;
    }
}

}  // namespace okupad
