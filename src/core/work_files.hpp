#pragma once
// The files the editor keeps open: the work file and the lesson being loaded.
#include <optional>

#include "core/editor.hpp"

namespace okupad {

// Deletes and re-creates work file 1 and keeps it open for appending.
void createWorkFile(Editor& ed);
// Closes every open file (failures ignored) and forgets the handles kept in the state.
void closeAllFiles(Editor& ed);
// Closes one kept file, if open, ignoring a failure, and forgets its handle.
void closeQuietly(Editor& ed, std::optional<FileHandle>& file);

}  // namespace okupad
