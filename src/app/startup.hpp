#pragma once
// Start-up: the configuration file and the sequence that enters the main loop.
#include <string>

#include "core/editor.hpp"
#include "app/main_loop.hpp"

namespace okupad {

// Reads "OKUPAD2.INI" and returns its tab-stop line ("" when there is none);
// never fails (a missing or short file gives the defaults).
std::string readConfiguration(Editor& ed);
// Runs the start-up sequence and returns the point where the main loop begins.
ResumePoint startUp(Editor& ed);

}  // namespace okupad

namespace okupad {
// Starts up with the error recovery armed and runs the main loop.
[[noreturn]] void runEditor(Editor& ed);
}  // namespace okupad
