#pragma once
// F7 save with the ".BAK" backup, and the Esc exit dialog.
#include "screen/editor.hpp"
#include "screen/resume_point.hpp"

namespace okupad {

// Asks for the name, writes lines 1..lastLine and returns to editing, or
// ends the program when the author chose to quit after the save.
ResumePoint saveDocument(Editor& ed);
// Leaves resultFlag 1 when the author chose to save, 0 to go on editing;
// ends the program when the author leaves without saving.
ResumePoint confirmExit(Editor& ed);

}  // namespace okupad
