/*
 * Lets ALT keys type characters chosen in a file of NAME=CHARACTER lines. Loading fills the table
 * in the editor state; translating a pressed key and listing the assignments both read that same
 * table, where code 0 means unassigned. Names that fit no key are reported on the console during
 * loading, with scrolling done here.
 */
#include "app/alt_keys.hpp"

#include <algorithm>
#include <string>

#include "model/blanks.hpp"
#include "platform/ascii.hpp"
#include "platform/cp437.hpp"
#include "screen/prompts.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "core/step_reference.hpp"
#include "model/editor_error.hpp"
#include "model/references.hpp"

namespace okupad {

namespace {

constexpr const char* altKeyFile = "OKUKEYS.DAT";
// A key line needs a name and one character; longer lines are read only this far.
constexpr std::size_t keyLineLimit = 4096;

// Lets " q " in the file match the key Q.
std::string normalisedName(const std::string& name) { return upperAscii(withoutBlanksAround(name)); }

// The console never scrolls, so the running text of the start-up messages
// moves the screen up itself when it reaches the bottom row.
void scrollUp(Editor& ed) {
    Console& con = ed.console;
    // Goes from the top down, so each row is read before it is overwritten; the other way round,
    // the bottom row would be copied over the whole screen.
    for (int r = 1; r < Console::rows; ++r) writeAt(ed, Row(r), Col(1), con.rowText(r + 1));
    writeAt(ed, Row(Console::rows), Col(1), std::string(Console::cols, ' '));
    con.moveTo(Console::rows, 1);
}

void lineBreak(Editor& ed) {
    if (ed.console.cursorRow() == Console::rows) {
        scrollUp(ed);
    } else {
        ed.console.newLine();
    }
}

void reportUnknownKey(Editor& ed, const std::string& name) {
    Console& con = ed.console;
    con.write("Could not assign ALT key =" + name);
    lineBreak(ed);
    con.write(pressEnterText);
    lineBreak(ed);
    // Taken before the read, which may move the cursor. After an answer on the bottom row the
    // screen moves up, so the next message starts on a blank row.
    int inputRow = con.cursorRow();
    readConsoleLine(ed);
    if (inputRow == Console::rows) scrollUp(ed);
}

}  // namespace

void loadAltKeys(Editor& ed) {
    // Without the file the table stays as it was.
    if (!ed.files.exists(altKeyFile)) return;
    StepReference loading(ed, ref::loadAltKeys);
    FileHandle file = ed.files.open(altKeyFile, FileMode::read);
    while (!ed.files.atEnd(file)) {
        // One more than the limit, so that a "=" at the last accepted index, 4095, still has its
        // character at 4096 and isn't taken for the end of the line.
        std::string line = ed.files.readLine(file, keyLineLimit + 1);
        std::size_t divider = line.find('=');
        // Lines with no "=" within the limit are skipped without a report.
        if (divider == std::string::npos || divider >= keyLineLimit) continue;
        std::string name = normalisedName(line.substr(0, divider));
        // Must come before the character is read; assignments from earlier lines stay in the
        // table.
        if (divider + 1 == line.size()) throw EditorError(err::badArgument, ref::loadAltKeys);
        int code = static_cast<unsigned char>(line[divider + 1]);
        // A key file written as UTF-8 names its character so; any other byte is the code itself.
        if (const Utf8Char ch = readUtf8Char(std::string_view(line).substr(divider + 1)); ch.length > 1) {
            if (const std::optional<unsigned char> cp437 = unicodeToCp437(ch.codePoint)) code = *cp437;
        }
        bool found = false;
        for (AltKey& key : ed.state.altKeyTable) {
            // The length test also guards name[0]: an empty name, as in "=x", matches nothing and
            // is reported. A later line for the same key replaces the earlier one.
            if (name.size() != 1 || key.keyName != name[0]) continue;
            key.assignedChar = code;
            found = true;
            break;
        }
        if (!found) reportUnknownKey(ed, name);
    }
    ed.files.close(file);
}

std::optional<PcKey> translateAltKey(const EditorState& state, PcKey key) {
    if (!key.isExtended()) return std::nullopt;
    const auto& table = state.altKeyTable;
    const auto* found = std::find_if(table.begin(), table.end(), [key](const AltKey& k) { return k.scanCode == key.scanCode(); });
    // Nothing means the key isn't in the table; a key in the table without an assignment gives
    // character 0 instead.
    if (found == table.end()) return std::nullopt;
    return PcKey::character(static_cast<unsigned char>(found->assignedChar));
}

ResumePoint altKeyListCommand(Editor& ed) {
    Console& con = ed.console;
    useTextColours(ed);
    con.clear();
    con.write("ALT-KEY Assignments from file OKUKEYS.DAT");
    con.newLine();
    for (const AltKey& k : ed.state.altKeyTable) {
        con.write(std::string(1, k.keyName) + " = ");
        if (k.assignedChar != 0) {
            // Both branches write 16 columns, which with the 4 of "X = " makes 20 for each entry
            // and keeps the columns aligned.
            con.write(std::string(1, static_cast<char>(k.assignedChar)) + std::string(15, ' '));
        } else {
            con.write("Not set         ");
        }
    }
    con.newLine();
    con.write(pressEnterText);
    readConsoleLine(ed);
    // The listing cleared the screen, so the text window has to be drawn again before editing
    // resumes.
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

}  // namespace okupad
