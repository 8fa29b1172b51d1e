#pragma once
// Everything drawn on the 80 x 25 screen, and the reading back of the
// cursor's row into the document.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/editor.hpp"

namespace okupad {

constexpr int endMarkerChar = 27;

void writeAt(Editor& ed, Row row, Col col, std::string_view text);
// A name in at most `width` cells: whole when it fits, else its end led by
// "...", the part that tells one file in a long path from another.
std::string nameEnd(std::string_view name, std::size_t width);
// Blanks row 25, where prompts are asked, and leaves the cursor at its start.
void clearPromptRow(Editor& ed);
// Writes `text` into the text cells of `row` from `col` on. What would pass
// column 79 is left out: column 80 and the row below are never written.
void writeRowText(Editor& ed, Row row, Col col, std::string_view text);
// Shows document line `line` on `row`: its first 79 characters, then blanks
// to column 80.
void drawDocumentRow(Editor& ed, Row row, Line line);
void drawEndMarkers(Editor& ed);
// The status and menu rows as the state has them; the console cursor at the
// window's cursor, hidden.
void drawStatus(Editor& ed);
// The console cursor shown at the window's cursor, where the next key acts.
void showTextCursor(Editor& ed);
// A message over row 25 until the menu rows are drawn again.
void drawNotice(Editor& ed, std::string_view notice);
// The line, column and memory figures on the status line, after any owed.
void updateStatusNumbers(Editor& ed);
// The figures worked out but kept for later: while keys wait, the screen is
// not shown, and writing them at every key would cost as much as the key.
void oweStatusNumbers(Editor& ed);
// The owed figures written as updateStatusNumbers would have written them;
// false when none were owed. The console cursor is left on the status line.
bool writeOwedStatusNumbers(Editor& ed);
// The whole screen drawn anew from the state: the status and menu rows, and
// the window's rows with the block shown.
void drawWindow(Editor& ed);

int memoryFigure(const Document& doc);

}  // namespace okupad
