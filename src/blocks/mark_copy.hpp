#pragma once
// Marking a rectangular block with two presses of F9, and copying it into the
// text as new lines (F10) or over the text at the cursor (CTRL-C).
#include <string>

#include "core/editor.hpp"
#include "core/resume_point.hpp"
#include "model/coordinates.hpp"

namespace okupad {

constexpr int maxCopyLines = 100;

ResumePoint markCommand(Editor& ed);
// A drag with the left button: the rectangle between the two cells marked,
// as F9 at both corners marks it (a corner set before is forgotten).
ResumePoint dragMarkCommand(Editor& ed, Row fromRow, Col fromCol, Row toRow, Col toCol);
ResumePoint insertCopyCommand(Editor& ed);
ResumePoint overwriteCopyCommand(Editor& ed);


}  // namespace okupad
