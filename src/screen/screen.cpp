/*
 * Draws the editor's screen through the console: the status row, the two menu rows, the document
 * rows between them, and notices on row 25. A picture of the last status drawing is kept in the
 * editor, so that drawStatus() can leave unchanged rows alone and just wipe the figures for line,
 * column and memory written over them. Those figures are first owed and then written by
 * writeOwedStatusNumbers(); drawStatus() drops what is still owed. drawWindow() clears the screen,
 * then draws the status and after it the text.
 */
#include "screen/screen.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "model/text_form.hpp"

namespace okupad {

namespace {

constexpr int figuresColumn = 12;
// Where a long document name may go: past the widest status figures
// ("  1500 , 80     37 K " from column 12), before the block note.
constexpr int longNameColumn = 34;
constexpr int blockNoteColumn = 64;

// The status figures' text, built without allocating.
class StatusFigures {
public:
    void add(char c) {
        if (size_ < text_.size()) text_[size_++] = c;
    }
    void addNumber(long n) {
        std::array<char, 24> digits{};
        const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
        for (const char* p = digits.data(); p != end; ++p) add(*p);
    }
    std::string_view view() const { return {text_.data(), size_}; }

private:
    std::array<char, 48> text_{};
    std::size_t size_ = 0;
};

std::string_view blanks(std::size_t count) {
    static const std::string row(Console::cols, ' ');
    return std::string_view(row).substr(0, count);
}

// The menu text numbered `index` (1 to 6); the fifth is the ruler.
std::string_view menuText(const EditorState& s, int index) {
    return index == 5 ? std::string_view(s.layout.rulerText) : std::string_view(s.menu.text(index));
}

StatusContent<std::string_view> statusContent(const EditorState& s, const Document& doc, const Console& con) {
    StatusContent<std::string_view> c;
    c.insertMode = s.insertMode;
    c.lineLength = s.layout.lineLength;
    c.documentName = s.session.document.name();
    // From column 64, 17 characters reach column 80 and no further, so the note cannot wrap into
    // row 2.
    c.blockStatus = std::string_view(s.block.status()).substr(0, 17);
    c.menuTop = menuText(s, s.menu.index());
    c.menuBottom = menuText(s, s.menu.index() % 6 + 1);
    // drawStatusRows() blanks row 1 in the colours in force when it is called, so a change of
    // these must count as a change of content.
    c.blankFg = con.foreground();
    c.blankBg = con.background();
    c.markFg = s.colours.markFg;
    c.markBg = s.colours.markBg;
    c.endMarker = s.window.topLine() >= doc.lastLine();
    return c;
}

void drawStatusRows(Editor& ed, const StatusContent<std::string_view>& c) {
    Console& con = ed.console;
    writeAt(ed, Row(1), Col(1), blanks(Console::cols));
    con.showCursor(false);
    useMarkColours(ed);
    writeAt(ed, Row(1), Col(1), c.insertMode ? "Insert    " : "F1 is Help");
    writeAt(ed, Row(1), Col(c.lineLength), "|");
    if (c.documentName.empty()) {
        writeAt(ed, Row(1), Col(35), "<UNTITLED>");
    } else {
        // A name that fits between the figures and the block note is centred;
        // a longer one shows its end there.
        constexpr auto room = static_cast<std::size_t>(blockNoteColumn - longNameColumn);
        // Room is 64 - 34 = 30 cells and the angle brackets take two, so names of up to 28
        // characters are centred. One of 40 becomes three dots and its last 25 characters, in
        // columns 34 to 63 with its brackets.
        const bool fits = c.documentName.size() + 2 <= room;
        std::string shown = "<";
        shown += fits ? std::string(c.documentName) : nameEnd(c.documentName, room - 2);
        shown += '>';
        const int col = fits ? roundHalfEven((80.0 - static_cast<double>(c.documentName.size())) / 2) : longNameColumn;
        writeAt(ed, Row(1), Col(col), shown);
    }
    if (!c.blockStatus.empty()) writeAt(ed, Row(1), Col(blockNoteColumn), c.blockStatus);
    if (c.endMarker) {
        useTextColours(ed);
        writeAt(ed, Row(1), Col(80), std::string(1, static_cast<char>(endMarkerChar)));
        useMarkColours(ed);
    }
    writeAt(ed, Row(24), Col(1), c.menuTop);
    writeAt(ed, Row(25), Col(1), c.menuBottom);
}

// Goes by the rowWrites() values kept with the picture instead of comparing cells; a difference in
// one of the three rows is enough for a full redraw.
bool rowsUnchangedSince(const Console& con, const ScreenPicture& picture) {
    return picture.rowWrites[0] == con.rowWrites(1) && picture.rowWrites[1] == con.rowWrites(24) &&
           picture.rowWrites[2] == con.rowWrites(25);
}

}  // namespace


void writeAt(Editor& ed, Row row, Col col, std::string_view text) {
    ed.console.moveTo(row, col);
    ed.console.write(text);
}

std::string nameEnd(std::string_view name, std::size_t width) {
    if (name.size() <= width) return std::string(name);
    if (width <= 3) return std::string(width, '.');
    return "..." + std::string(name.substr(name.size() - (width - 3)));
}

void clearPromptRow(Editor& ed) {
    writeAt(ed, Row(Console::rows), Col(1), std::string(Console::cols, ' '));
    // The blanks ended in the bottom right cell, after which the console drops all text; moving
    // the cursor makes it take text again.
    ed.console.moveTo(Console::rows, 1);
}

void writeRowText(Editor& ed, Row row, Col col, std::string_view text) {
    ed.console.moveTo(row, col);
    const int room = TypedRow::cells - col + 1;
    if (room <= 0) return;
    ed.console.write(text.substr(0, static_cast<std::size_t>(room)));
}

void drawDocumentRow(Editor& ed, Row row, Line line) {
    const std::string& text = ed.doc.line(line);
    writeRowText(ed, Row(row), Col(1), text);
    std::size_t shown = std::min<std::size_t>(text.size(), TypedRow::cells);
    // Goes on where the text ended and reaches column 80, so the rest of an older, longer line and
    // an end marker are wiped.
    ed.console.write(blanks(Console::cols - shown));
}

void drawEndMarkers(Editor& ed) {
    for (int r = Window::firstRow; r <= Window::lastRow; ++r) {
        bool below = ed.state.window.topLine() + r - 2 == ed.doc.lastLine();
        writeAt(ed, Row(r), Col(80), std::string(1, static_cast<char>(below ? endMarkerChar : ' ')));
    }
}

void drawStatus(Editor& ed) {
    const EditorState& s = ed.state;
    Console& con = ed.console;
    const StatusContent<std::string_view> content = statusContent(s, ed.doc, con);
    ScreenPicture& picture = ed.picture;
    // Either way every cell that figures owed would have written is drawn again.
    picture.owedFigures.clear();
    if (picture.content && picture.content->fields() == content.fields() && rowsUnchangedSince(con, picture)) {
        // The rows show the drawing but for the figures written since, which it wiped.
        for (int c = figuresColumn; c < picture.figuresEnd; ++c) con.grid().set(1, c, picture.statusRow[c - 1]);
        picture.figuresEnd = 0;
        // Taken after the wiping, so that its own cell writes do not pass for a foreign change at
        // the next call.
        picture.rowWrites[0] = con.rowWrites(1);
        con.showCursor(false);
    } else {
        drawStatusRows(ed, content);
        picture.content.emplace();
        picture.content->fields() = content.fields();
        // Kept while the row is still without figures: these cells are what later wipes them.
        picture.statusRow = con.rowCells(1);
        picture.rowWrites = {con.rowWrites(1), con.rowWrites(24), con.rowWrites(25)};
        picture.figuresEnd = 0;
    }
    // A terminal of 24 rows may do without the menu texts, the upper one first.
    con.markSpare(24);
    con.markSpare(25);
    useTextColours(ed);
    con.moveTo(s.window.cursorRow(), s.window.cursorCol());
    con.showCursor(false);
}

void showTextCursor(Editor& ed) {
    ed.console.moveTo(ed.state.window.cursorRow(), ed.state.window.cursorCol());
    ed.console.showCursor(true);
}

void drawNotice(Editor& ed, std::string_view notice) {
    // From column 40, or further left where that is needed to fit.
    const int length = static_cast<int>(std::min<std::size_t>(notice.size(), Console::cols));
    useTextColours(ed);
    writeAt(ed, Row(Console::rows), Col(1), blanks(Console::cols));
    writeAt(ed, Row(Console::rows), Col(std::min(40, Console::cols + 1 - length)), notice.substr(0, Console::cols));
    ed.console.moveTo(ed.state.window.cursorRow(), ed.state.window.cursorCol());
}

// Free memory counts up to 65535 and its first 28000 not at all, in whole thousands: 40500 gives
// 12, anything below 29000 gives 0 and the most is 37, so the figure never needs more than two
// digits.
int memoryFigure(const Document& doc) {
    long free = static_cast<long>(std::min<std::size_t>(doc.freeMemory(), 65535));
    return static_cast<int>(std::max(0L, (free - 28000) / 1000));
}

namespace {

OwedFigures::Figures statusFigures(const Editor& ed) {
    const Window& w = ed.state.window;
    OwedFigures::Figures f{w.cursorLine(), w.cursorCol(), memoryFigure(ed.doc)};
    // Counted by comparisons: this runs at every key.
    auto digits = [](long n) {
        std::size_t count = 1;
        for (unsigned long long bound = 10; static_cast<unsigned long long>(n) >= bound; bound *= 10) ++count;
        return count;
    };
    auto item = [&digits](int n) { return 2 + digits(n < 0 ? -static_cast<long>(n) : n); };
    f.length = 1 + item(f.line) + 1 + item(f.column) + 4 + (f.memory < 10 ? 1 : 0) + digits(f.memory) + 3;
    return f;
}

// " " + numberItem(line) + "," + numberItem(column) + "    " + the figure in two places + " K ",
// put together in place: it is written at every key the screen is shown after.
StatusFigures textOf(const OwedFigures::Figures& f) {
    StatusFigures figures;
    auto item = [&figures](int n) {
        figures.add(n < 0 ? '-' : ' ');
        figures.addNumber(n < 0 ? -static_cast<long>(n) : n);
        figures.add(' ');
    };
    figures.add(' ');
    item(f.line);
    figures.add(',');
    item(f.column);
    for (int i = 0; i < 4; ++i) figures.add(' ');
    if (f.memory < 10) figures.add(' ');
    figures.addNumber(f.memory);
    for (char c : {' ', 'K', ' '}) figures.add(c);
    return figures;
}

void writeFigures(Editor& ed, std::string_view text) {
    ScreenPicture& picture = ed.picture;
    // Asked before writing, as the write below changes the count. If the row was still as drawn,
    // the new count is taken over and the figures can be wiped singly; if not, the stale count
    // makes drawStatus() draw the rows in full.
    const bool drawnSince = picture.content && picture.rowWrites[0] == ed.console.rowWrites(1);
    const auto length = static_cast<int>(text.size());
    writeAt(ed, Row(1), Col(figuresColumn), text);
    if (drawnSince) {
        picture.rowWrites[0] = ed.console.rowWrites(1);
        // The column after the last one written, at most 81; 18 cells from column 12 give 30. The
        // larger end is kept, since a shorter text leaves the tail of a longer one standing.
        picture.figuresEnd = std::min(Console::cols + 1, std::max(picture.figuresEnd, figuresColumn + length));
    }
}

}  // namespace

void oweStatusNumbers(Editor& ed) { ed.picture.owedFigures.add(statusFigures(ed)); }

// False when nothing was owed. Otherwise the cursor is left hidden on row 1 after the figures,
// until showTextCursor() or another move places it.
bool writeOwedStatusNumbers(Editor& ed) {
    OwedFigures& owed = ed.picture.owedFigures;
    if (owed.figures().empty()) return false;
    ed.console.showCursor(false);
    for (const OwedFigures::Figures& f : owed.figures()) writeFigures(ed, textOf(f).view());
    owed.clear();
    return true;
}

void updateStatusNumbers(Editor& ed) {
    oweStatusNumbers(ed);
    writeOwedStatusNumbers(ed);
}

void drawWindow(Editor& ed) {
    const EditorState& s = ed.state;
    useTextColours(ed);
    ed.console.clear();
    ed.picture.windowClearCount = ed.console.clearCount();
    drawStatus(ed);
    ed.console.moveTo(2, 1);
    ed.console.showCursor(false);
    int row = 1;
    for (int line = s.window.topLine() + 1; line <= ed.doc.lastLine() && row < Window::lastRow; ++line) {
        ++row;
        bool marked = s.block.shown() && line >= s.block.firstLine() && line <= s.block.lastLine();
        if (!marked) {
            drawDocumentRow(ed, Row(row), Line(line));
            continue;
        }
        std::string text = ed.doc.line(line);
        // Filled up to 79 cells so that the block also shows past the end of a short line.
        text.resize(79, ' ');
        int first = std::clamp(s.block.firstCol(), 1, 80);
        // With last no less than first - 1, the lengths below cannot be negative. Columns 5 to 10
        // give 4 plain, 6 marked and 69 plain characters; a block starting past column 79 marks
        // none.
        int last = std::clamp(s.block.lastCol(), first - 1, 79);
        writeAt(ed, Row(row), Col(1), text.substr(0, first - 1));
        useMarkColours(ed);
        ed.console.write(text.substr(first - 1, last - first + 1));
        useTextColours(ed);
        ed.console.write(text.substr(last));
    }
    // Row is that of the last line drawn, or 1 when there was none; a full window gets no marker.
    if (row < Window::lastRow) writeAt(ed, Row(row), Col(80), std::string(1, static_cast<char>(endMarkerChar)));
}

}  // namespace okupad
