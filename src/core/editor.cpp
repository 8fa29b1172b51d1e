/*
 * Builds the editor context, whose console, keyboard, files, processes and sound are held by
 * reference and must outlive it, and switches the console between the state's two colour pairs.
 */
#include "core/editor.hpp"

#include <utility>

namespace okupad {

Editor::Editor(Console& console, Keyboard& keyboard, Files& files, Processes& processes,
               Sound& sound, std::string commandLine)
    : console(console), keyboard(keyboard), files(files), processes(processes), sound(sound),
      commandLine(std::move(commandLine)) {}

void useTextColours(Editor& ed) { ed.console.setColours(ed.state.colours.textFg, ed.state.colours.textBg); }
void useMarkColours(Editor& ed) { ed.console.setColours(ed.state.colours.markFg, ed.state.colours.markBg); }

}  // namespace okupad
