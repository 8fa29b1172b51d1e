#pragma once
// Typing and line editing on the cursor's row: insert and typeover, Ins,
// Backspace, Del, Enter, the word wrap at the line length and case changes.
#include "platform/pc_key.hpp"
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

enum class InsertOutcome {
    typeOver,  // nothing stands at or after the cursor: type the character over
    handled,   // the row or the document was changed; go on at redisplayStatus
};

// Inserts the typed key at the cursor, moving the rest of the row right, or
// carrying its last words to the line below when the row overflows.
InsertOutcome insertCharacter(Editor& ed, PcKey key);
// Whether the cursor's row, with one more character typed at the cursor, can
// still be stored in the text memory.
bool roomForTypedCharacter(Editor& ed);
// Types the key over the cell at the cursor, which moves one column on.
void typeOver(Editor& ed, PcKey key);

enum class WrapAfter { blank, other };  // the key that brought the cursor past the line length
// Cuts the cursor row at the last blank before the line length and carries
// the rest to the next row (with a blank when a typed blank brought the cursor
// there); run when the cursor has passed the line length.
ResumePoint wordWrap(Editor& ed, WrapAfter typed);

ResumePoint toggleInsertCommand(Editor& ed);  // Ins
ResumePoint backspaceCommand(Editor& ed);
ResumePoint deleteCharacterCommand(Editor& ed);  // Del
ResumePoint newLineCommand(Editor& ed);          // Enter
ResumePoint upperCaseCommand(Editor& ed);        // CTRL-A
ResumePoint lowerCaseCommand(Editor& ed);        // CTRL-Z

}  // namespace okupad
