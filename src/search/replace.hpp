#pragma once
// CTRL-R: page-by-page replacement of an OLD text by a NEW text, typed as
// "OLD/NEW", asking at every occurrence until told not to.
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

ResumePoint replaceCommand(Editor& ed);

}  // namespace okupad
