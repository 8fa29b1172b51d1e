#include "screen/prompts.hpp"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/ascii.hpp"
#include "screen/screen.hpp"

namespace okupad {

namespace {

// What a paste gives an answer: its first line, tabs as blanks, without
// other control characters.
std::string firstPastedLine(std::string_view pasted) {
    std::string line;
    for (char c : pasted.substr(0, pasted.find_first_of("\r\n"))) {
        if (c == '\t') line += ' ';
        else if (static_cast<unsigned char>(c) >= 32) line += c;
    }
    return line;
}

// The keys of an answer: the key itself, or the characters of a paste; a
// mouse report gives none.
std::vector<PcKey> answerKeys(Editor& ed, PcKey key) {
    if (key.isMouse()) return {};
    if (!key.isPaste()) return {key};
    const std::string line = firstPastedLine(ed.keyboard.takePaste());
    std::vector<PcKey> keys;
    std::transform(line.begin(), line.end(), std::back_inserter(keys),
                   [](char c) { return PcKey::character(static_cast<unsigned char>(c)); });
    return keys;
}

}  // namespace

std::optional<std::string> askLine(Editor& ed, std::string_view question) {
    clearPromptRow(ed);
    ed.console.write(question);
    return askLineAtCursor(ed);
}

std::optional<std::string> askLineAtCursor(Editor& ed) {
    Console& con = ed.console;
    std::string answer;
    // Cells are counted along the screen from 0 at (1, 1), so that an echo
    // running into the next row is followed correctly.
    auto cellAtCursor = [&] { return (con.cursorRow() - 1) * Console::cols + con.cursorCol() - 1; };
    auto moveToCell = [&](int cell) { con.moveTo(cell / Console::cols + 1, cell % Console::cols + 1); };
    constexpr int lastCell = Console::rows * Console::cols - 1;
    // The cell of the last character written: Backspace erases it.
    int current = cellAtCursor();
    // Once the bottom right cell holds a character nothing more can be shown.
    bool cornerFilled = false;
    con.showCursor(true);
    for (;;) {
        PcKey input = ed.keyboard.readKey();
        for (PcKey key : answerKeys(ed, input)) {
            if (key == key::esc) return std::nullopt;
            if (key == key::f1) return answer;
            if (key == key::backspace) {
                if (answer.empty()) continue;
                answer.pop_back();
                moveToCell(current);
                con.write("  ");
                moveToCell(current);
                current = std::max(0, current - 1);
                cornerFilled = false;
                continue;
            }
            if (key == key::enter) {
                moveToCell(std::min(current + 1, lastCell));
                return answer;
            }
            // A key whose echo would not fit on the screen is refused, so the
            // answer never holds more than row 25 shows.
            const std::string echo = key.bytes();
            int width = static_cast<int>(echo.size());
            int first = cellAtCursor();
            if (cornerFilled || first + width - 1 > lastCell) continue;
            con.showCursor(true);
            con.write(echo);
            // An extended key fills two cells; the second is the last one written.
            current = first + width - 1;
            cornerFilled = current == lastCell;
            answer += echo;
        }
    }
}

bool askYesNo(Editor& ed, std::string_view question) {
    Console& con = ed.console;
    con.showCursor(false);
    clearPromptRow(ed);
    con.showCursor(true);
    con.write(std::string(question) + " (Y/N)");
    for (;;) {
        unsigned char code = ed.keyboard.readKey().code();
        if (code < 33) continue;
        char answer = upperAscii(static_cast<char>(code));
        con.write(std::string(1, answer));
        if (answer == 'Y' || answer == 'N') return answer == 'Y';
    }
}

std::string readConsoleLine(Editor& ed, bool hidden) {
    Console& con = ed.console;
    std::string text;
    // The cell each echoed character went to, so that Backspace erases that
    // very cell, also back across a row end.
    std::vector<std::pair<int, int>> echoed;
    // Once the bottom right cell is filled nothing more can be shown, and
    // what is typed is refused, as at the row-25 prompt.
    bool cornerFilled = false;
    con.showCursor(true);
    for (;;) {
        PcKey input = ed.keyboard.readKey();
        for (PcKey key : answerKeys(ed, input)) {
            if (key.isExtended()) continue;
            if (key == key::enter) {
                con.newLine();
                return text;
            }
            if (key == key::backspace) {
                if (text.empty()) continue;
                text.pop_back();
                if (hidden) continue;
                auto [row, col] = echoed.back();
                echoed.pop_back();
                con.moveTo(row, col);
                con.write(" ");
                con.moveTo(row, col);
                cornerFilled = false;
                continue;
            }
            if (!key.isPrintable()) continue;
            if (hidden) {
                text += key.bytes();
                continue;
            }
            if (cornerFilled) continue;
            echoed.emplace_back(con.cursorRow(), con.cursorCol());
            cornerFilled = echoed.back() == std::pair{Console::rows, Console::cols};
            con.write(key.bytes());
            text += key.bytes();
        }
    }
}

}  // namespace okupad
