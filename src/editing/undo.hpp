#pragma once
// Undo and redo of the changes to the text.
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

// CTRL-U: takes back the last change, again and again back through the
// history; the bell when there is none.
ResumePoint undoCommand(Editor& ed);
// CTRL-E: makes the change undone last again, until a new change is made.
ResumePoint redoCommand(Editor& ed);

}  // namespace okupad
