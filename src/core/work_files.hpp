#pragma once
// The files the editor keeps open: the work file and the lesson being loaded.
#include <optional>

#include "core/editor.hpp"

namespace okupad {

// Deletes and re-creates work file 1 and keeps it open for appending, held
// so that a second editor in the work directory leaves it alone. The
// text colours are set first unless a start file is about to be loaded.
void createWorkFile(Editor& ed, bool startFileFollows = false);
// At the end of a session: closes every file, removes a work file of this
// editor's own name and withdraws its note of the lesson it has open.
void leaveWorkFiles(Editor& ed);
// Closes every open file (failures ignored) and forgets the handles kept in the state.
void closeAllFiles(Editor& ed);

}  // namespace okupad
