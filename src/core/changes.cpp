/*
 * Cuts the document's edits into undo records: closing a change takes the line change gathered so
 * far, records it if there is one, and at once opens the next at the current cursor place and
 * lesson name.
 */
#include "core/changes.hpp"

#include <optional>
#include <utility>


namespace okupad {

namespace {

TextPlace cursorPlace(const Editor& ed) { return {ed.state.window.cursorLine(), ed.state.window.cursorCol()}; }

void openChange(Editor& ed) {
    ed.history.openedAt = cursorPlace(ed);
    ed.history.nameAtOpen = ed.state.session.document.name();
}

}  // namespace

void startHistory(Editor& ed) {
    // Taken and dropped, so edits made before this point reach no record.
    ed.doc.takeChange();
    openChange(ed);
}

void closeChange(Editor& ed) {
    if (std::optional<LineChange> lines = ed.doc.takeChange())
        ed.history.record({std::move(*lines), ed.history.openedAt, cursorPlace(ed), ed.history.nameAtOpen,
                           ed.state.session.document.name()});
    openChange(ed);
}

void beforeKey(Editor& ed) {
    if (!ed.typedRow.typed()) closeChange(ed);
}

void rowStored(Editor& ed) { closeChange(ed); }

}  // namespace okupad
