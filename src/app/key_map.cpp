#include "app/key_map.hpp"

#include <algorithm>
#include <array>

#include "app/alt_keys.hpp"
#include "app/error_recovery.hpp"
#include "app/help.hpp"
#include "blocks/line_delete.hpp"
#include "blocks/mark_copy.hpp"
#include "editing/movement.hpp"
#include "editing/typing.hpp"
#include "editing/undo.hpp"
#include "files/lesson_run.hpp"
#include "files/load.hpp"
#include "files/outside.hpp"
#include "files/save.hpp"
#include "format/fill.hpp"
#include "format/layout.hpp"
#include "screen/screen.hpp"
#include "core/step_reference.hpp"
#include "search/replace.hpp"
#include "search/search.hpp"

namespace okupad {

namespace {

constexpr int saveReference = 5101;

ResumePoint menuCommand(Editor& ed) {
    nextMenu(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint lessonCommand(Editor& ed) {
    writeHandOffFiles(ed);
    try {
        startLessonRunner(ed);
    } catch (const DosError& e) {
        // Editing goes on in this editor, so the next start must not bring
        // back the state of this moment over what is saved meanwhile.
        ResumePoint at = errorRecovery(ed, e.code(), referenceOf(e, ed.step));
        try {
            ed.files.remove(handOffStateFile);
        } catch (const DosError&) {
        }
        return at;
    }
    // Only a runner that gave the terminal back instead of replacing the editor gets here.
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint exitCommand(Editor& ed) {
    if (confirmExit(ed) == ExitChoice::keepEditing) return ResumePoint::redisplayStatus;
    StepReference saving(ed, saveReference);
    return saveDocument(ed);
}

using enum RowFirst;

constexpr std::array keyBindings = {
    KeyBinding{key::enter, "New line", newLineCommand, 1601, leftAlone},
    KeyBinding{key::backspace, "Delete left", backspaceCommand, 1602, leftAlone},
    KeyBinding{key::ctrl('D'), "Delete to end of line", deleteToEndCommand, 2103, leftAlone},
    KeyBinding{key::ctrl('K'), "Next menu", menuCommand, 1311, leftAlone},
    KeyBinding{key::ctrl('L'), "Line length", setLineLength, 4201, leftAlone},
    KeyBinding{key::ctrl('Y'), "Delete line", deleteLineCommand, 2102, leftAlone},
    KeyBinding{key::ctrl('U'), "Undo the last change", undoCommand, 1611, storedFirst},
    KeyBinding{key::ctrl('E'), "Redo what was undone", redoCommand, 1612, storedFirst},
    KeyBinding{key::ctrl('A'), "Upper case", upperCaseCommand, 1605, leftAlone},
    KeyBinding{key::ctrl('Z'), "Lower case", lowerCaseCommand, 1606, leftAlone},
    KeyBinding{key::ctrl('W'), "Delete word", deleteWordCommand, 2104, storedFirst},
    // The fill stores the row whether or not it was typed in.
    KeyBinding{key::ctrl('F'), "Fill paragraph", fillCommand, 4101, leftAlone},
    KeyBinding{key::ctrl('C'), "Copy block over text", overwriteCopyCommand, 2203, leftAlone},
    KeyBinding{key::ctrl('G'), "Run lesson", lessonCommand, 5310, storedFirst},
    KeyBinding{key::ctrl('J'), "Justify line", justifyLine, 4203, leftAlone},
    KeyBinding{key::ctrl('R'), "Replace", replaceCommand, 3201, storedFirst},
    KeyBinding{key::ctrl('S'), "Search", searchCommand, 3101, storedFirst},
    KeyBinding{key::ctrl('T'), "Tab stops", setTabStops, 4202, leftAlone},
    KeyBinding{key::esc, "Exit", exitCommand, 5120, storedFirst},
    KeyBinding{key::tab, "Next tab stop", tab, 1509, leftAlone},
    KeyBinding{key::pgUp, "Page up", pageUp, 1507, leftAlone},
    KeyBinding{key::pgDn, "Page down", pageDown, 1508, leftAlone},
    KeyBinding{key::ins, "Insert or typeover", toggleInsertCommand, 1603, leftAlone},
    KeyBinding{key::del, "Delete character", deleteCharacterCommand, 1604, leftAlone},
    KeyBinding{key::end, "End of line", end, 1506, leftAlone},
    KeyBinding{key::home, "Start of line, top of window", home, 1505, leftAlone},
    KeyBinding{key::left, "Cursor left", cursorLeft, 1503, leftAlone},
    KeyBinding{key::right, "Cursor right", cursorRight, 1504, leftAlone},
    KeyBinding{key::down, "Cursor down", cursorDown, 1502, leftAlone},
    KeyBinding{key::up, "Cursor up", cursorUp, 1501, leftAlone},
    KeyBinding{key::f1, "Help", helpCommand, 5401, storedFirst},
    KeyBinding{key::f2, "Delete lines", deleteLinesCommand, 2101, leftAlone},
    KeyBinding{key::f3, "Top of file", topOfFile, 1510, storedFirst},
    KeyBinding{key::f4, "Bottom of file", bottomOfFile, 1511, storedFirst},
    KeyBinding{key::f5, "Load or append a file", filesCommand, 5201, storedFirst},
    KeyBinding{key::f7, "Save", saveDocument, saveReference, storedFirst},
    KeyBinding{key::f9, "Mark block", markCommand, 2201, leftAlone},
    KeyBinding{key::f10, "Copy block as new lines", insertCopyCommand, 2202, leftAlone},
    KeyBinding{key::f8, "Clear workspace", clearWorkspaceCommand, 2105, storedFirst},
    KeyBinding{key::f6, "Centre line", centreLine, 4204, leftAlone},
    KeyBinding{key::ctrlF3, "Top of file, block hidden", unmarkedTopOfFile, 1512, leftAlone},
    KeyBinding{key::ctrlF4, "End of text, block hidden", bottomOfFileMidWindow, 1513, leftAlone},
    KeyBinding{key::ctrlF1, "DOS shell", dosShell, 5402, storedFirst},
    KeyBinding{key::ctrlF2, "ALT key list", listAltKeys, 1402, storedFirst},
};

}  // namespace

std::span<const KeyBinding> keyMap() { return keyBindings; }

const KeyBinding* bindingOf(PcKey key) {
    const auto* found = std::find_if(keyBindings.begin(), keyBindings.end(),
                                     [key](const KeyBinding& binding) { return binding.key == key; });
    return found == keyBindings.end() ? nullptr : found;
}

}  // namespace okupad
