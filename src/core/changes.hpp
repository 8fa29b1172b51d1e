#pragma once
// Where one change to the text ends and the next begins, for undo. A change
// is one command, or one run of typing on a row: what is typed waits on the
// screen until the row is stored, and belongs to the change being made until
// then, together with any command that worked on the row meanwhile.
#include "core/editor.hpp"

namespace okupad {

// The text as it stands is where the history begins: nothing before it can be undone.
void startHistory(Editor& ed);
// Ends the change being made, recording it when the text changed.
void closeChange(Editor& ed);
// Run by the main loop before each typed character and each command: ends
// the change before it, unless the row holds what is not yet stored.
void beforeKey(Editor& ed);
// Run when the cursor's row has been stored into the document: the change
// the row belonged to ends with it.
void rowStored(Editor& ed);

}  // namespace okupad
