#include "blocks/line_delete.hpp"

#include <algorithm>
#include <string>

#include "screen/prompts.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "model/text_form.hpp"
#include "core/work_files.hpp"

namespace okupad {

ResumePoint deleteLinesCommand(Editor& ed) {
    EditorState& s = ed.state;
    s.block.hide();
    int first = ed.state.window.cursorLine();
    commitRow(ed);
    // The answer starts one blank after the colon.
    int count = answerNumber(askLine(ed, "Delete how many lines : ").value_or(""));
    if (count > 0) deleteLines(ed, first, count);
    return ResumePoint::redisplayStatus;
}

ResumePoint deleteLineCommand(Editor& ed) {
    ed.state.window.setCursorCol(Col(1));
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
    // The row's cells and, for a line longer than the row, the rest of it:
    // a word that reaches past column 79 goes whole, and what follows it stays.
    const std::string& cells = captureRow(ed);
    // The first blank right of the cursor, else the end of the line.
    const std::size_t blank = cells.find(' ', static_cast<std::size_t>(s.window.cursorCol()));
    std::string text = cells.substr(0, std::min<std::size_t>(cells.size(), s.window.cursorCol() - 1));
    if (blank != std::string::npos) text += cells.substr(blank);
    // A row below the end of the text holds only blanks and is not stored.
    if (ed.state.window.cursorLine() <= ed.doc.lastLine()) ed.doc.setLine(ed.state.window.cursorLine(), text);
    writeRowText(ed, s.window.cursorRow(), Col(1), text + std::string(TypedRow::cells, ' '));
    return ResumePoint::loopTop;
}

ResumePoint clearWorkspaceCommand(Editor& ed) {
    EditorState& s = ed.state;
    if (!askYesNo(ed, "Clear workspace")) {
        redrawWindow(ed);
        return ResumePoint::redisplayStatus;
    }
    ed.doc.clear();
    s.window.setTopLine(Line(0));
    s.block.dropMark();
    s.session.document.rename({});
    createWorkFile(ed);
    return ResumePoint::restartView;
}

}  // namespace okupad
