#include "editing/undo.hpp"

#include <algorithm>
#include <optional>

#include "core/changes.hpp"
#include "screen/screen.hpp"
#include "edits/window_edits.hpp"

namespace okupad {

namespace {

constexpr int windowRows = Window::lastRow - Window::firstRow + 1;

// Where the cursor was, when that is on the lines the change touched;
// otherwise the first of them, at the margin.
TextPlace placeToShow(const LineChange& lines, TextPlace cursor, int leftMargin) {
    int touched = std::max({1, static_cast<int>(lines.before.size()), static_cast<int>(lines.after.size())});
    if (cursor.line >= lines.first && cursor.line < lines.first + touched) return cursor;
    return {lines.first, leftMargin};
}

// The cursor to `place`, with the window moved to show it when it does not.
void showPlace(Editor& ed, TextPlace place) {
    Window& window = ed.state.window;
    int line = std::clamp(place.line, 1, Document::maxLines);
    if (line <= window.topLine() || line > window.topLine() + windowRows) window.setTopLine(Line(std::max(0, line - windowRows / 2)));
    window.setCursorRow(Row(line - window.topLine() + 1));
    window.setCursorCol(Col(place.col));
}

ResumePoint step(Editor& ed, bool back) {
    commitRow(ed);
    closeChange(ed);
    std::optional<Change> change = back ? ed.history.undo() : ed.history.redo();
    if (!change) {
        ed.console.bell();
        return ResumePoint::loopTop;
    }
    if (back)
        ed.doc.revert(change->lines);
    else
        ed.doc.reapply(change->lines);
    ed.state.session.document.rename(back ? change->nameBefore : change->nameAfter);
    showPlace(ed, placeToShow(change->lines, back ? change->startedAt : change->endedAt, ed.state.layout.leftMargin));
    redrawWindow(ed);
    startHistory(ed);
    return ResumePoint::redisplayStatus;
}

}  // namespace

ResumePoint undoCommand(Editor& ed) { return step(ed, true); }
ResumePoint redoCommand(Editor& ed) { return step(ed, false); }

}  // namespace okupad
