#pragma once
// ALT + main-block keys that type characters chosen in "OKUKEYS.DAT".
#include <optional>

#include "platform/pc_key.hpp"
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

// Reads "OKUKEYS.DAT" into the assignments when it exists. A name that
// matches no key is reported and skipped; a line ending in "=" fails with 5.
void loadAltKeys(Editor& ed);
// For an ALT key of the table, the character assigned to it (code 0 when
// unassigned); nothing for any other key.
std::optional<PcKey> translateAltKey(const EditorState& state, PcKey key);
// CTRL-F2: lists the assignments and waits for Enter, then redraws the
// window. The key map stores the typed row first, as the listing replaces it.
ResumePoint altKeyListCommand(Editor& ed);

}  // namespace okupad
