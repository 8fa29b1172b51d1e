#include "screen/screen.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "model/text_form.hpp"
#include "core/changes.hpp"

namespace okupad {

namespace {

constexpr int figuresColumn = 12;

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

bool sameStatus(const Editor& ed, const StatusPicture& p, std::string_view blockStatus) {
    const EditorState& s = ed.state;
    const Console& con = ed.console;
    return p.drawn && p.rowWrites[0] == con.rowWrites(1) && p.rowWrites[1] == con.rowWrites(24) &&
           p.rowWrites[2] == con.rowWrites(25) && p.insertMode == s.insertMode && p.lineLength == s.layout.lineLength &&
           p.blankFg == con.foreground() && p.blankBg == con.background() && p.markFg == s.colours.markFg &&
           p.markBg == s.colours.markBg && p.documentName == s.session.document.name() && p.blockStatus == blockStatus &&
           p.menuTop == s.menu.texts[s.menu.index - 1] && p.menuBottom == s.menu.texts[s.menu.index % 6];
}

}  // namespace


void writeAt(Editor& ed, int row, int col, std::string_view text) {
    ed.console.moveTo(row, col);
    ed.console.write(text);
}

void clearPromptRow(Editor& ed) {
    writeAt(ed, Console::rows, 1, std::string(Console::cols, ' '));
    ed.console.moveTo(Console::rows, 1);
}

void writeRowText(Editor& ed, int row, int col, std::string_view text) {
    ed.console.moveTo(row, col);
    const int room = TypedRow::cells - col + 1;
    if (room <= 0) return;
    ed.console.write(text.substr(0, static_cast<std::size_t>(room)));
}

void drawDocumentRow(Editor& ed, int row, int line) {
    const std::string& text = ed.doc.line(line);
    writeRowText(ed, row, 1, text);
    std::size_t shown = std::min<std::size_t>(text.size(), TypedRow::cells);
    ed.console.write(blanks(Console::cols - shown));
}

void drawEndMarkers(Editor& ed) {
    for (int r = firstTextRow; r <= lastTextRow; ++r) {
        bool below = ed.state.window.topLine + r - 2 == ed.doc.lastLine();
        writeAt(ed, r, 80, std::string(1, static_cast<char>(below ? endMarkerChar : ' ')));
    }
}

void drawStatus(Editor& ed) {
    EditorState& s = ed.state;
    Console& con = ed.console;
    s.session.document.adoptPendingName();
    s.menu.texts[4] = s.layout.rulerText;
    const std::string_view blockStatus = std::string_view(s.block.status()).substr(0, 17);
    StatusPicture& picture = ed.statusPicture;
    if (sameStatus(ed, picture, blockStatus)) {
        // The rows show the drawing but for the figures written since, which it wiped.
        for (int c = figuresColumn; c < picture.figuresEnd; ++c) con.grid().set(1, c, picture.statusRow[c - 1]);
        picture.figuresEnd = 0;
        picture.rowWrites[0] = con.rowWrites(1);
        con.showCursor(false);
    } else {
        picture.blankFg = con.foreground();
        picture.blankBg = con.background();
        writeAt(ed, 1, 1, blanks(Console::cols));
        con.showCursor(false);
        useMarkColours(ed);
        writeAt(ed, 1, 1, s.insertMode ? "Insert    " : "F1 is Help");
        writeAt(ed, 1, s.layout.lineLength, "|");
        if (s.session.document.name().empty()) {
            writeAt(ed, 1, 35, "<UNTITLED>");
        } else {
            // A name too long to centre starts at column 1; what does not fit ends at column 80.
            int col = std::max(1, roundHalfEven((80.0 - static_cast<double>(s.session.document.name().size())) / 2));
            std::string shown = "<" + s.session.document.name() + ">";
            shown.resize(std::min<std::size_t>(shown.size(), 81 - col));
            writeAt(ed, 1, col, shown);
        }
        if (!blockStatus.empty()) writeAt(ed, 1, 64, blockStatus);
        writeAt(ed, 24, 1, s.menu.texts[s.menu.index - 1]);
        writeAt(ed, 25, 1, s.menu.texts[s.menu.index % 6]);
        picture.drawn = true;
        picture.insertMode = s.insertMode;
        picture.lineLength = s.layout.lineLength;
        picture.markFg = s.colours.markFg;
        picture.markBg = s.colours.markBg;
        picture.documentName = s.session.document.name();
        picture.blockStatus = blockStatus;
        picture.menuTop = s.menu.texts[s.menu.index - 1];
        picture.menuBottom = s.menu.texts[s.menu.index % 6];
        picture.statusRow = con.rowCells(1);
        picture.rowWrites = {con.rowWrites(1), con.rowWrites(24), con.rowWrites(25)};
        picture.figuresEnd = 0;
    }
    // A terminal of 24 rows may do without the menu texts, the upper one first.
    con.markSpare(24);
    con.markSpare(25);
    useTextColours(ed);
    if (!s.menu.notice.empty()) {
        // From column 40, or further left where that is needed to fit.
        const int length = static_cast<int>(std::min<std::size_t>(s.menu.notice.size(), Console::cols));
        writeAt(ed, Console::rows, 1, blanks(Console::cols));
        writeAt(ed, Console::rows, std::min(40, Console::cols + 1 - length), std::string_view(s.menu.notice).substr(0, Console::cols));
        s.menu.notice.clear();
    }
    if (s.window.cursorCol < s.layout.leftMargin || s.window.cursorCol > s.layout.lineLength) s.window.cursorCol = s.layout.leftMargin;
    s.window.cursorRow = std::clamp(s.window.cursorRow, firstTextRow, lastTextRow);
    con.moveTo(s.window.cursorRow, s.window.cursorCol);
    con.showCursor(false);
}

int memoryFigure(const Document& doc) {
    long free = static_cast<long>(std::min<std::size_t>(doc.freeMemory(), 65535));
    return static_cast<int>(std::max(0L, (free - 28000) / 1000));
}

void updateStatusNumbers(Editor& ed) {
    const EditorState& s = ed.state;
    ed.console.showCursor(false);
    // " " + numberItem(line) + "," + numberItem(column) + "    " + the figure in two places + " K ",
    // put together in place: it is written at every key.
    StatusFigures figures;
    auto item = [&figures](int n) {
        figures.add(n < 0 ? '-' : ' ');
        figures.addNumber(n < 0 ? -static_cast<long>(n) : n);
        figures.add(' ');
    };
    figures.add(' ');
    item(s.window.topLine + s.window.cursorRow - 1);
    figures.add(',');
    item(s.window.cursorCol);
    for (int i = 0; i < 4; ++i) figures.add(' ');
    const int figure = memoryFigure(ed.doc);
    if (figure < 10) figures.add(' ');
    figures.addNumber(figure);
    for (char c : {' ', 'K', ' '}) figures.add(c);
    const std::string_view text = figures.view();
    StatusPicture& picture = ed.statusPicture;
    const bool drawnSince = picture.drawn && picture.rowWrites[0] == ed.console.rowWrites(1);
    const auto length = static_cast<int>(text.size());
    writeAt(ed, 1, figuresColumn, text);
    if (drawnSince) {
        picture.rowWrites[0] = ed.console.rowWrites(1);
        picture.figuresEnd = std::min(Console::cols + 1, std::max(picture.figuresEnd, figuresColumn + length));
    }
}

void redrawWindow(Editor& ed) {
    EditorState& s = ed.state;
    useTextColours(ed);
    ed.console.clear();
    s.window.clearCount = ed.console.clearCount();
    drawStatus(ed);
    ed.console.moveTo(2, 1);
    ed.console.showCursor(false);
    int row = 1;
    for (int line = s.window.topLine + 1; line <= ed.doc.lastLine() && row < lastTextRow; ++line) {
        ++row;
        bool marked = s.block.shown() && line >= s.block.firstLine() && line <= s.block.lastLine();
        if (!marked) {
            drawDocumentRow(ed, row, line);
            continue;
        }
        std::string text = ed.doc.line(line);
        text.resize(79, ' ');
        int first = std::clamp(s.block.firstCol(), 1, 80);
        int last = std::clamp(s.block.lastCol(), first - 1, 79);
        writeAt(ed, row, 1, text.substr(0, first - 1));
        useMarkColours(ed);
        ed.console.write(text.substr(first - 1, last - first + 1));
        useTextColours(ed);
        ed.console.write(text.substr(last));
    }
    if (row < lastTextRow) writeAt(ed, row, 80, std::string(1, static_cast<char>(endMarkerChar)));
    if (s.wrap.pendingEchoRow != 0) {
        s.window.cursorRow = s.wrap.pendingEchoRow;
        s.wrap.pendingEchoRow = 0;
        writeRowText(ed, s.window.cursorRow, 1, s.wrap.pendingEchoText + " ");
    }
}

void nextMenu(Editor& ed) { ed.state.menu.index = ed.state.menu.index % 6 + 1; }

void storeRow(Editor& ed) {
    const WindowState& w = ed.state.window;
    if (ed.typedRow.store(ed.console, w.cursorRow, ed.doc, w.topLine + w.cursorRow - 1) == TypedRow::Stored::lineAtNewEnd)
        drawEndMarkers(ed);
    rowStored(ed);
}

const std::string& captureRow(Editor& ed) {
    const WindowState& w = ed.state.window;
    return ed.typedRow.capture(ed.console, w.cursorRow, ed.doc, w.topLine + w.cursorRow - 1);
}

void commitRow(Editor& ed) {
    EditorState& s = ed.state;
    const WindowState& w = s.window;
    TypedRow::Stored stored = ed.typedRow.commit(ed.console, w.cursorRow, ed.doc, w.topLine + w.cursorRow - 1);
    if (stored == TypedRow::Stored::notTyped) return;
    if (stored == TypedRow::Stored::lineAtNewEnd) drawEndMarkers(ed);
    rowStored(ed);
    if (s.block.shown()) {
        s.block.hide();
        redrawWindow(ed);
    }
}

}  // namespace okupad
