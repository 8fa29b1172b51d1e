#pragma once
// F7 save with the ".BAK" backup, and the Esc exit dialog.
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

// Asks for the name, writes lines 1..lastLine and returns to editing, or
// ends the program when the author chose to quit after the save.
ResumePoint saveCommand(Editor& ed);

enum class ExitChoice { keepEditing, save };
// The Esc dialog: saving is left to the caller; leaving without saving ends
// the program here.
ExitChoice confirmExit(Editor& ed);

}  // namespace okupad
