#include "blocks/line_delete.hpp"

#include <algorithm>
#include <string>

#include "screen/prompts.hpp"
#include "screen/window.hpp"
#include "screen/screen.hpp"
#include "model/text_form.hpp"
#include "screen/work_files.hpp"

namespace okupad {

ResumePoint deleteLinesCommand(Editor& ed) {
    EditorState& s = ed.state;
    s.block.shown = false;
    int first = cursorLine(ed);
    commitRow(ed);
    // The answer starts one blank after the colon.
    int count = answerNumber(askLine(ed, "Delete how many lines : ").value_or(""));
    if (count > 0) deleteLines(ed, first, count);
    return ResumePoint::redisplayStatus;
}

ResumePoint deleteLineCommand(Editor& ed) {
    ed.state.window.cursorCol = 1;
    deleteToEnd(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint deleteToEndCommand(Editor& ed) {
    deleteToEnd(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint deleteWordCommand(Editor& ed) {
    EditorState& s = ed.state;
    ed.console.showCursor(false);
    const std::string& cells = ed.typedRow.capture(ed.console, s.window.cursorRow);
    // The first blank right of the cursor within the 79 columns, else 80.
    const std::size_t blank = cells.find(' ', static_cast<std::size_t>(s.window.cursorCol));
    const int next = blank == std::string::npos ? 80 : static_cast<int>(blank) + 1;
    std::string text = cells.substr(0, std::min<std::size_t>(cells.size(), s.window.cursorCol - 1));
    if (next <= 79) text += cells.substr(next - 1);
    // A row below the end of the text holds only blanks and is not stored.
    if (cursorLine(ed) <= ed.doc.lastLine()) ed.doc.setLine(cursorLine(ed), text);
    writeAt(ed, s.window.cursorRow, 1, text + std::string(79 - std::min<std::size_t>(text.size(), 79), ' '));
    return ResumePoint::loopTop;
}

ResumePoint clearWorkspaceCommand(Editor& ed) {
    EditorState& s = ed.state;
    if (!askYesNo(ed, "Clear workspace")) {
        redrawWindow(ed);
        return ResumePoint::redisplayStatus;
    }
    ed.doc.clear();
    s.window.topLine = 0;
    s.block.pending = false;
    s.block.shown = false;
    s.session.documentName.clear();
    createWorkFile(ed);
    return ResumePoint::restartView;
}

}  // namespace okupad
