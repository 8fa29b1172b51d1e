#pragma once
// The window over the document: where the cursor is, moving the window, and
// the changes of whole lines that several commands share.
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

// The document line under the cursor.
int cursorLine(const Editor& ed);
// True when the cursor line is the last line the document can hold, so no
// command may move the cursor or add a line below it.
bool cursorLineAtCapacity(const Editor& ed);

// Moves the window down by `lines` lines and redraws it.
void scrollDown(Editor& ed, int lines);
// Moves the window up by `lines` lines and redraws it; the caller returns
// the result at once (it always continues at redisplayStatus).
ResumePoint scrollUp(Editor& ed, int lines);

// Removes lines first..first + count - 1 (fewer where the document ends),
// closes the gap and redraws the window. first >= 1, count >= 1.
void deleteLines(Editor& ed, int first, int count);
// Blanks the cursor's row from the cursor on; at the left margin of a line of
// the document the whole line goes, elsewhere the line is cut at the cursor.
void deleteToEnd(Editor& ed);

// True when the document may have `lines` lines; otherwise the bell sounds
// and the caller refuses its command.
bool roomForLines(Editor& ed, int lines);

}  // namespace okupad
