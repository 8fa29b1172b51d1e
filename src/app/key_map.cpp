/*
 * Ties keys and mouse gestures to their commands through two constant tables, and finds the key
 * that belongs to a clicked column of a menu row. The dispatcher looks a key up with bindingOf,
 * stores the typed row or ends the typing as the entry says, and calls the handler; a click on a
 * menu label is turned into a key by menuLabelKey and then takes the same path. The help pages
 * list the same key table. A handler's return value tells the main loop where to resume.
 */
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
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "core/step_reference.hpp"
#include "search/replace.hpp"
#include "search/search.hpp"
#include "model/references.hpp"

namespace okupad {

namespace {


ResumePoint nextMenuCommand(Editor& ed) {
    ed.state.menu.advance();
    return ResumePoint::redisplayStatus;
}

ResumePoint lessonRunCommand(Editor& ed) {
    // Another editor's run from this directory has not come back: its
    // hand-off holds that author's text, which a second run would replace.
    if (handOffPending(ed)) {
        ed.console.bell();
        std::string notice = "A lesson run from here has not returned (OKUPASS.ACE): CTRL-G refused";
        notice.resize(Console::cols, ' ');
        // The notice waits in the menu state until showStatus has drawn the status and takes it;
        // the resume point returned below leads there.
        ed.state.menu.setNotice(std::move(notice));
        return ResumePoint::redisplayStatus;
    }
    // The hand-off is written before the start, since a runner that replaces the editor leaves no
    // later chance. The cursor's row is already in the document, because the table lists CTRL-G as
    // storedFirst.
    writeHandOffFiles(ed);
    try {
        startLessonRunner(ed);
    } catch (const DosError& e) {
        // Editing goes on in this editor, or it ends from the error screen:
        // either way the next start must not bring back the state of this
        // moment over what is saved meanwhile, so it goes before the screen.
        removeQuietly(ed.files, handOffDirectory(ed) + handOffStateFile);
        // The error's own reference is reported when it carries one, else the step that was
        // running.
        return errorRecovery(ed, e.code(), referenceOf(e, ed.step));
    }
    // Only a runner that gave the terminal back instead of replacing the editor gets here.
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint exitCommand(Editor& ed) {
    if (confirmExit(ed) == ExitChoice::keepEditing) return ResumePoint::redisplayStatus;
    // Failures in the save that carry no reference of their own are to be reported under the save,
    // not under the exit key that led here.
    StepReference saving(ed, ref::save);
    return saveCommand(ed);
}

using enum RowFirst;

// Each key may stand here once, as bindingOf stops at the first match. The names are the texts of
// the help pages, and the order counts there for keys of equal rank, such as Enter, Backspace and
// Tab. The last field must suit the handler: storedFirst for a command that reads the document and
// expects the cursor's row in it, typingEnds when the typing should be a change of its own,
// leftAlone when the command deals with the row itself.
constexpr std::array keyBindings = {
    KeyBinding{key::enter, "New line", newLineCommand, ref::newLine, typingEnds},
    KeyBinding{key::backspace, "Delete left", backspaceCommand, ref::backspace, leftAlone},
    KeyBinding{key::ctrl('D'), "Delete to end of line", deleteToEndCommand, ref::deleteToEnd, typingEnds},
    KeyBinding{key::ctrl('K'), "Next menu", nextMenuCommand, ref::nextMenu, leftAlone},
    KeyBinding{key::ctrl('L'), "Line length", lineLengthCommand, ref::lineLength, leftAlone},
    KeyBinding{key::ctrl('Y'), "Delete line", deleteLineCommand, ref::deleteLine, typingEnds},
    KeyBinding{key::ctrl('U'), "Undo the last change", undoCommand, ref::undo, storedFirst},
    KeyBinding{key::ctrl('E'), "Redo what was undone", redoCommand, ref::redo, storedFirst},
    KeyBinding{key::ctrl('A'), "Upper case", upperCaseCommand, ref::upperCase, leftAlone},
    KeyBinding{key::ctrl('Z'), "Lower case", lowerCaseCommand, ref::lowerCase, leftAlone},
    KeyBinding{key::ctrl('W'), "Delete word", deleteWordCommand, ref::deleteWord, storedFirst},
    // The fill stores the row whether or not it was typed in.
    KeyBinding{key::ctrl('F'), "Fill paragraph", fillCommand, ref::fill, leftAlone},
    KeyBinding{key::ctrl('C'), "Copy block over text", overwriteCopyCommand, ref::overwriteCopy, typingEnds},
    KeyBinding{key::ctrl('G'), "Run lesson", lessonRunCommand, ref::lessonRun, storedFirst},
    KeyBinding{key::ctrl('J'), "Justify line", justifyCommand, ref::justify, typingEnds},
    KeyBinding{key::ctrl('R'), "Replace", replaceCommand, ref::replace, storedFirst},
    KeyBinding{key::ctrl('S'), "Search", searchCommand, ref::search, storedFirst},
    KeyBinding{key::ctrl('T'), "Tab stops", tabStopsCommand, ref::tabStops, leftAlone},
    KeyBinding{key::ctrl('V'), "Insert or typeover, for keyboards without Ins", toggleInsertCommand, ref::toggleInsert, leftAlone},
    KeyBinding{key::esc, "Exit", exitCommand, ref::exit, storedFirst},
    KeyBinding{key::tab, "Next tab stop", tabCommand, ref::tab, leftAlone},
    KeyBinding{key::pgUp, "Page up", pageUpCommand, ref::pageUp, leftAlone},
    KeyBinding{key::pgDn, "Page down", pageDownCommand, ref::pageDown, leftAlone},
    KeyBinding{key::ins, "Insert or typeover", toggleInsertCommand, ref::toggleInsert, leftAlone},
    KeyBinding{key::del, "Delete character", deleteCharacterCommand, ref::deleteCharacter, leftAlone},
    KeyBinding{key::end, "End of line", endCommand, ref::end, leftAlone},
    KeyBinding{key::home, "Start of line, top of window", homeCommand, ref::home, leftAlone},
    KeyBinding{key::left, "Cursor left", cursorLeftCommand, ref::cursorLeft, leftAlone},
    KeyBinding{key::right, "Cursor right", cursorRightCommand, ref::cursorRight, leftAlone},
    KeyBinding{key::down, "Cursor down", cursorDownCommand, ref::cursorDown, leftAlone},
    KeyBinding{key::up, "Cursor up", cursorUpCommand, ref::cursorUp, leftAlone},
    KeyBinding{key::f1, "Help", helpCommand, ref::help, storedFirst},
    KeyBinding{key::f2, "Delete lines", deleteLinesCommand, ref::deleteLines, leftAlone},
    KeyBinding{key::f3, "Top of file", topOfFileCommand, ref::topOfFile, storedFirst},
    KeyBinding{key::f4, "Bottom of file", bottomOfFileCommand, ref::bottomOfFile, storedFirst},
    KeyBinding{key::f5, "Load or append a file", filesCommand, ref::files, storedFirst},
    KeyBinding{key::f7, "Save", saveCommand, ref::save, storedFirst},
    KeyBinding{key::f9, "Mark block", markCommand, ref::mark, leftAlone},
    KeyBinding{key::f10, "Copy block as new lines", insertCopyCommand, ref::insertCopy, typingEnds},
    KeyBinding{key::f8, "Clear workspace", clearWorkspaceCommand, ref::clearWorkspace, storedFirst},
    KeyBinding{key::f6, "Centre line", centreCommand, ref::centre, typingEnds},
    KeyBinding{key::ctrlF3, "Top of file, block hidden", unmarkedTopOfFileCommand, ref::unmarkedTopOfFile, leftAlone},
    KeyBinding{key::ctrlF4, "End of text, block hidden", unmarkedBottomOfFileCommand, ref::unmarkedBottomOfFile, leftAlone},
    KeyBinding{key::ctrlF1, "DOS shell", shellCommand, ref::shell, storedFirst},
    KeyBinding{key::ctrlF2, "ALT key list", altKeyListCommand, ref::listAltKeys, storedFirst},
};

ResumePoint clickGesture(Editor& ed, const MouseReport& m) { return clickCommand(ed, Row(m.row), Col(m.col)); }
// The main loop reports a drag only when the button went down on a text row, but the release may
// be on a row outside the text window, so the second position can lie there.
ResumePoint dragGesture(Editor& ed, const MouseReport& m) {
    return dragMarkCommand(ed, Row(m.fromRow), Col(m.fromCol), Row(m.row), Col(m.col));
}
ResumePoint wheelUpGesture(Editor& ed, const MouseReport&) { return wheelUpCommand(ed); }
ResumePoint wheelDownGesture(Editor& ed, const MouseReport&) { return wheelDownCommand(ed); }

// Each MouseGesture needs an entry here, because the lookup by gesture has no answer for a missing
// one.
constexpr std::array mouseBindings = {
    MouseBinding{MouseGesture::click, "Cursor to the clicked cell", clickGesture, ref::click},
    MouseBinding{MouseGesture::drag, "Mark the dragged-over block", dragGesture, ref::dragMark},
    MouseBinding{MouseGesture::wheelUp, "Scroll up three lines", wheelUpGesture, ref::wheelUp},
    MouseBinding{MouseGesture::wheelDown, "Scroll down three lines", wheelDownGesture, ref::wheelDown},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Capitals only, so that a lower-case letter before a dash in the menu text is not taken for a
// key.
bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

// The number that starts `text`, its digits counted in `length`.
int leadingNumber(std::string_view text, std::size_t& length) {
    // Reading stops after two digits, enough for F10. Of "123" it takes 12 with length 2; the
    // caller then finds a digit where the label should end and rejects it. A length of 0 means
    // that there was no number.
    int value = 0;
    length = 0;
    while (length < text.size() && length < 2 && isDigit(text[length])) value = value * 10 + (text[length++] - '0');
    return value;
}

// The key a label starting at `at` names, when one does.
std::optional<PcKey> labelStartingAt(std::string_view text, std::size_t at, bool ctrlRow) {
    // A label starts the row or follows a blank; this keeps letters and digits inside a word from
    // counting as one.
    if (at > 0 && text[at - 1] != ' ') return std::nullopt;
    std::string_view rest = text.substr(at);
    // A dash ends the name of a key. A blank does so only where the caller allows it, which is for
    // labels that start with "^".
    auto endsKey = [&](std::size_t length, bool blankToo) {
        return length < rest.size() && (rest[length] == '-' || (blankToo && rest[length] == ' '));
    };
    if (rest.starts_with("Esc-")) return key::esc;
    std::size_t length = 0;
    const bool ctrl = rest.starts_with('^');
    const bool function = rest.substr(ctrl ? 1 : 0).starts_with('F');
    // Skips the "^" and the "F" that were found. For "^F3-Top of file" the digits start at 2, the
    // number is 3 with length 1, and the dash at 3 ends the key: CTRL-F1 plus 2. For "7-Exit/Save"
    // they start at 0, giving F1 plus 6.
    const std::size_t digitsAt = (ctrl ? 1 : 0) + (function ? 1 : 0);
    const int number = leadingNumber(rest.substr(digitsAt), length);
    if (length > 0 && endsKey(digitsAt + length, ctrl)) {
        if (ctrl && number >= 1 && number <= 4) return PcKey::extended(static_cast<unsigned char>(key::ctrlF1.scanCode() + number - 1));
        if (!ctrl && number >= 1 && number <= 10) return PcKey::extended(static_cast<unsigned char>(key::f1.scanCode() + number - 1));
        // A number outside the range, as in "^F5-" or "11-", names no key, and the letter test
        // below is not tried.
        return std::nullopt;
    }
    if (function) return std::nullopt;
    const std::size_t letterAt = ctrl ? 1 : 0;
    // A plain letter counts only in a row that starts with "^ ": there "S-Search" is CTRL-S,
    // elsewhere it is nothing. A letter with its own "^" counts in either row.
    if (letterAt < rest.size() && isLetter(rest[letterAt]) && endsKey(letterAt + 1, ctrl) && (ctrl || ctrlRow))
        return key::ctrl(rest[letterAt]);
    return std::nullopt;
}

}  // namespace

std::span<const KeyBinding> keyMap() { return keyBindings; }

std::span<const MouseBinding> mouseMap() { return mouseBindings; }

const MouseBinding& bindingOf(MouseGesture gesture) {
    // The result is used without a test for the end of the table, which holds as long as the table
    // covers the whole enumeration.
    return *std::find_if(mouseBindings.begin(), mouseBindings.end(),
                         [gesture](const MouseBinding& binding) { return binding.gesture == gesture; });
}

std::optional<PcKey> menuLabelKey(std::string_view text, int col) {
    // Columns count from 1, so column `col` is text[col - 1]. A blank cell gives nothing, even one
    // between two words of the same label.
    if (col < 1 || static_cast<std::size_t>(col) > text.size() || text[col - 1] == ' ') return std::nullopt;
    const bool ctrlRow = text.starts_with("^ ");
    std::optional<PcKey> found;
    // The last label that starts at or before the clicked cell wins, so a label reaches up to the
    // next one. In "7-Exit/Save 8-Clear" column 5 finds only the 7 and gives F7, while column 13
    // also finds the 8 and gives F8. Text before the first label gives nothing.
    for (std::size_t at = 0; at < static_cast<std::size_t>(col); ++at)
        if (std::optional<PcKey> key = labelStartingAt(text, at, ctrlRow)) found = key;
    return found;
}

const KeyBinding* bindingOf(PcKey key) {
    // The pointer returned leads into the constant table, so it stays valid for the whole run and
    // is not the caller's to free.
    const auto* found = std::find_if(keyBindings.begin(), keyBindings.end(),
                                     [key](const KeyBinding& binding) { return binding.key == key; });
    return found == keyBindings.end() ? nullptr : found;
}

}  // namespace okupad
