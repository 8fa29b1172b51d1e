#include "screen/screen.hpp"

#include <algorithm>
#include <string>

#include "model/text_form.hpp"

namespace okupad {

void useTextColours(Editor& ed) { ed.console.setColours(ed.state.colours.textFg, ed.state.colours.textBg); }
void useMarkColours(Editor& ed) { ed.console.setColours(ed.state.colours.markFg, ed.state.colours.markBg); }

void writeAt(Editor& ed, int row, int col, std::string_view text) {
    ed.console.moveTo(row, col);
    ed.console.write(text);
}

void clearPromptRow(Editor& ed) {
    writeAt(ed, Console::rows, 1, std::string(Console::cols, ' '));
    ed.console.moveTo(Console::rows, 1);
}

void drawDocumentRow(Editor& ed, int row, int line) {
    std::string text = ed.doc.line(line);
    if (text.size() < 80) text.resize(80, ' ');
    writeAt(ed, row, 1, text);
}

void drawEndMarkers(Editor& ed) {
    for (int r = firstTextRow; r <= lastTextRow; ++r) {
        bool below = ed.state.window.topLine + r - 2 == ed.doc.lastLine();
        writeAt(ed, r, 80, std::string(1, static_cast<char>(below ? endMarkerChar : ' ')));
    }
}

void drawStatus(Editor& ed) {
    EditorState& s = ed.state;
    writeAt(ed, 1, 1, std::string(80, ' '));
    ed.console.showCursor(false);
    useMarkColours(ed);
    writeAt(ed, 1, 1, s.insertMode ? "Insert    " : "F1 is Help");
    writeAt(ed, 1, s.layout.lineLength, "|");
    if (s.session.pendingDocumentName) {
        s.session.documentName = *s.session.pendingDocumentName;
        s.session.pendingDocumentName.reset();
    }
    if (s.session.documentName.empty()) {
        writeAt(ed, 1, 35, "<UNTITLED>");
    } else {
        // A name too long to centre starts at column 1; what does not fit ends at column 80.
        int col = std::max(1, roundHalfEven((80.0 - static_cast<double>(s.session.documentName.size())) / 2));
        std::string shown = "<" + s.session.documentName + ">";
        shown.resize(std::min<std::size_t>(shown.size(), 81 - col));
        writeAt(ed, 1, col, shown);
    }
    s.menu.texts[4] = s.layout.rulerText;
    if (!s.block.status.empty()) writeAt(ed, 1, 64, s.block.status.substr(0, 17));
    writeAt(ed, 24, 1, s.menu.texts[s.menu.index - 1]);
    writeAt(ed, 25, 1, s.menu.texts[s.menu.index % 6]);
    useTextColours(ed);
    if (s.window.cursorCol < s.layout.leftMargin || s.window.cursorCol > s.layout.lineLength) s.window.cursorCol = s.layout.leftMargin;
    s.window.cursorRow = std::clamp(s.window.cursorRow, firstTextRow, lastTextRow);
    ed.console.moveTo(s.window.cursorRow, s.window.cursorCol);
    ed.console.showCursor(false);
}

int memoryFigure(const Document& doc) {
    long free = static_cast<long>(std::min<std::size_t>(doc.freeMemory(), 65535));
    return static_cast<int>(std::max(0L, (free - 28000) / 1000));
}

void updateStatusNumbers(Editor& ed) {
    const EditorState& s = ed.state;
    ed.console.showCursor(false);
    std::string figure = std::to_string(memoryFigure(ed.doc));
    if (figure.size() < 2) figure.insert(0, 2 - figure.size(), ' ');
    writeAt(ed, 1, 12,
            " " + numberItem(s.window.topLine + s.window.cursorRow - 1) + "," + numberItem(s.window.cursorCol) + "    " +
                figure + " K ");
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
        bool marked = s.block.shown && line >= s.block.firstLine && line <= s.block.lastLine;
        if (!marked) {
            drawDocumentRow(ed, row, line);
            continue;
        }
        std::string text = ed.doc.line(line);
        text.resize(79, ' ');
        int first = std::clamp(s.block.firstCol, 1, 80);
        int last = std::clamp(s.block.lastCol, first - 1, 79);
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
        writeAt(ed, s.window.cursorRow, 1, s.wrap.pendingEchoText + " ");
    }
}

void nextMenu(Editor& ed) { ed.state.menu.index = ed.state.menu.index % 6 + 1; }

void storeRow(Editor& ed) {
    const WindowState& w = ed.state.window;
    if (ed.typedRow.store(ed.console, w.cursorRow, ed.doc, w.topLine + w.cursorRow - 1) == TypedRow::Stored::lineAtNewEnd)
        drawEndMarkers(ed);
}

void commitRow(Editor& ed) {
    EditorState& s = ed.state;
    const WindowState& w = s.window;
    TypedRow::Stored stored = ed.typedRow.commit(ed.console, w.cursorRow, ed.doc, w.topLine + w.cursorRow - 1);
    if (stored == TypedRow::Stored::notTyped) return;
    if (stored == TypedRow::Stored::lineAtNewEnd) drawEndMarkers(ed);
    if (s.block.shown) {
        s.block.shown = false;
        redrawWindow(ed);
    }
}

}  // namespace okupad
