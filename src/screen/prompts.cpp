#include "screen/prompts.hpp"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "screen/screen.hpp"

namespace okupad {

namespace {
constexpr int escKey = 27;
constexpr int backspaceKey = 8;
constexpr int enterKey = 13;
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
        std::string key = ed.keyboard.readKey();
        if (key.empty()) continue;
        if (key.size() == 1 && key[0] == escKey) return std::nullopt;
        if (key == extendedKey(scan::f1)) return answer;
        if (key.size() == 1 && key[0] == backspaceKey) {
            if (answer.empty()) continue;
            answer.pop_back();
            moveToCell(current);
            con.write("  ");
            moveToCell(current);
            current = std::max(0, current - 1);
            cornerFilled = false;
            continue;
        }
        if (key.size() == 1 && key[0] == enterKey) {
            moveToCell(std::min(current + 1, lastCell));
            return answer;
        }
        // A key whose echo would not fit on the screen is refused, so the
        // answer never holds more than row 25 shows.
        int width = static_cast<int>(key.size());
        int first = cellAtCursor();
        if (cornerFilled || first + width - 1 > lastCell) continue;
        con.showCursor(true);
        con.write(key);
        // An extended key fills two cells; the second is the last one written.
        current = first + width - 1;
        cornerFilled = current == lastCell;
        answer += key;
    }
}

bool askYesNo(Editor& ed, std::string_view question) {
    Console& con = ed.console;
    con.showCursor(false);
    clearPromptRow(ed);
    con.showCursor(true);
    con.write(std::string(question) + " (Y/N)");
    for (;;) {
        std::string key = ed.keyboard.readKey();
        auto code = static_cast<unsigned char>(key[0]);
        if (code < 33) continue;
        char answer = static_cast<char>(code < 128 ? std::toupper(code) : code);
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
        std::string key = ed.keyboard.readKey();
        if (key.size() != 1) continue;
        auto code = static_cast<unsigned char>(key[0]);
        if (code == enterKey) {
            con.newLine();
            return text;
        }
        if (code == backspaceKey) {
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
        if (code < 32) continue;
        if (hidden) {
            text += key;
            continue;
        }
        if (cornerFilled) continue;
        echoed.emplace_back(con.cursorRow(), con.cursorCol());
        cornerFilled = echoed.back() == std::pair{Console::rows, Console::cols};
        con.write(key);
        text += key;
    }
}

}  // namespace okupad
