#pragma once
// Removing text by lines and words, and clearing the whole workspace.
#include "core/editor_state.hpp"
#include "core/main_loop.hpp"

namespace okupad {

// Removes lines first..first + count - 1 (fewer where the document ends),
// closes the gap and redraws the window. first >= 1, count >= 1.
void deleteLines(Editor& ed, int first, int count);
// Blanks the cursor's row from the cursor on; at the left margin of a line of
// the document the whole line goes, elsewhere the line is cut at the cursor.
void deleteToEnd(Editor& ed);

ResumePoint deleteLinesCommand(Editor& ed);    // F2
ResumePoint deleteLineCommand(Editor& ed);     // CTRL-Y
ResumePoint deleteToEndCommand(Editor& ed);    // CTRL-D
ResumePoint deleteWordCommand(Editor& ed);     // CTRL-W
ResumePoint clearWorkspaceCommand(Editor& ed);  // F8

}  // namespace okupad
