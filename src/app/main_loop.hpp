#pragma once
// The main key loop: show the position, wait for a key, act on it, and go on
// at one of five re-entry points.
#include "core/editor.hpp"
#include "core/resume_point.hpp"
#include "platform/pc_key.hpp"

namespace okupad {

// Where the loop goes on, and whether the key it acts on typed a blank: a
// word wrap the key starts carries the blank along.
struct LoopPosition {
    ResumePoint at = ResumePoint::awaitKey;
    bool blankTyped = false;
};

// Runs until the program ends (ProgramEnd) or the keyboard gives up (its exception).
[[noreturn]] void mainLoop(Editor& ed, ResumePoint entry);
// Runs one re-entry point and returns the next.
LoopPosition runResumePoint(Editor& ed, LoopPosition position);
// Runs the command of `key` from the key map; a key without one is ignored.
ResumePoint dispatchKey(Editor& ed, PcKey key);
// The status and menu rows shown again: the cursor column kept within the
// layout first, and a waiting notice over row 25 after them.
void showStatus(Editor& ed);

}  // namespace okupad
