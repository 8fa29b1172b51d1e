#pragma once
// Text pasted into the terminal goes into the document as text, not as keys.
#include <string_view>

#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

// `text` is code page 437 with its line breaks (CR, LF or CR LF) and tabs.
// Its first line goes in at the cursor (inserted, or written over in
// typeover mode), every further line becomes a document line below it, and
// the rest of the cursor's line follows the last one; the cursor ends behind
// the pasted text. Tabs become blanks to the next tab stop (every 8 columns
// without stops), other control characters go, and lines longer than the
// line length are broken at blanks. Pasted lines that would go past line
// 1500 are left out, with the bell and a message on row 25. The whole paste
// is one change of the document and one redraw.
ResumePoint pasteText(Editor& ed, std::string_view text);

}  // namespace okupad
