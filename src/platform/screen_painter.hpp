#pragma once
// Brings a terminal from what it shows to what a Console holds: only the
// cells that changed, with the terminal scrolling rows that moved and
// shifting the rest of a row where characters were inserted or deleted, and
// the cheapest cursor moves the terminal offers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cell_grid.hpp"
#include "platform/terminal_colours.hpp"
#include "platform/terminfo.hpp"

namespace okupad {

// The smallest terminal the console is shown on; it has one row fewer than
// the console.
constexpr int leastRows = CellGrid::rows - 1;

// The console row such a terminal leaves out: the upper menu row while it
// holds a menu text or nothing, else the lower menu row while that does,
// else the status row.
int rowLeftOut(const CellGrid& console);

class ScreenPainter {
public:
    // `utf8`: glyphs go out in UTF-8, else as their nearest ASCII characters.
    ScreenPainter(TerminalCapabilities caps, bool utf8, int rows, int cols);

    // The terminal's new size; what it shows becomes unknown.
    void resize(int rows, int cols);
    // The console row that terminal row `row` shows; 0 for none.
    int consoleRowAt(int row) const;
    bool fits() const { return rows_ >= leastRows && cols_ >= CellGrid::cols; }

    // The bytes that make the terminal show `console`, its cursor included.
    std::string paint(const CellGrid& console);
    // `text` alone on a cleared screen, for a terminal too small for the console.
    std::string paintMessage(std::string_view text);
    // Starts the full-screen mode; the next paint redraws everything.
    std::string enter();
    // Leaves the terminal as a shell expects it; the next paint redraws everything.
    std::string leave();
    // The bytes of leave(), for a crash path that cannot run code.
    std::string leaveSequence() const;
    // After leave(), for a program that borrows the terminal: a cleared
    // screen showing the console's text, without colours, and the cursor at
    // the start of the row below it.
    std::string handOver(const CellGrid& console) const;

private:
    static constexpr std::uint8_t unknown = 0xff;
    struct Look {  // a cell as the terminal shows it; a blank's foreground does not show
        unsigned char glyph = ' ';
        std::uint8_t fg = unknown;
        std::uint8_t bg = unknown;
        bool operator==(const Look&) const = default;
    };
    using Row = std::array<Look, CellGrid::cols>;
    using Grid = std::array<Row, CellGrid::rows>;
    struct TerminalState {  // what the terminal does with the next bytes
        int row = 0;  // 0: unknown
        int col = 0;
        bool wrapPending = false;  // written into the last column: the next character wraps
        bool penKnown = false;
        std::uint8_t penFg = 7;
        std::uint8_t penBg = 0;
        // The cursor's place is saved the first time the cursor stands at
        // (saveRow, saveCol); saveRow 0: it is not.
        int saveRow = 0;
        int saveCol = 0;
        bool saved = false;
        bool savedPenKnown = false;  // the pen when the place was saved
        std::uint8_t savedFg = 7;
        std::uint8_t savedBg = 0;
    };
    struct Draft : TerminalState {  // output under construction and the terminal state it leaves
        std::string bytes;
        Draft sameState() const {
            Draft s;
            static_cast<TerminalState&>(s) = *this;
            return s;
        }
        // `part`, begun as sameState() of this draft, goes out after it.
        void follow(const Draft& part) {
            bytes += part.bytes;
            static_cast<TerminalState&>(*this) = part;
        }
    };
    struct Plan {  // the order rows are painted in, and whether the cursor's place is saved
        std::vector<int> rows;
        // Saved where the cursor first stands where it ends, and restored at
        // the end instead of moving back.
        bool savesPlace = false;
        bool movesFirst = false;  // before any row, the cursor goes to where it ends
    };
    struct Shown {  // what the terminal shows, to try two ways of painting
        Grid shadow;
        int regionTop;
        int regionBottom;
        int cursorState;
    };

    static bool sameRow(const Row& a, const Row& b);
    static std::uint64_t rowHash(const Row& row);
    Look look(const Cell& cell) const;
    const TerminalStyle& style(std::uint8_t fg, std::uint8_t bg) const { return styles_[fg * 8 + bg]; }
    Look erased(const Draft& d) const;
    void startOver(Draft& d, const CellGrid& console);
    static std::uint8_t mostCommonBackground(const CellGrid& console);
    void clearScreen(Draft& d, const CellGrid& console);
    void paintAll(Draft& d, const Grid& next, const CellGrid& console);
    Shown onScreen() const { return Shown{shadow_, regionTop_, regionBottom_, cursorState_}; }
    void restore(const Shown& s);
    void scroll(Draft& d, const Grid& next);
    void scrollRegion(Draft& d, int top, int bottom, int count, const Grid& next);
    void eraseBelow(Draft& d, const Grid& next);
    void paintRows(Draft& d, const Grid& next, const CellGrid& console);
    void paintPlan(Draft& d, const Plan& plan, const Grid& next, const CellGrid& console);
    std::size_t planCost(const Draft& d, const Plan& plan, const Grid& next, const CellGrid& console);
    void paintRow(Draft& d, int row, const Row& want);
    void writeChanges(Draft& d, int row, Row& have, const Row& want) const;
    void put(Draft& d, int row, int col, const Look& cell) const;
    void setPen(Draft& d, const Look& cell) const;
    void moveTo(Draft& d, int row, int col) const;
    // moveTo, or a move to a few cells before and those cells, as `cells`
    // holds them and the terminal shows them, written again when that is shorter.
    void moveOver(Draft& d, int row, int col, const Row& cells) const;
    // Saves the cursor's place if the draft is to save it where the cursor stands now.
    void passBy(Draft& d) const;
    // `absolute`: the cursor's column is known but relative moves would not start from it.
    std::optional<std::string> horizontalMove(int from, int to, bool absolute = false) const;
    void placeCursor(Draft& d, const CellGrid& console);
    // The terminal row that shows console row `row`; 0 when it is left out.
    int shownAt(int row) const;

    // A capability with its parameters, formatted once.
    const std::string& formatted(std::string& slot, const std::string& capability, int first, int second = 0) const;

    TerminalCapabilities caps_;
    mutable std::array<std::string, std::size_t{CellGrid::rows} * CellGrid::cols> cursorAddress_;
    mutable std::array<std::string, CellGrid::cols + 1> columnAddress_;
    mutable std::array<std::string, CellGrid::cols + 1> cursorRight_;
    mutable std::array<std::string, CellGrid::rows + 1> rowAddress_;
    mutable std::array<std::string, 16> foreground_;
    mutable std::array<std::string, 8> background_;
    std::array<std::string, 256> glyphs_;
    std::array<bool, 256> blank_{};
    std::array<TerminalStyle, std::size_t{32} * 8> styles_{};
    bool colour_ = false;
    bool erasesInColour_ = false;  // erased cells take the pen's background
    int rows_;
    int cols_;
    int shownRows_;  // the terminal rows in use, at most the console's
    int leftOut_ = 0;  // the console row not shown; 0 when every row is
    int regionTop_ = 0;  // 0: unknown
    int regionBottom_ = 0;
    int cursorState_ = -1;  // 1 shown, 0 hidden, -1 unknown
    bool valid_ = false;
    std::uint64_t clearsSeen_ = 0;  // the console's clears painted so far
    Draft state_;
    Grid shadow_{};
};

}  // namespace okupad
