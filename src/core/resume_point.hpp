#pragma once
// What a command asks of the main key loop when it is done.
#include <string>

namespace okupad {

// The main loop's five re-entry points, from the fullest redisplay to simply
// waiting for the next key.
enum class ResumePoint { restartView, redisplayStatus, echoCursorCell, loopTop, awaitKey };

// Thrown to end the program; the outermost caller restores the terminal.
struct ProgramEnd {
    int status = 0;
    std::string report{};  // said on standard error once the terminal is back
};

}  // namespace okupad
