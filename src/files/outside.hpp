#pragma once
// F1 and CTRL-F1: outside programs that borrow the screen and give it back.
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

// Runs the help viewer on the lesson package's help file.
ResumePoint showHelp(Editor& ed);
// Runs an interactive command shell until the user leaves it.
ResumePoint shellCommand(Editor& ed);

}  // namespace okupad
