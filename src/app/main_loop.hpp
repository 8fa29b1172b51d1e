#pragma once
// The main key loop: show the position, wait for a key, act on it, and go on
// at one of six re-entry points.
#include "platform/pc_key.hpp"
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

// Runs until the program ends (ProgramEnd) or the keyboard gives up (its exception).
[[noreturn]] void mainLoop(Editor& ed, ResumePoint entry);
// Runs one re-entry point and returns the next.
ResumePoint runResumePoint(Editor& ed, ResumePoint at);
// Runs the command of `key` from the key map; a key without one is ignored.
ResumePoint dispatchKey(Editor& ed, PcKey key);

}  // namespace okupad
