/*
 * F1 hands over to the external viewer when that is on the path; otherwise the text is built here
 * and shown page by page. That text is a fixed introduction followed by a table made from the key
 * map, so a new key binding appears in the help without a change here. The page loop draws one
 * window-sized slice for each key it reads. The console is copied before the first page and put
 * back after the last.
 */
#include "app/help.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "app/key_map.hpp"
#include "files/outside.hpp"
#include "screen/screen.hpp"

namespace okupad {

namespace {

constexpr const char* helpViewer = "zqhelp";
constexpr int pageRows = Window::lastRow - Window::firstRow + 1;
constexpr std::size_t nameColumns = 11;

const std::vector<std::string> introduction = {
    "Characters are typed at the cursor: inserted (\"Insert\" on the status line)",
    "or written over (\"F1 is Help\"); Ins or CTRL-V switches. Typing past the line",
    "length carries the word onto a new line. ALT with a key types the character",
    "that OKUKEYS.DAT assigns to it (CTRL-F2 lists them). Text pasted into the",
    "terminal goes in as text.",
    "",
    "Prompts are answered on the bottom row: Enter ends them, Esc leaves most.",
    "",
};

// The keys in the order of the menu rows: Esc and the function keys, the
// CTRL function keys, the CTRL letters, then the keys of the cursor block.
int menuOrder(PcKey key) {
    if (key == key::esc) return 0;
    // The ranks leave gaps between the groups: F1 to F10 take 1 to 10, CTRL-F1 to CTRL-F4 take 20
    // to 23. This relies on consecutive scan codes within each group.
    if (key.isExtended() && key.scanCode() >= key::f1.scanCode() && key.scanCode() <= key::f10.scanCode())
        return 1 + key.scanCode() - key::f1.scanCode();
    if (key.isExtended() && key.scanCode() >= key::ctrlF1.scanCode() && key.scanCode() <= key::ctrlF4.scanCode())
        return 20 + key.scanCode() - key::ctrlF1.scanCode();
    // Enter, Backspace and Tab are control codes like the CTRL letters, so they are told apart
    // before the letters are ranked by code.
    const bool namedControl = key == key::enter || key == key::backspace || key == key::tab;
    if (!key.isExtended() && !namedControl) return 30 + key.code();
    if (namedControl) return 60;
    return 70;
}

std::vector<std::string> helpLines() {
    std::vector<std::string> lines = introduction;
    std::vector<KeyBinding> bindings(keyMap().begin(), keyMap().end());
    // The sort must be stable: keys of equal rank, such as the cursor block at 70, stay in the
    // order of the key map.
    std::stable_sort(bindings.begin(), bindings.end(),
                     [](const KeyBinding& a, const KeyBinding& b) { return menuOrder(a.key) < menuOrder(b.key); });
    std::string heading = "Key";
    heading.resize(nameColumns, ' ');
    lines.push_back(heading + "Command");
    // A count and a character make one string here, a rule of 11 + 30 = 41 characters.
    lines.emplace_back(nameColumns + 30, '\xc4');
    for (const KeyBinding& binding : bindings) {
        std::string line = keyName(binding.key);
        line.resize(nameColumns, ' ');
        lines.push_back(line + std::string(binding.name));
    }
    return lines;
}

void drawPage(Editor& ed, const std::vector<std::string>& lines, int page, int pages) {
    Console& con = ed.console;
    useTextColours(ed);
    con.clear();
    con.showCursor(false);
    useMarkColours(ed);
    std::string title = " OKUPAD help: keys and commands";
    const std::string count = "Page " + std::to_string(page + 1) + " of " + std::to_string(pages) + " ";
    // The title is padded by just what the count leaves free, so both together fill one row and
    // the count ends at its right edge.
    title.resize(Console::cols - count.size(), ' ');
    writeAt(ed, Row(1), Col(1), title + count);
    std::string footer = " PgUp/PgDn: previous/next page    Esc or Enter: back to the document";
    footer.resize(Console::cols, ' ');
    writeAt(ed, Row(Console::rows), Col(1), footer);
    useTextColours(ed);
    for (int row = 0; row < pageRows; ++row) {
        const std::size_t line = static_cast<std::size_t>(page) * pageRows + static_cast<std::size_t>(row);
        // The last page may run out of lines; its remaining rows stay blank from the clear above.
        if (line < lines.size()) writeAt(ed, Row(Window::firstRow + row), Col(1), lines[line]);
    }
}

}  // namespace

ResumePoint helpCommand(Editor& ed) {
    if (ed.processes.onPath(helpViewer)) return showHelp(ed);
    return builtInHelp(ed);
}

ResumePoint builtInHelp(Editor& ed) {
    // This has to be a copy, taken before drawPage clears the console.
    const Console before = ed.console;
    const std::vector<std::string> lines = helpLines();
    // Rounds up, so a single line beyond a full page still gets a page.
    const int pages = static_cast<int>((lines.size() + pageRows - 1) / pageRows);
    int page = 0;
    for (;;) {
        drawPage(ed, lines, page, pages);
        PcKey key = ed.keyboard.readKey();
        if (key == key::esc || key == key::enter) break;
        // Turning past either end stays on that page, and a key without a meaning here just draws
        // the same page again.
        if (key == key::pgDn) page = std::min(page + 1, pages - 1);
        if (key == key::pgUp) page = std::max(page - 1, 0);
    }
    ed.console.restore(before);
    return ResumePoint::loopTop;
}

}  // namespace okupad
