#pragma once
// The layout settings (line length, tab stops, the ruler) and the one-line
// layout commands: right justification and centring of the cursor's row.
#include <string_view>

#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

constexpr int maxTabStops = 16;

// Fills tabStops from a text such as "10;20;30" and rebuilds the ruler; an
// empty text changes nothing. Stops outside 2..78 and those past the
// sixteenth are dropped.
void parseTabStops(EditorState& s, std::string_view text);
// rulerText: 79 columns, "|" at leftMargin and lineLength, "T" at each stop.
void buildRuler(EditorState& s);

ResumePoint lineLengthCommand(Editor& ed);  // CTRL-L
ResumePoint tabStopsCommand(Editor& ed);    // CTRL-T
ResumePoint justifyCommand(Editor& ed);    // CTRL-J
ResumePoint centreCommand(Editor& ed);     // F6

}  // namespace okupad
