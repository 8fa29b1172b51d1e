#pragma once
// Answers read from the keyboard: the row-25 prompt, the yes/no question and
// the console's plain line input.
#include <string>

#include "screen/editor.hpp"

namespace okupad {

// Reads an answer from the console cursor on: promptAnswer holds it and
// resultFlag is 1 when Esc left the prompt, else 0.
void readPromptLine(Editor& ed);
// Asks the question in keyText on row 25 until Y or N is typed:
// confirmAnswer 1 for Y, 0 for N; keyText holds the letter.
void confirmYesNo(Editor& ed);
// The plain line input at the cursor: echo (none when hidden), Backspace,
// and Enter, which ends it and moves to the start of the next row.
std::string readConsoleLine(Editor& ed, bool hidden = false);

}  // namespace okupad
