/*
 * Binds the editor to its console and platform services by reference, so they must outlive it; the
 * command line is moved in.
 */
#include "screen/editor.hpp"

#include <utility>

namespace okupad {

Editor::Editor(Console& console, Keyboard& keyboard, Files& files, Processes& processes,
               Sound& sound, std::string commandLine)
    : console(console), keyboard(keyboard), files(files), processes(processes), sound(sound),
      commandLine(std::move(commandLine)) {}

}  // namespace okupad
