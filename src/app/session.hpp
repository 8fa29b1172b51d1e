#pragma once
// The session's start: the hand-off restore after a lesson run, the start
// file, the display probe with the logo, and the work file.
#include <array>
#include <optional>
#include <string>

#include "core/editor.hpp"

namespace okupad {

// What became of unsaved text a journal of an ended editor holds: none was
// found, it is back in the document, the author said no, or the start names
// another lesson and row 25 says it waits.
enum class StartRecovery { none, recovered, declined, waiting };
struct SessionStart {
    std::optional<std::string> startFile;  // the file to load, if any
    StartRecovery recovery = StartRecovery::none;
};
// Restores from "OKUPASS.ACE" when a lesson run left it (else offers a
// waiting journal back, probes the display and shows the logo) and gives the
// start file to load, if any. A failure is shown on the error screen and the
// session goes on.
SessionStart startSession(Editor& ed);
// Once the start file is loaded: a window position restored from a damaged
// state file is brought back to the text, so that the cursor's line lies
// within it or right below it, with the text above; true when it moved.
bool fitWindowToText(Editor& ed);
// When rescued text waits in the work directory, the current directory or
// $HOME, names every such file on row 25 at the first status display.
void announceRescuedText(Editor& ed);
// Which of the display modes 1..18 the console accepts: modes[mode - 1].
using DisplayModes = std::array<bool, 18>;
DisplayModes probeDisplayModes(Editor& ed);
// With mode 7, the picture and its viewer at hand: the viewer draws the logo
// and the editor waits two seconds (a key ends the wait).
void showLogo(Editor& ed, const DisplayModes& modes);

}  // namespace okupad
