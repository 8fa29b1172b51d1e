#pragma once
// Everything drawn on the 80 x 25 screen, and the reading back of the
// cursor's row into the document.
#include <string_view>

#include "core/editor.hpp"

namespace okupad {

constexpr int firstTextRow = 2;
constexpr int lastTextRow = 23;
constexpr int endMarkerChar = 27;

void writeAt(Editor& ed, int row, int col, std::string_view text);
// Blanks row 25, where prompts are asked, and leaves the cursor at its start.
void clearPromptRow(Editor& ed);
// Writes `text` into the text cells of `row` from `col` on. What would pass
// column 79 is left out: column 80 and the row below are never written.
void writeRowText(Editor& ed, int row, int col, std::string_view text);
// Shows document line `line` on `row`: its first 79 characters, then blanks
// to column 80.
void drawDocumentRow(Editor& ed, int row, int line);
void drawEndMarkers(Editor& ed);
void drawStatus(Editor& ed);
void updateStatusNumbers(Editor& ed);
void redrawWindow(Editor& ed);
void nextMenu(Editor& ed);
// The typed row into the document, with what the screen shows of it: storeRow
// always, commitRow when it was typed, which also ends a block highlight.
void storeRow(Editor& ed);
void commitRow(Editor& ed);
// The cursor's row as the typed row captures it: its 79 cells, then the
// characters of its line past column 79.
const std::string& captureRow(Editor& ed);

int memoryFigure(const Document& doc);

}  // namespace okupad
