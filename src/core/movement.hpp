#pragma once
// Moving the cursor over the text window and the window over the document.
// Every move to another row stores a changed cursor row first.
#include "core/editor_state.hpp"
#include "core/main_loop.hpp"

namespace okupad {

// The document line under the cursor.
int cursorLine(const Editor& ed);
// True when the cursor line is the last line the document can hold, so no
// command may move the cursor or add a line below it.
bool cursorLineAtCapacity(const Editor& ed);

// Moves the window down by scrollStep lines and redraws it.
void scrollDown(Editor& ed);
// Moves the window up by scrollStep lines and redraws it; the caller returns
// the result at once (it always continues at redisplayStatus).
ResumePoint scrollUp(Editor& ed);

// Key commands.
ResumePoint cursorUp(Editor& ed);
ResumePoint cursorDown(Editor& ed);
ResumePoint cursorLeft(Editor& ed);
ResumePoint cursorRight(Editor& ed);
ResumePoint home(Editor& ed);
ResumePoint end(Editor& ed);
ResumePoint tab(Editor& ed);
ResumePoint pageUp(Editor& ed);
ResumePoint pageDown(Editor& ed);
ResumePoint topOfFile(Editor& ed);
ResumePoint bottomOfFile(Editor& ed);
ResumePoint unmarkedTopOfFile(Editor& ed);      // CTRL-F3
ResumePoint bottomOfFileMidWindow(Editor& ed);  // CTRL-F4

}  // namespace okupad
