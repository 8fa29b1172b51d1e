/*
 * Both commands clear the screen for an outside program, wait for it, and then redraw the window,
 * whose picture the clearing wiped out.
 */
#include "files/outside.hpp"

#include "edits/window_edits.hpp"
#include "screen/screen.hpp"

namespace okupad {

ResumePoint showHelp(Editor& ed) {
    ed.console.clear();
    ed.processes.runCommand("zqhelp oku.hlp");
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint shellCommand(Editor& ed) {
    ed.console.clear();
    ed.processes.runShell();
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

}  // namespace okupad
