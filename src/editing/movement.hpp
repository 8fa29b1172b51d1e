#pragma once
// Moving the cursor over the text window and the window over the document.
// Every move to another row stores a changed cursor row first.
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

// Key commands.
ResumePoint cursorUpCommand(Editor& ed);
ResumePoint cursorDownCommand(Editor& ed);
ResumePoint cursorLeftCommand(Editor& ed);
ResumePoint cursorRightCommand(Editor& ed);
ResumePoint homeCommand(Editor& ed);
ResumePoint endCommand(Editor& ed);
ResumePoint tabCommand(Editor& ed);
ResumePoint pageUpCommand(Editor& ed);
ResumePoint pageDownCommand(Editor& ed);
ResumePoint topOfFileCommand(Editor& ed);
ResumePoint bottomOfFileCommand(Editor& ed);
ResumePoint unmarkedTopOfFileCommand(Editor& ed);      // CTRL-F3
ResumePoint unmarkedBottomOfFileCommand(Editor& ed);  // CTRL-F4

// Mouse commands.
// A left click on a text row: the cursor to that cell, as far as the arrow keys could take it.
ResumePoint clickCommand(Editor& ed, Row row, Col col);
// A notch of the wheel: the window three lines down (or up), as the arrow
// keys scroll it at the window's edges.
ResumePoint wheelDownCommand(Editor& ed);
ResumePoint wheelUpCommand(Editor& ed);

}  // namespace okupad
