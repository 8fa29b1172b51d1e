#pragma once
// What several command folders share: the cursor's row read back into the
// document, the window moved and drawn again, and the changes of whole lines.
#include <string>

#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

// The typed row into the document, with what the screen shows of it: storeRow
// always, commitRow when it was typed, which also ends a block highlight.
void storeRow(Editor& ed);
void commitRow(Editor& ed);
// A typed row within the text into the document, ending the change it
// belongs to; a block highlight stays.
void endTyping(Editor& ed);
// The cursor's row as the typed row captures it: its 79 cells, then the
// characters of its line past column 79.
const std::string& captureRow(Editor& ed);
// The length of the captured row without its trailing blanks.
int capturedLength(const Editor& ed);

// The window drawn again after a command: the cursor column is kept within
// the layout first, as at every showing of the status.
void redrawWindow(Editor& ed);

// True when the cursor line is the last line the document can hold, so no
// command may move the cursor or add a line below it.
bool cursorLineAtCapacity(const Editor& ed);

// The cursor to the window cell (row, col), or as near as the arrow keys
// could take it: within the layout's columns and the document's last
// possible line. A row left is stored as a move stores it.
void moveCursorTowards(Editor& ed, Row row, Col col);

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
