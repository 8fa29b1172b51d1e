/*
 * Checks ScreenPainter by playing the terminal: text is drawn into a Console, paint turns its grid
 * into bytes, TerminalModel carries those bytes out, and expectShows compares the result with the
 * console cell by cell. The painter sends only differences from what it believes is on the screen,
 * so the output of enter and of each later paint must reach the model in order, with none left
 * out. Random edits run this loop for three kinds of terminal. Other tests compare the exact
 * bytes, to hold the painter to its cheaper ways of moving, scrolling and erasing. The rest cover
 * a terminal of 24 rows, where one console row must be left out, and the drawing of code page 437.
 */
#include "platform/screen_painter.hpp"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/console.hpp"
#include "platform/terminal_colours.hpp"

namespace okupad {
namespace {

// The terminals the painter is checked against: an xterm, a terminal that
// erases in its default colours (screen, tmux), and a bare VT100.
TerminalCapabilities xtermCapabilities() {
    TerminalCapabilities caps;
    caps.clearScreen = "\x1b[H\x1b[2J";
    caps.clearToLineEnd = "\x1b[K";
    caps.clearToScreenEnd = "\x1b[J";
    caps.resetAttributes = "\x1b(B\x1b[m";
    caps.bold = "\x1b[1m";
    caps.blink = "\x1b[5m";
    caps.reverse = "\x1b[7m";
    caps.cursorInvisible = "\x1b[?25l";
    caps.cursorVisible = "\x1b[?12l\x1b[?25h";
    caps.carriageReturn = "\r";
    // A line feed serves as a plain move down that keeps the column, and TerminalModel treats it
    // that way too.
    caps.cursorDown = "\n";
    caps.cursorUp = "\x1b[A";
    caps.cursorLeft = "\b";
    // The literal is split because a hex escape takes every hex digit that follows: "\x1b7" would
    // be read as one character, 1b7.
    caps.saveCursor = "\x1b" "7";
    caps.restoreCursor = "\x1b" "8";
    caps.scrollForward = "\n";
    caps.scrollReverse = "\x1bM";
    caps.audibleBell = "\a";
    caps.enterFullScreen = "\x1b[?1049h";
    caps.exitFullScreen = "\x1b[?1049l";
    // These are terminfo parameter strings: %i adds one to the first two parameters, and %p1%d
    // prints the first. Row 4 and column 6, counted from zero, give ESC [5;7H.
    caps.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    caps.columnAddress = "\x1b[%i%p1%dG";
    caps.rowAddress = "\x1b[%i%p1%dd";
    caps.cursorRight = "\x1b[%p1%dC";
    caps.scrollRegion = "\x1b[%i%p1%d;%p2%dr";
    caps.scrollForwardBy = "\x1b[%p1%dS";
    caps.scrollReverseBy = "\x1b[%p1%dT";
    caps.insertCharacters = "\x1b[%p1%d@";
    caps.deleteCharacters = "\x1b[%p1%dP";
    // Picks the form by the colour number: below 8 it is 30 plus the number, below 16 it is 90
    // plus the number less 8, and above that the 256-colour form. So 3 gives 33, 12 gives 94 and
    // 200 gives 38;5;200.
    caps.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    caps.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    caps.colours = 256;
    caps.pairs = 65536;
    caps.backColourErase = true;
    caps.autoMargin = true;
    // Together with autoMargin this describes a cursor that stays on the last column after a
    // character is written there and wraps only with the next one; pending_ in TerminalModel is
    // that state.
    caps.eatsNewline = true;
    return caps;
}

TerminalCapabilities screenCapabilities() {
    // Whatever is not overridden below stays as in the xterm, so sideways shifts and scrolling by
    // several lines remain available.
    TerminalCapabilities caps = xtermCapabilities();
    caps.resetAttributes = "\x1b[m\x0f";
    caps.foreground = "\x1b[3%p1%dm";
    caps.background = "\x1b[4%p1%dm";
    caps.colours = 8;
    caps.pairs = 64;
    // The painter may no longer erase to get a coloured blank here: the model marks erased cells
    // as wrong for this terminal, so blanks have to be written.
    caps.backColourErase = false;
    return caps;
}

TerminalCapabilities vt100Capabilities() {
    // The strings not set here stay as TerminalCapabilities starts them. There are no colours, no
    // move up or to a column, no sideways shifts and no scrolling by several lines, so the painter
    // has to reach the same screen with full addresses and line feeds.
    TerminalCapabilities caps;
    caps.clearScreen = "\x1b[H\x1b[J";
    caps.clearToLineEnd = "\x1b[K";
    caps.clearToScreenEnd = "\x1b[J";
    caps.resetAttributes = "\x1b[m";
    caps.bold = "\x1b[1m";
    caps.reverse = "\x1b[7m";
    caps.carriageReturn = "\r";
    caps.cursorDown = "\n";
    caps.cursorLeft = "\b";
    caps.saveCursor = "\x1b" "7";
    caps.restoreCursor = "\x1b" "8";
    caps.scrollForward = "\n";
    caps.scrollReverse = "\x1bM";
    caps.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    caps.cursorRight = "\x1b[%p1%dC";
    caps.scrollRegion = "\x1b[%i%p1%d;%p2%dr";
    caps.autoMargin = true;
    caps.eatsNewline = true;
    return caps;
}

// What a terminal of those kinds shows after reading the painter's bytes.
class TerminalModel {
public:
    struct Shown {
        char32_t ch = ' ';
        TerminalStyle style;
        // It starts as true, so a cell that the painter never wrote or erased is counted as wrong
        // by expectShows.
        bool defaultColours = true;  // erased by a terminal that erases in its own colours
    };

    explicit TerminalModel(bool erasesInColour) : erasesInColour_(erasesInColour) {}

    // Nothing of an unfinished sequence is kept between calls, so each call must be given whole
    // escape sequences and whole UTF-8 characters.
    void feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            auto c = static_cast<unsigned char>(bytes[i]);
            if (c == 0x1b) {
                i = escape(bytes, i + 1);
            } else if (c < 0x20) {
                control(c);
                ++i;
            } else {
                char32_t ch = c;
                // The lead byte tells how many bytes follow, and the shifted mask keeps its
                // payload bits. For E2 95 94, extra is 2 and the mask 0F leaves 2; adding six bits
                // twice gives 95 and then 2554, the box corner.
                int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
                if (extra > 0) ch = c & (0x3F >> extra);
                for (int k = 1; k <= extra; ++k) ch = (ch << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
                print(ch);
                i += 1 + extra;
            }
        }
    }

    // Rows and columns count from 1, as in Console; only the arrays count from 0.
    const Shown& at(int row, int col) const { return cells_[row - 1][col - 1]; }
    int row() const { return row_; }
    int col() const { return col_; }
    bool cursorShown() const { return cursorShown_; }
    // Counts scroll operations, not lines: one sequence that scrolls by 11 lines adds 1, while
    // line feeds at the bottom add 1 each.
    int scrolls() const { return scrolls_; }

private:
    using Row = std::array<Shown, Console::cols>;

    // An erased cell takes the current background only on a terminal that erases in colour. On the
    // others it is flagged, and expectShows rejects it whatever the pen was.
    Shown blank() const {
        Shown s;
        s.style = pen_;
        s.defaultColours = !erasesInColour_;
        return s;
    }
    void control(unsigned char c) {
        if (c == '\r') {
            col_ = 1;
        } else if (c == '\n') {
            lineFeed();
        } else if (c == '\b') {
            col_ = std::max(1, col_ - 1);
        }
        pending_ = false;
    }
    // Only the bottom row of the scroll region scrolls. Elsewhere the cursor moves down and stops
    // at the last row, and the column never changes.
    void lineFeed() {
        if (row_ == bottom_)
            scrollUp(top_, 1);
        else if (row_ < Console::rows)
            ++row_;
    }
    void print(char32_t ch) {
        // The wrap put off by the last column happens now. After 80 characters on row 3 the cursor
        // is still at column 80; the 81st goes to row 4, column 1.
        if (pending_) {
            col_ = 1;
            lineFeed();
            pending_ = false;
        }
        Shown& cell = cells_[row_ - 1][col_ - 1];
        cell.ch = ch;
        cell.style = pen_;
        cell.defaultColours = false;
        if (col_ == Console::cols)
            pending_ = true;
        else
            ++col_;
    }
    // Moves the rows between from and bottom_ up by n and fills the freed ones at the bottom. Row
    // r lies at index r - 1, so cells_[r] is the row below it.
    void scrollUp(int from, int n) {
        ++scrolls_;
        for (int k = 0; k < n; ++k) {
            for (int r = from; r < bottom_; ++r) cells_[r - 1] = cells_[r];
            cells_[bottom_ - 1].fill(blank());
        }
    }
    void scrollDown(int from, int n) {
        ++scrolls_;
        for (int k = 0; k < n; ++k) {
            // Runs from the bottom upwards so that each row is copied before it is overwritten.
            for (int r = bottom_; r > from; --r) cells_[r - 1] = cells_[r - 2];
            cells_[from - 1].fill(blank());
        }
    }
    // Takes the index just after the escape character and returns the index just after the
    // sequence, where feed goes on reading.
    std::size_t escape(const std::string& bytes, std::size_t i) {
        char c = bytes[i];
        // Choosing a character set takes one more byte, such as the B in the xterm's reset string;
        // it has no effect on what the model shows.
        if (c == '(') return i + 2;
        if (c == '7') {  // the place and the pen, as an xterm saves them
            // The pen is saved with the place, so after a restore the painter is back in the old
            // colours without sending them again.
            saved_ = {row_, col_};
            savedPen_ = pen_;
            return i + 1;
        }
        if (c == '8') {
            row_ = saved_.first;
            col_ = saved_.second;
            pen_ = savedPen_;
            pending_ = false;
            return i + 1;
        }
        if (c == 'M') {
            // On the top row of the region the text moves down instead of the cursor, the mirror
            // image of lineFeed.
            if (row_ == top_)
                scrollDown(top_, 1);
            else
                row_ = std::max(1, row_ - 1);
            pending_ = false;
            return i + 1;
        }
        EXPECT_EQ(c, '[') << "unexpected escape " << c;
        ++i;
        bool priv = bytes[i] == '?';
        if (priv) ++i;
        std::vector<int> params;
        // -1 marks a parameter that was left out, so that arg can tell it from a number and put in
        // the default. ESC [H therefore means row 1, column 1.
        int value = -1;
        while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
            if (bytes[i] == ';') {
                params.push_back(value);
                value = -1;
            } else {
                value = (value < 0 ? 0 : value * 10) + (bytes[i] - '0');
            }
            ++i;
        }
        params.push_back(value);
        csi(priv, params, bytes[i]);
        return i + 1;
    }
    void csi(bool priv, const std::vector<int>& p, char final) {
        // A parameter that is missing, empty or zero takes the fallback, which is 1 for moves and
        // counts.
        auto arg = [&](std::size_t k, int fallback) { return k < p.size() && p[k] > 0 ? p[k] : fallback; };
        if (priv) {
            // Of the private modes only 25, the cursor, matters here; the ones for the full screen
            // and for blinking are read and passed over.
            if (p[0] == 25) cursorShown_ = final == 'h';
            return;
        }
        pending_ = false;
        Row& line = cells_[row_ - 1];
        switch (final) {
        case 'H':
            row_ = arg(0, 1);
            col_ = arg(1, 1);
            break;
        case 'G':
            col_ = arg(0, 1);
            break;
        case 'd':
            row_ = arg(0, 1);
            break;
        case 'A':  // stops at the region's top when it starts inside the region
            row_ = std::max(row_ >= top_ && row_ <= bottom_ ? top_ : 1, row_ - arg(0, 1));
            break;
        case 'C':
            col_ = std::min(Console::cols, col_ + arg(0, 1));
            break;
        // Setting the region also sends the cursor home, so the painter has to place it anew
        // afterwards. Without parameters the region becomes the whole screen.
        case 'r':
            top_ = arg(0, 1);
            bottom_ = arg(1, Console::rows);
            row_ = col_ = 1;
            break;
        case 'K':
            for (int k = col_; k <= Console::cols; ++k) line[k - 1] = blank();
            break;
        case 'J':
            // The fallback is 0 here, so a bare ESC [J erases from the cursor to the end of the
            // screen. Only 2 clears everything, and it leaves the cursor alone, which is why the
            // xterm's clearScreen goes home first.
            if (arg(0, 0) == 2) {
                for (auto& r : cells_) r.fill(blank());
                break;
            }
            for (int k = col_; k <= Console::cols; ++k) line[k - 1] = blank();
            for (int r = row_ + 1; r <= Console::rows; ++r) cells_[r - 1].fill(blank());
            break;
        // Cells from the cursor onwards move right, and what passes the last column is lost. The
        // copy runs from the right so that no cell is overwritten too early.
        case '@':
            for (int n = 0; n < arg(0, 1); ++n) {
                for (int k = Console::cols; k > col_; --k) line[k - 1] = line[k - 2];
                line[col_ - 1] = blank();
            }
            break;
        // The reverse of the insertion: the rest of the row moves left, and blanks come in at the
        // right edge.
        case 'P':
            for (int n = 0; n < arg(0, 1); ++n) {
                for (int k = col_; k < Console::cols; ++k) line[k - 1] = line[k];
                line[Console::cols - 1] = blank();
            }
            break;
        case 'S':
            scrollUp(top_, arg(0, 1));
            break;
        case 'T':
            scrollDown(top_, arg(0, 1));
            break;
        case 'm':
            sgr(p);
            break;
        default:
            // A sequence the model does not know fails the test instead of being skipped, so a new
            // capability string may need a new case here.
            ADD_FAILURE() << "unexpected sequence ending in " << final;
        }
    }
    void sgr(const std::vector<int>& p) {
        for (std::size_t k = 0; k < p.size(); ++k) {
            // An empty parameter counts as 0, so ESC [m resets the pen. Parameters apply from left
            // to right, so a reset at the front does not undo the colours after it.
            int v = p[k] < 0 ? 0 : p[k];
            if (v == 0) pen_ = TerminalStyle{};
            if (v == 1) pen_.bold = true;
            if (v == 5) pen_.blink = true;
            if (v == 7) pen_.reverse = true;
            if (v >= 30 && v <= 37) pen_.fg = static_cast<short>(v - 30);
            if (v >= 40 && v <= 47) pen_.bg = static_cast<short>(v - 40);
            // The bright codes 90 to 97 become colours 8 to 15, matching the second form in the
            // xterm's foreground string: 94 gives 12.
            if (v >= 90 && v <= 97) pen_.fg = static_cast<short>(v - 90 + 8);
        }
    }

    bool erasesInColour_;
    std::array<Row, Console::rows> cells_{};
    TerminalStyle pen_;
    TerminalStyle savedPen_;
    std::pair<int, int> saved_{1, 1};
    int row_ = 1;
    int col_ = 1;
    int top_ = 1;
    int bottom_ = Console::rows;
    // True after a character was written in the last column, until the next character wraps or a
    // control or cursor sequence cancels it.
    bool pending_ = false;
    bool cursorShown_ = true;
    int scrolls_ = 0;
};

struct Kind {
    const char* name;
    TerminalCapabilities caps;
};

// GoogleTest finds this by argument type and prints the short name for a parameter, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

std::vector<Kind> kinds() {
    return {{"xterm", xtermCapabilities()}, {"screen", screenCapabilities()}, {"vt100", vt100Capabilities()}};
}

// The terminal must show every cell of the console in its colours; a blank
// only needs its background, and colours the terminal chose itself count as
// wrong wherever the console has a cell.
void expectShows(const TerminalModel& model, const Console& console, const TerminalCapabilities& caps) {
    const bool colour = !caps.foreground.empty();
    int wrong = 0;
    for (int r = 1; r <= Console::rows; ++r) {
        for (int c = 1; c <= Console::cols; ++c) {
            const Cell& cell = console.cellAt(r, c);
            const TerminalModel::Shown& shown = model.at(r, c);
            // Works out the style with the same function for every kind, passing 0 colours for a
            // terminal without a foreground string, such as the VT100.
            TerminalStyle style = terminalStyle(cell.fg, cell.bg, colour ? caps.colours : 0, caps.pairs);
            // The comparison is with the ASCII form, so it fits only painters built with false as
            // their second argument, as all those compared here are.
            char32_t glyph = static_cast<unsigned char>(cp437ToAscii(cell.ch));
            bool ok = shown.ch == glyph && !shown.defaultColours && shown.style.bg == style.bg &&
                      shown.style.reverse == style.reverse;
            if (glyph != ' ') ok = ok && shown.style.fg == style.fg && shown.style.bold == style.bold;
            // Only the first three wrong cells are reported, so that one bad scroll does not fill
            // the log with up to 2000 messages.
            if (!ok && ++wrong <= 3)
                ADD_FAILURE() << "cell " << r << "," << c << " shows " << static_cast<int>(shown.ch) << " for "
                              << static_cast<int>(cell.ch);
        }
    }
    // The place is compared only while the console shows its cursor. A terminal without a string
    // to show the cursor is excused from the first check, not from the place.
    if (console.cursorShown()) {
        EXPECT_TRUE(model.cursorShown() || caps.cursorVisible.empty());
        EXPECT_EQ(model.row(), console.cursorRow());
        EXPECT_EQ(model.col(), console.cursorCol());
    }
}

std::string textOf(std::mt19937& random, int length) {
    // Six of the forty characters are blanks, so the texts have gaps, where the painter's rules
    // for blanks come into play.
    static const std::string letters = "abcdefghijklmnopqrstuvwxyz      ABCDEF.,";
    std::string text;
    // The remainder is taken directly because the numbers of mt19937 are fixed by the standard
    // while those of the distributions are not; a seed thus gives the same text with every
    // library.
    for (int i = 0; i < length; ++i) text += letters[random() % letters.size()];
    return text;
}

// A window of text as the editor draws it: every row cleared and drawn again.
void drawWindow(Console& console, const std::vector<std::string>& lines, int top, int status) {
    console.setColours(7, 0);
    console.clear();
    console.setColours(0, 7);
    console.moveTo(1, 1);
    console.write("Insert      " + std::to_string(status) + " , 1      <LESSON.OKU>");
    console.setColours(7, 0);
    for (int r = 2; r <= 23; ++r) {
        console.moveTo(r, 1);
        // The line with index top lands on row 2: with top 12, row 2 shows lines[12] and row 23
        // shows lines[33]. Rows past the end of the text stay blank.
        std::size_t line = static_cast<std::size_t>(top + r - 2);
        if (line < lines.size()) console.write(lines[line]);
    }
    console.setColours(0, 7);
    console.moveTo(24, 1);
    console.write("Esc-End F1-Help 2-Del 3-Top 4-Bot 5-Files");
    console.moveTo(25, 1);
    console.write("^ A-UPPER C-Copy/typeover D-Del to End");
    console.setColours(7, 0);
    console.moveTo(23, 1);
}

class PainterKinds : public ::testing::TestWithParam<Kind> {};

TEST_P(PainterKinds, RandomEditsAlwaysLeaveTheConsoleOnScreen) {
    const Kind& kind = GetParam();
    // The fixed seed makes every run take the same steps, so the step number in a failure message
    // can be reached again.
    std::mt19937 random(8);
    Console console;
    ScreenPainter painter(kind.caps, false, Console::rows, Console::cols);
    TerminalModel model(kind.caps.backColourErase);
    model.feed(painter.enter());
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i) lines.push_back(textOf(random, 40 + static_cast<int>(random() % 39)));
    int top = 0;
    for (int step = 0; step < 400; ++step) {
        switch (random() % 8) {
        case 0:
        case 1: {  // the window scrolls by a few lines either way
            top = std::clamp(top + static_cast<int>(random() % 25) - 12, 0, 170);
            drawWindow(console, lines, top, top + 1);
            break;
        }
        case 2: {  // a character inserted or deleted inside a row
            int row = 2 + static_cast<int>(random() % 22);
            int col = 1 + static_cast<int>(random() % 60);
            // Takes the text from col up to column 78, so even with one character inserted the
            // writing ends at column 79 and never reaches the last column. For col 10 that is 69
            // characters, or 70 after the insertion.
            std::string rest = console.rowText(row).substr(static_cast<std::size_t>(col - 1), 79 - col);
            console.moveTo(row, col);
            if (random() % 2 == 0)
                console.write(textOf(random, 1) + rest);
            else
                console.write(rest.substr(1) + " ");
            break;
        }
        case 3: {  // text in other colours
            console.setColours(static_cast<int>(random() % 32), static_cast<int>(random() % 8));
            console.moveTo(1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 80));
            // Up to 89 characters from any cell, so the text may pass the end of a row or start in
            // the last corner of the screen.
            console.write(textOf(random, static_cast<int>(random() % 90)));
            console.setColours(7, 0);
            break;
        }
        case 4:  // a screen of another colour
            console.setColours(15, 1);
            console.clear();
            console.moveTo(2, 1);
            console.write("Choose program to use:");
            console.setColours(7, 0);
            break;
        case 5:
            console.showCursor(random() % 3 != 0);
            console.moveTo(1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 80));
            break;
        default: {  // typing
            console.moveTo(2 + static_cast<int>(random() % 22), 1 + static_cast<int>(random() % 79));
            console.write(textOf(random, 1 + static_cast<int>(random() % 3)));
            break;
        }
        }
        model.feed(painter.paint(console.grid()));
        console.markFlushed();
        SCOPED_TRACE(testing::Message() << kind.name << " step " << step);
        expectShows(model, console, kind.caps);
        // Stops at the first bad step, because the model and the painter's idea of the screen
        // would disagree from then on and every later step would fail as well.
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, PainterKinds, ::testing::ValuesIn(kinds()));

// An xterm with its console, painter and model, kept in step: the constructor feeds the opening
// sequence, and paint sends one update, keeps its bytes in last for the test and compares the
// whole screen.
struct Painted {
    Console console;
    ScreenPainter painter{xtermCapabilities(), false, Console::rows, Console::cols};
    // True has to match backColourErase in the xterm's capabilities, or every erased cell would
    // count as wrong.
    TerminalModel model{true};
    std::string last;

    Painted() { model.feed(painter.enter()); }
    void paint() {
        last = painter.paint(console.grid());
        model.feed(last);
        console.markFlushed();
        expectShows(model, console, xtermCapabilities());
    }
};

TEST(ScreenPainter, AWindowMovedByOneLineIsScrolledByTheTerminal) {
    std::mt19937 random(3);
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) lines.push_back(textOf(random, 70));
    Painted p;
    drawWindow(p.console, lines, 0, 23);
    p.paint();
    drawWindow(p.console, lines, 1, 24);
    p.paint();
    EXPECT_EQ(p.model.scrolls(), 1);
    EXPECT_NE(p.last.find(lines[22]), std::string::npos);  // the row that came in
    EXPECT_EQ(p.last.find(lines[21]), std::string::npos);  // a row that moved
    EXPECT_LT(p.last.size(), 2 * lines[22].size()) << testing::PrintToString(p.last);
    // From top 1 to top 12 the text moves by 11 lines, still in one scroll operation. lines[12]
    // only goes from row 13 to row 2 and so must not be sent again.
    drawWindow(p.console, lines, 12, 35);  // a page
    p.paint();
    EXPECT_EQ(p.model.scrolls(), 2);
    EXPECT_EQ(p.last.find(lines[12]), std::string::npos);
}

void insertAt(Console& console, int row, int col, char c) {
    // The text from col to column 78 is written back one place to the right, ending at column 79,
    // so the last column is not touched.
    std::string rest = console.rowText(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(79 - col));
    console.moveTo(row, col);
    console.write(std::string(1, c) + rest);
}

void deleteAt(Console& console, int row, int col) {
    // Starts one cell after col, since the cell at col is the one that goes; the added blank fills
    // column 79.
    std::string rest = console.rowText(row).substr(static_cast<std::size_t>(col), static_cast<std::size_t>(79 - col));
    console.moveTo(row, col);
    console.write(rest + " ");
}

TEST(ScreenPainter, RowsShiftedSidewaysAreShiftedByTheTerminal) {
    Painted p;
    p.console.moveTo(2, 1);
    p.console.write("lesson text on cards");
    p.paint();
    insertAt(p.console, 2, 10, 'X');
    p.paint();
    // One place is opened and the X written into it. The text to the right must not be sent, which
    // the next check shows by a piece of it.
    EXPECT_NE(p.last.find("\x1b[1@X"), std::string::npos);
    EXPECT_EQ(p.last.find("t on c"), std::string::npos);
    deleteAt(p.console, 2, 10);
    p.paint();
    EXPECT_NE(p.last.find("\x1b[1P"), std::string::npos);
    EXPECT_EQ(p.last.find("t on c"), std::string::npos);
}

TEST(ScreenPainter, SendsNothingWhenNothingChangedAndLittleForACursorMove) {
    Painted p;
    p.console.moveTo(5, 5);
    p.console.write("some text");
    p.paint();
    p.paint();
    EXPECT_EQ(p.last, "");
    p.console.moveTo(5, 11);
    p.paint();
    // From column 14, just after the text, to column 11: three backspaces are shorter than an
    // address.
    EXPECT_EQ(p.last, "\b\b\b");
    p.console.moveTo(5, 3);
    p.paint();
    // From column 11 to column 3: a carriage return and two blanks take 3 bytes, against 8
    // backspaces or the 4 bytes of a column address.
    EXPECT_EQ(p.last, "\r  ");  // the blank cells on the way written again
    p.console.moveTo(6, 3);
    p.paint();
    // The line feed keeps column 3, so one byte is enough.
    EXPECT_EQ(p.last, "\n");
}

TEST(ScreenPainter, TypingWritesTheCharacterAndSavesTheCursorForTheStatusFigure) {
    Painted p;
    p.console.moveTo(1, 12);
    p.console.write(" 2 , 31 ");
    p.console.moveTo(5, 30);
    p.console.write("typed tex");
    p.paint();
    p.console.moveTo(5, 39);
    p.console.write("t");
    p.console.moveTo(1, 17);
    p.console.write("2");
    p.console.moveTo(5, 40);
    p.paint();
    // The typed letter comes first because the cursor already stands there. Then the place is
    // saved, the one changed digit on row 1 written (31 became 21), and the cursor brought back
    // with two bytes instead of a second address.
    EXPECT_EQ(p.last, "t\x1b" "7\x1b[1;17H2\x1b" "8");
    // A blank typed over a blank: the cell is written again to move on.
    p.console.moveTo(1, 17);
    p.console.write("3");
    p.console.moveTo(5, 41);
    p.paint();
    EXPECT_EQ(p.last, " \x1b" "7\x1b[1;17H3\x1b" "8");
}

TEST(ScreenPainter, ColoursChangeInOneSequenceAndBlankTailsAreErased) {
    Painted p;
    p.console.moveTo(3, 1);
    p.console.write("hello world and some more text");
    p.paint();
    p.console.setColours(0, 7);
    p.console.moveTo(3, 7);
    p.console.write("WORLD");
    p.console.setColours(7, 0);
    // 68 blanks from column 12 end at column 79, which leaves the console's cursor at column 80.
    p.console.write(std::string(68, ' '));
    p.paint();
    // Both colours go into one sequence for WORLD. The blanks after it need only their background,
    // so just that is changed before the rest of the row is erased, and erasing leaves the cursor
    // where it was, so the move to column 80 comes last.
    EXPECT_EQ(p.last, "\x1b[7G\x1b[30;47mWORLD\x1b[40m\x1b[K\x1b[80G");
}

TEST(ScreenPainter, AClearedConsoleClearsTheTerminalWhenThatIsShorter) {
    std::mt19937 random(5);
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) lines.push_back(textOf(random, 70));
    Painted p;
    drawWindow(p.console, lines, 0, 1);
    p.paint();
    p.console.setColours(15, 1);
    p.console.clear();
    p.console.moveTo(2, 1);
    p.console.write("Choose program to use:");
    p.paint();
    EXPECT_NE(p.last.find("\x1b[H\x1b[2J"), std::string::npos);
    EXPECT_LT(p.last.size(), 60u) << testing::PrintToString(p.last);
    // Rows below some row turning blank are erased at once.
    p.console.moveTo(4, 1);
    p.console.write(lines[0]);
    p.console.moveTo(5, 1);
    p.console.write(lines[1]);
    p.paint();
    p.console.moveTo(4, 1);
    // 160 blanks cover rows 4 and 5 exactly. Everything from row 4 down is then blank, and one
    // erasure to the end of the screen serves for both rows.
    p.console.write(std::string(160, ' '));
    p.paint();
    EXPECT_NE(p.last.find("\x1b[J"), std::string::npos) << testing::PrintToString(p.last);
}

TEST(ScreenPainter, KnowsWhereTheCursorIsAfterTheLastColumn) {
    Painted p;
    p.paint();
    p.console.moveTo(3, 78);
    // The three letters fill columns 78 to 80, so the terminal's cursor is left waiting to wrap.
    p.console.write("end");
    p.console.moveTo(3, 77);
    p.paint();
    EXPECT_EQ(p.last.substr(p.last.size() - 5), "\x1b[77G") << "no relative move from a cursor waiting to wrap";
    // Where the row's writing passes the cursor's place, that place is saved and restored instead.
    p.console.moveTo(3, 78);
    p.console.write("END");
    p.console.moveTo(3, 79);
    p.paint();
    // The blank at column 77 is written again to step to 78, and the E leads to 79, where the
    // cursor must end. That place is saved, ND is written, and the cursor returns.
    EXPECT_EQ(p.last, " E\x1b" "7ND\x1b" "8");
}

TEST(ScreenPainter, SavesTheCursorsPlaceWhereARowsWritingPassesIt) {
    Painted p;
    p.console.moveTo(1, 17);
    p.console.write("31");
    p.console.moveTo(2, 1);
    p.console.write("lesson text on cards");
    p.console.moveTo(2, 8);
    p.paint();
    p.console.moveTo(2, 8);
    p.console.write("TEXT ON CARDS");
    p.console.moveTo(1, 18);
    p.console.write("2");
    p.console.moveTo(2, 9);
    p.paint();
    // The T leads to column 9, the final place, which is saved there. The rest of the row ends
    // with the cursor at column 21; one move up and three backspaces reach column 18 of row 1 for
    // the changed digit. The single restore then serves for both rows.
    EXPECT_EQ(p.last, "T\x1b" "7EXT ON CARDS\x1b[A\b\b\b2\x1b" "8");
}

TEST(ScreenPainter, MovesUpAndWritesAnUnchangedCellAgainWhenThatIsShorterThanAnAddress) {
    Painted p;
    p.console.moveTo(1, 17);
    p.console.write("31");
    p.console.moveTo(2, 1);
    p.console.write("lesson text");
    p.console.moveTo(2, 17);
    p.paint();
    p.console.moveTo(1, 18);
    p.console.write("2");
    p.console.moveTo(2, 17);
    p.paint();
    // One up from column 17 lands on the unchanged 3; writing it again steps to column 18, where
    // the 2 belongs. That is 4 bytes before the new digit, against 7 for ESC [1;18H. Searching
    // backwards from position 0 tests whether the string starts with this text.
    EXPECT_EQ(p.last.rfind("\x1b[A32", 0), 0u) << testing::PrintToString(p.last);
}

TEST(ScreenPainter, RepaintsEverythingAfterResizeAndLeavesWithTheWholeScreenScrolling) {
    Painted p;
    p.console.moveTo(3, 3);
    p.console.write("kept");
    p.paint();
    p.painter.resize(30, 100);
    EXPECT_TRUE(p.painter.fits());
    // These bytes are not fed to the model, whose size is fixed. After a resize the painter may
    // assume nothing about the screen, so it must clear it and send the unchanged text again.
    std::string repaint = p.painter.paint(p.console.grid());
    EXPECT_NE(repaint.find("\x1b[H\x1b[2J"), std::string::npos);
    EXPECT_NE(repaint.find("kept"), std::string::npos);
    p.painter.resize(20, 80);
    EXPECT_FALSE(p.painter.fits());
    EXPECT_NE(p.painter.paintMessage("Terminal too small").find("Terminal too small"), std::string::npos);
    p.painter.resize(25, 80);
    std::string leave = p.painter.leave();
    // The scroll region has to span all 25 rows again before the full screen is left, or whatever
    // runs next would scroll only part of the terminal.
    EXPECT_EQ(leave.rfind("\x1b[1;25r", 0), 0u);
    EXPECT_NE(leave.find("\x1b[?1049l"), std::string::npos);
    EXPECT_EQ(leave, p.painter.leaveSequence());
}

// A terminal of 24 rows shows the console without one row: the upper menu
// row while it holds a menu, else the lower one, and the status row when
// both hold what the author must see.
void expectShowsWithout(const TerminalModel& model, const Console& console, int leftOut) {
    for (int row = 1; row <= 24; ++row) {
        // Rows above the missing one keep their number and the rest move up by one: with 24 left
        // out, terminal row 24 shows console row 25. With 1 left out, every row moves up.
        const int shown = row < leftOut ? row : row + 1;
        std::string text;
        for (int c = 1; c <= Console::cols; ++c) text += static_cast<char>(model.at(row, c).ch);
        EXPECT_EQ(text, console.rowText(shown)) << "terminal row " << row;
    }
}

TEST(ScreenPainter, OnTwentyFourRowsLeavesOutTheRowThatMattersLeast) {
    std::mt19937 random(5);
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) lines.push_back(textOf(random, 70));
    Console console;
    ScreenPainter painter(xtermCapabilities(), false, 24, Console::cols);
    EXPECT_TRUE(painter.fits());
    TerminalModel model(true);
    model.feed(painter.enter());
    auto paint = [&] {
        model.feed(painter.paint(console.grid()));
        console.markFlushed();
    };
    drawWindow(console, lines, 0, 1);
    // The marks are set again after each drawing of the window. Writing the warning into row 24
    // below, without a new mark, must make that row count as needed again.
    console.grid().markSpare(24);
    console.grid().markSpare(25);
    paint();
    expectShowsWithout(model, console, 24);

    console.moveTo(24, 1);
    console.write("WARNING...ONLY 100 LINES PLACED USED");
    paint();
    expectShowsWithout(model, console, 25);
    drawWindow(console, lines, 1, 2);
    console.grid().markSpare(24);
    console.grid().markSpare(25);
    paint();
    expectShowsWithout(model, console, 24);
    // Bringing the menu row back and moving the text by a line may cost one scroll at most,
    // counted from the start of the test.
    EXPECT_LE(model.scrolls(), 1);

    // A screen of messages that runs down to the bottom row.
    console.clear();
    for (int r = 1; r <= 25; ++r) {
        console.moveTo(r, 1);
        console.write("message " + std::to_string(r));
    }
    paint();
    expectShowsWithout(model, console, 1);
}

struct LeftOutCase {
    const char* name;
    const char* row24;  // nullptr: the menu text
    const char* row25;
    // The row with the cursor must stay visible even if it is blank, as the last case in the table
    // shows.
    int cursorRow;
    int leftOut;
};

void PrintTo(const LeftOutCase& c, std::ostream* os) { *os << c.name; }

class LeftOut : public ::testing::TestWithParam<LeftOutCase> {};

TEST_P(LeftOut, IsTheRowThatMattersLeast) {
    const LeftOutCase& c = GetParam();
    Console console;
    console.moveTo(1, 1);
    console.write("status");
    for (int row : {24, 25}) {
        const char* text = row == 24 ? c.row24 : c.row25;
        console.moveTo(row, 1);
        console.write(text != nullptr ? text : "Esc-End F1-Help");
        // Only the menu text is marked as spare. An empty string is a row that is simply blank,
        // which may also be left out.
        if (text == nullptr) console.grid().markSpare(row);
    }
    console.moveTo(c.cursorRow, 1);
    // Asks the choice directly from the grid, with no painter or terminal involved.
    EXPECT_EQ(rowLeftOut(console.grid()), c.leftOut);
}

// With one needed row among the last two, the other is left out. When both are spare, 24 goes;
// when both are needed, row 1 with the status goes instead. A blank row 25 becomes needed when the
// cursor stands on it, which makes the last case give 1 and not 25.
INSTANTIATE_TEST_SUITE_P(
    Rows, LeftOut,
    ::testing::Values(LeftOutCase{"bothMenus", nullptr, nullptr, 2, 24},
                      LeftOutCase{"aPromptBelowTheMenu", nullptr, "File to be saved (.OKU): ", 25, 24},
                      LeftOutCase{"aMessageAboveTheMenu", "WARNING", nullptr, 2, 25},
                      LeftOutCase{"aMessageAboveABlankRow", "Path not found", "", 20, 25},
                      LeftOutCase{"aBlankRowAboveAPrompt", "", "Enter choice", 25, 24},
                      LeftOutCase{"twoMessages", "Could not assign ALT key =QQ", "Press Enter: ", 25, 1},
                      LeftOutCase{"theCursorOnABlankLastRow", "Press Enter: ", "", 25, 1}));

TEST(ScreenPainter, DrawsCodePage437InUtf8OrAscii) {
    Console console;
    console.moveTo(1, 1);
    console.write("\xc9\xcd\xbb");  // a box corner and line
    std::string ascii = ScreenPainter(xtermCapabilities(), false, Console::rows, Console::cols).paint(console.grid());
    EXPECT_NE(ascii.find(std::string{cp437ToAscii(0xc9), cp437ToAscii(0xcd), cp437ToAscii(0xbb)}), std::string::npos);
    // The name is copied into a string because a later setlocale call may overwrite the buffer the
    // pointer leads to.
    std::string previous = std::setlocale(LC_CTYPE, nullptr);
    // By now the ASCII half has been checked, so a system without this locale skips only the UTF-8
    // half.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    std::string utf8 = ScreenPainter(xtermCapabilities(), true, Console::rows, Console::cols).paint(console.grid());
    // The old locale is put back before the check, so the tests that follow run under it whatever
    // the result.
    std::setlocale(LC_CTYPE, previous.c_str());
    EXPECT_NE(utf8.find("\u2554\u2550\u2557"), std::string::npos);
}

}  // namespace
}  // namespace okupad
