#pragma once
// The version of a lesson file the document was read from or written to.
#include <string>

#include "core/editor.hpp"

namespace okupad {

// Notes the named file as it is now on disk as the document's own version.
void rememberFile(Editor& ed, const std::string& name);
// True when the named file is the one last read or written and it has been
// changed since (another program or another editor wrote it).
bool changedSinceKnown(Editor& ed, const std::string& name);
// True when the named file is the one last read or written and nothing has
// changed it since: what it holds is in the document's history.
bool knownAndUnchanged(Editor& ed, const std::string& name);

}  // namespace okupad
