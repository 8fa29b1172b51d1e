#pragma once
// F1: the lesson package's help viewer where it is installed, else the
// editor's own pages of keys and commands.
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

ResumePoint helpCommand(Editor& ed);

// The editor's own help: the keys of the key map with their commands, in
// pages of the text window; PgUp and PgDn turn them, Esc or Enter gives the
// screen back exactly as it was.
ResumePoint builtInHelp(Editor& ed);

}  // namespace okupad
