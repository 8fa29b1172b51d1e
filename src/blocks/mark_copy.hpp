#pragma once
// Marking a rectangular block with two presses of F9, and copying it into the
// text as new lines (F10) or over the text at the cursor (CTRL-C).
#include <string>

#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

constexpr int maxCopyLines = 100;

ResumePoint markCommand(Editor& ed);
ResumePoint insertCopyCommand(Editor& ed);
ResumePoint overwriteCopyCommand(Editor& ed);


}  // namespace okupad
