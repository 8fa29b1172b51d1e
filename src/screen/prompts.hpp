#pragma once
// Answers read from the keyboard: the row-25 prompt, the yes/no question and
// the console's plain line input.
#include <optional>
#include <string>
#include <string_view>

#include "core/editor.hpp"

namespace okupad {

// Clears row 25, shows the question from its first column and reads the
// answer typed after it; nullopt when Esc left the prompt. F1 ends it like
// Enter, with what was typed.
std::optional<std::string> askLine(Editor& ed, std::string_view question);
// The same for a question the caller has drawn: the answer starts at the
// console cursor.
std::optional<std::string> askLineAtCursor(Editor& ed);
// Asks the question on row 25 until Y or N is typed; true for Y.
bool askYesNo(Editor& ed, std::string_view question);
// The plain line input at the cursor: echo (none when hidden), Backspace,
// and Enter, which ends it and moves to the start of the next row.
std::string readConsoleLine(Editor& ed, bool hidden = false);

}  // namespace okupad
