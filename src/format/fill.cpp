/*
 * Joins the lines of a paragraph into one running text and cuts that text again at blanks.
 * fillParagraph does this on copies and leaves the document as it is, so fillCommand knows the new
 * line count and byte count before it changes anything. Only when both fit does it empty the old
 * lines, move the text behind them and write the new ones.
 */
#include "format/fill.hpp"

#include <algorithm>
#include <numeric>

#include "model/blanks.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "model/editor_error.hpp"
#include "model/references.hpp"

namespace okupad {

namespace {

constexpr std::size_t accumulatorLimit = 255;
// One less than the accumulator holds: the last piece of a line still gets its joining blank, and
// 254 + 1 just fits.
constexpr std::size_t pieceLimit = accumulatorLimit - 1;
constexpr int paragraphLimit = 100;

// An empty line is caught by the first test, so line[0] is read only where there is a character.
bool endsParagraph(const std::string& line) {
    return line.find_first_not_of(' ') == std::string::npos || line[0] == '.' || line[0] == '@';
}

class Filler {
public:
    // The window reaches one column past the width, so that a blank right behind a full line
    // counts as a break. With length 60 and margin 1 the width is 60 and the window 61: a word
    // ending in column 60 stays on its line.
    Filler(int lineLength, int leftMargin)
        : lineLength_(lineLength),
          width_(static_cast<std::size_t>(lineLength - leftMargin + 1)),
          window_(static_cast<std::size_t>(std::min(lineLength - leftMargin + 2, 78))) {}

    // A piece may hold at most accumulatorLimit characters; a longer one would not fit even into
    // an empty accumulator, and the loop would not end.
    void add(const std::string& piece) {
        while (accumulator_.size() + piece.size() > accumulatorLimit) cutLine();
        accumulator_ += piece;
        // At most one line is cut here; what is still too long waits for the next piece or for
        // finish().
        if (overlong()) cutLine();
    }

    // Hands the lines out by moving them, so it is called once, after the last piece.
    std::vector<std::string> finish() {
        while (overlong()) cutLine();
        if (!accumulator_.empty()) lines_.push_back(accumulator_);
        accumulator_.clear();
        return std::move(lines_);
    }

private:
    bool overlong() const { return accumulator_.size() > width_ || accumulator_.size() > 78; }

    void cutLine() {
        std::size_t brk = 0;
        // Searched from the right, so that the line takes as many words as fit; with no blank in
        // the window the word itself is cut at lineLength_.
        for (std::size_t col = std::min(window_, accumulator_.size()); col >= 1; --col) {
            if (accumulator_[col - 1] == ' ') {
                brk = col;
                break;
            }
        }
        std::size_t cut = std::min(brk != 0 ? brk : static_cast<std::size_t>(lineLength_), accumulator_.size());
        lines_.push_back(accumulator_.substr(0, cut));
        accumulator_.erase(0, cut);
    }

    int lineLength_;
    std::size_t width_;
    std::size_t window_;
    std::string accumulator_;
    std::vector<std::string> lines_;
};

}  // namespace

FilledParagraph fillParagraph(const Document& doc, int start, int lineLength, int leftMargin) {
    FilledParagraph result;
    result.start = start;
    result.stop = doc.lastLine() + 1;
    Filler filler(lineLength, leftMargin);
    for (int i = start; i <= doc.lastLine(); ++i) {
        const std::string& line = doc.line(i);
        if (endsParagraph(line) || i - start > paragraphLimit - 1) {
            result.stop = i;
            break;
        }
        std::string text = withoutBlanksAround(line);
        // A line too long for the accumulator goes in as consecutive pieces
        // of the same text; only its end gets the joining blank.
        while (text.size() > pieceLimit) {
            filler.add(text.substr(0, pieceLimit));
            text.erase(0, pieceLimit);
        }
        filler.add(text + " ");
    }
    result.lines = filler.finish();
    return result;
}

ResumePoint fillCommand(Editor& ed) {
    EditorState& s = ed.state;
    // The row being typed goes into the document first, since the fill reads its lines from there.
    storeRow(ed);
    ed.typedRow.markStored();
    ed.console.showCursor(false);
    writeAt(ed, Row(1), Col(1), "FILL TEXT");
    int start = s.window.cursorLine();
    FilledParagraph filled = fillParagraph(ed.doc, start, s.layout.lineLength, s.layout.leftMargin);

    int n = static_cast<int>(filled.lines.size());
    int d = n - (filled.stop - filled.start);
    if (ed.doc.lastLine() + d > Document::maxLines) {
        ed.console.bell();
        redrawWindow(ed);
        return ResumePoint::redisplayStatus;
    }
    std::size_t oldBytes = 0;
    for (int i = filled.start; i < filled.stop; ++i) oldBytes += ed.doc.line(i).size();
    const std::size_t newBytes =
        std::accumulate(filled.lines.begin(), filled.lines.end(), std::size_t{0},
                        [](std::size_t sum, const std::string& line) { return sum + line.size(); });
    // Checked while the old paragraph is still whole, so a refusal loses no text.
    if (!ed.doc.roomFor(newBytes, oldBytes))
        throw EditorError(err::textMemoryFull, ref::fillParagraph);

    // The old paragraph is emptied first, so that the text memory never
    // holds both versions at once.
    for (int i = filled.start; i < filled.stop; ++i) ed.doc.setLine(i, {});
    if (d != 0) ed.doc.shiftLines(filled.stop, d);
    for (int j = 0; j < n; ++j) ed.doc.setLine(filled.start + j, filled.lines[j]);
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

}  // namespace okupad
