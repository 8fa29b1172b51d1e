#pragma once
// The hand-off to the lesson runner: the text and the editing state are left
// in two files of the current directory, and the runner replaces the editor.
// Where the current directory cannot be written they go where the work files
// go; $OKUPAD_HANDOFF names their directory to the runner either way.
#include <string>

#include "core/editor.hpp"

namespace okupad {

inline constexpr const char* handOffBufferFile = "OKUBUFF.ACE";
inline constexpr const char* handOffStateFile = "OKUPASS.ACE";
// The state file's second line: the first number padded to this width.
inline constexpr std::size_t windowFieldWidth = 14;

inline constexpr const char* handOffVariable = "OKUPAD_HANDOFF";

// The directory of the hand-off files as a prefix of their names: empty for
// the current directory. A start finds them again by the same rule.
std::string handOffDirectory(Editor& ed);

// The state file of a run that has not come back exists (the editor the
// runner starts again removes it): a second run would replace its text.
bool handOffPending(Editor& ed);
// CTRL-G, after the cursor's row was stored: writes both hand-off files;
// a failure throws.
void writeHandOffFiles(Editor& ed);
// Then closes every file and starts "oku" in place of the editor, which ends
// here; a failure throws.
void startLessonRunner(Editor& ed);

}  // namespace okupad
