#pragma once
// ALT + main-block keys that type characters chosen in "OKUKEYS.DAT".
#include "screen/editor.hpp"
#include "app/main_loop.hpp"

namespace okupad {

// Reads "OKUKEYS.DAT" into the assignments when it exists. A name that
// matches no key is reported and skipped; a line ending in "=" fails with 5.
void loadAltKeys(Editor& ed);
// For an ALT key of the table, keyText becomes its assigned character (code 0
// when unassigned) and the result is true; any other key is left unchanged.
bool translateAltKey(Editor& ed);
// CTRL-F2: lists the assignments and waits for Enter, then redraws the window.
ResumePoint listAltKeys(Editor& ed);

}  // namespace okupad
