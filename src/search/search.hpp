#pragma once
// CTRL-S: case-sensitive search from the cursor line towards the end of the
// document, showing each match and asking whether to go on.
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

ResumePoint searchCommand(Editor& ed);

}  // namespace okupad
