#pragma once
// Removing text by lines and words, and clearing the whole workspace.
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

ResumePoint deleteLinesCommand(Editor& ed);    // F2
ResumePoint deleteLineCommand(Editor& ed);     // CTRL-Y
ResumePoint deleteToEndCommand(Editor& ed);    // CTRL-D
ResumePoint deleteWordCommand(Editor& ed);     // CTRL-W
ResumePoint clearWorkspaceCommand(Editor& ed);  // F8

}  // namespace okupad
