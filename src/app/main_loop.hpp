#pragma once
// The main key loop: show the position, wait for a key, act on it, and go on
// at one of six re-entry points.
#include "screen/editor.hpp"
#include "screen/resume_point.hpp"

namespace okupad {

using CommandHandler = ResumePoint (*)(Editor&);

// Runs until the program ends (ProgramEnd) or the keyboard gives up (its exception).
[[noreturn]] void mainLoop(Editor& ed, ResumePoint entry);
// Runs one re-entry point and returns the next.
ResumePoint runResumePoint(Editor& ed, ResumePoint at);
ResumePoint dispatchKey(Editor& ed);

}  // namespace okupad
