#pragma once
// CTRL-S: case-sensitive search from the cursor line towards the end of the
// document, showing each match and asking whether to go on.
#include "core/editor_state.hpp"
#include "core/main_loop.hpp"

namespace okupad {

ResumePoint searchCommand(Editor& ed);

}  // namespace okupad
