#pragma once
// Moving the cursor over the text window and the window over the document.
// Every move to another row stores a changed cursor row first.
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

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
