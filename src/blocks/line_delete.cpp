#include "blocks/line_delete.hpp"

#include <algorithm>
#include <string>

#include "core/prompts.hpp"
#include "core/movement.hpp"
#include "core/screen.hpp"
#include "core/text_form.hpp"
#include "files/session.hpp"

namespace okupad {

namespace {

void blankFromCursor(Editor& ed) {
    const EditorState& s = ed.state;
    ed.console.showCursor(false);
    writeAt(ed, s.cursorRow, s.cursorCol, std::string(std::max(0, 80 - s.cursorCol), ' '));
}

}  // namespace

void deleteLines(Editor& ed, int first, int count) {
    writeAt(ed, 1, 1, "DELETING  ");
    int last = ed.doc.lastLine();
    if (last - first < count) {
        for (int n = first; n <= last; ++n) ed.doc.setLine(n, {});
        if (first - 1 < last) ed.doc.setLastLine(first - 1);
    } else {
        ed.doc.shiftLines(first + count, -count);
    }
    redrawWindow(ed);
}

void deleteToEnd(Editor& ed) {
    EditorState& s = ed.state;
    int first = cursorLine(ed);
    s.markShown = 0;
    blankFromCursor(ed);
    s.lineDirty = 1;
    if (first > ed.doc.lastLine()) return;
    if (s.cursorCol == s.leftMargin) {
        deleteLines(ed, first, 1);
        // The row now pictures the line that moved up (or nothing); storing it
        // again would cut a long line to the row or bring a removed last line back.
        s.lineDirty = 0;
        return;
    }
    std::string text = ed.doc.line(first);
    text.resize(std::min(text.size(), static_cast<std::size_t>(s.cursorCol - 1)));
    ed.doc.setLine(first, std::move(text));
    blankFromCursor(ed);
}

ResumePoint deleteLinesCommand(Editor& ed) {
    EditorState& s = ed.state;
    s.markShown = 0;
    int first = cursorLine(ed);
    commitRow(ed);
    writeAt(ed, 25, 1, "Delete how many lines :" + std::string(57, ' '));
    ed.console.moveTo(25, 25);
    readPromptLine(ed);
    int count = answerNumber(s.promptAnswer);
    if (count > 0) deleteLines(ed, first, count);
    return ResumePoint::redisplayStatus;
}

ResumePoint deleteLineCommand(Editor& ed) {
    ed.state.cursorCol = 1;
    deleteToEnd(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint deleteToEndCommand(Editor& ed) {
    deleteToEnd(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint deleteWordCommand(Editor& ed) {
    EditorState& s = ed.state;
    commitRow(ed);
    ed.console.showCursor(false);
    captureRow(ed);
    const std::string& cells = s.lineBuffer;
    int next = 80;
    for (int c = s.cursorCol + 1; c <= 79; ++c) {
        if (cells[c - 1] == ' ') {
            next = c;
            break;
        }
    }
    std::string text = cells.substr(0, std::min<std::size_t>(cells.size(), s.cursorCol - 1));
    if (next <= 79) text += cells.substr(next - 1);
    // A row below the end of the text holds only blanks and is not stored.
    if (cursorLine(ed) <= ed.doc.lastLine()) ed.doc.setLine(cursorLine(ed), text);
    writeAt(ed, s.cursorRow, 1, text + std::string(79 - std::min<std::size_t>(text.size(), 79), ' '));
    return ResumePoint::loopTop;
}

ResumePoint clearWorkspaceCommand(Editor& ed) {
    EditorState& s = ed.state;
    commitRow(ed);
    s.keyText = "Clear workspace";
    confirmYesNo(ed);
    if (s.confirmAnswer == 0) {
        redrawWindow(ed);
        return ResumePoint::redisplayStatus;
    }
    ed.doc.clear();
    s.topLine = 0;
    s.markPending = 0;
    s.markShown = 0;
    s.documentName.clear();
    createWorkFile(ed);
    return ResumePoint::restartView;
}

}  // namespace okupad
