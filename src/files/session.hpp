#pragma once
// The session's start: the work files and the start file.
#include "core/editor_state.hpp"

namespace okupad {

void startSession(Editor& ed);
// Deletes and re-creates work file 1 and keeps it open for appending.
void createWorkFile(Editor& ed);
// Closes every open file (failures ignored) and forgets the handles kept in the state.
void closeAllFiles(Editor& ed);

}  // namespace okupad
