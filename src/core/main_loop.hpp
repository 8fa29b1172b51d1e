#pragma once
// The main key loop: show the position, wait for a key, act on it, and go on
// at one of six re-entry points.
#include "core/editor_state.hpp"

namespace okupad {

enum class ResumePoint { restartView, redisplayStatus, syncColumn, echoCursorCell, loopTop, awaitKey };

// Thrown to end the program; the outermost caller restores the terminal.
struct ProgramEnd {
    int status = 0;
};

using CommandHandler = ResumePoint (*)(Editor&);

// Runs until the program ends (ProgramEnd) or the keyboard gives up (its exception).
[[noreturn]] void mainLoop(Editor& ed, ResumePoint entry);
// Runs one re-entry point and returns the next.
ResumePoint runResumePoint(Editor& ed, ResumePoint at);
ResumePoint dispatchKey(Editor& ed);

}  // namespace okupad
