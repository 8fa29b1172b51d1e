#pragma once
// The session's start: the hand-off restore after a lesson run, the start
// file, the display probe with the logo, and the work file.
#include "core/editor.hpp"

namespace okupad {

// Sets the work-file names, restores from "OKUPASS.ACE" when a lesson run
// left it (else probes the display and shows the logo), and names the start
// file. A failure is shown on the error screen and the session goes on.
void startSession(Editor& ed);
// The work directory, and the work files' names in it.
void useWorkDirectory(Editor& ed, const std::string& directory);
// Once the start file is loaded: a window position restored from a damaged
// state file is brought back to the text, so that the cursor's line lies
// within it or right below it, with the text above; true when it moved.
bool fitWindowToText(Editor& ed);
// When rescued text waits in the work directory, the current directory or
// $HOME, names every such file on row 25 at the first status display.
void announceRescuedText(Editor& ed);
// Notes which of the display modes 1..18 the console accepts.
void probeDisplayModes(Editor& ed);
// With mode 7, the picture and its viewer at hand: the viewer draws the logo
// and the editor waits two seconds (a key ends the wait).
void showLogo(Editor& ed);

}  // namespace okupad
