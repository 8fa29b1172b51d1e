#include "editing/paste.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/blanks.hpp"
#include "model/editor_error.hpp"
#include "model/text_form.hpp"
#include "screen/screen.hpp"
#include "core/step_reference.hpp"
#include "edits/window_edits.hpp"
#include "model/references.hpp"

namespace okupad {

namespace {

constexpr int windowRows = Window::lastRow - Window::firstRow + 1;

// The pasted lines one at a time: CR, LF and CR LF each end one. The text
// is read only as far as the document has room for, and the rest is counted.
class PastedLines {
public:
    explicit PastedLines(std::string_view text) : text_(text) {}
    bool more() const { return !done_; }
    std::string_view next() {
        const std::size_t end = text_.find_first_of("\r\n", at_);
        if (end == std::string_view::npos) {
            done_ = true;
            return text_.substr(std::exchange(at_, text_.size()));
        }
        const std::string_view line = text_.substr(at_, end - at_);
        at_ = end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
        return line;
    }
    // The lines not yet read.
    std::size_t left() const {
        if (done_) return 0;
        std::size_t lines = 1;
        for (std::size_t i = text_.find_first_of("\r\n", at_); i != std::string_view::npos;
             i = text_.find_first_of("\r\n", i + 1)) {
            if (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
            ++lines;
        }
        return lines;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    bool done_ = false;
};

// The tab stop a tab in `column` moves to: the next one set, one column on
// past the last, every 8 columns when none is set.
int nextTabStop(int column, const std::vector<int>& stops) {
    if (stops.empty()) return (column - 1) / 8 * 8 + 9;
    const int none = std::numeric_limits<int>::max();
    const int next = std::accumulate(stops.begin(), stops.end(), none,
                                     [column](int best, int stop) { return stop > column ? std::min(best, stop) : best; });
    return next == none ? column + 1 : next;
}

// A pasted line starting in `column`: its tabs as blanks, and the other
// control characters gone.
std::string withoutTabs(std::string_view text, int column, const std::vector<int>& stops) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\t') {
            if (static_cast<unsigned char>(c) >= 32) out += c;
            continue;
        }
        const int at = column + static_cast<int>(out.size());
        out.append(static_cast<std::size_t>(nextTabStop(at, stops) - at), ' ');
    }
    return out;
}

struct Piece {
    std::size_t from;
    std::size_t length;
};

// The last blank in line[from..to], or npos. The search goes no further
// back than the piece, so that breaking a long line takes time in
// proportion to its length.
std::size_t lastBlank(const std::string& line, std::size_t from, std::size_t to) {
    for (std::size_t i = to + 1; i > from; --i)
        if (line[i - 1] == ' ') return i - 1;
    return std::string::npos;
}

// A line broken into pieces of at most `width` characters at its last blank
// within a piece and one column past it; the blanks at a break go, and a
// word longer than a piece is broken where the piece ends. Past `most`
// pieces the rest is not broken: one more piece stands for it.
std::vector<Piece> broken(const std::string& line, std::size_t width, std::size_t most) {
    std::vector<Piece> pieces;
    std::size_t at = 0;
    while (line.size() - at > width) {
        if (pieces.size() == most) {
            pieces.push_back({at, line.size() - at});
            return pieces;
        }
        const std::size_t blank = lastBlank(line, at, at + width);
        std::size_t end = blank == std::string::npos ? at : blank;
        while (end > at && line[end - 1] == ' ') --end;
        if (end == at) {
            pieces.push_back({at, width});
            at += width;
            continue;
        }
        pieces.push_back({at, end - at});
        at = blank + 1;
        while (at < line.size() && line[at] == ' ') ++at;
    }
    if (at < line.size() || pieces.empty()) pieces.push_back({at, line.size() - at});
    return pieces;
}

// The cursor's place in a broken line for the character at `offset`: the
// piece, and the column in it.
std::pair<std::size_t, std::size_t> placeIn(const std::vector<Piece>& pieces, std::size_t offset) {
    std::size_t piece = 0;
    while (piece + 1 < pieces.size() && pieces[piece + 1].from <= offset) ++piece;
    return {piece, std::min(offset - pieces[piece].from, pieces[piece].length) + 1};
}

void showLeftOut(Editor& ed, std::size_t lines) {
    ed.console.bell();
    std::string message = "Lines not pasted (" + std::to_string(Document::maxLines) +
                          " at most):" + signedNumber(static_cast<int>(lines));
    message.resize(80, ' ');
    ed.console.showCursor(false);
    writeAt(ed, Row(25), Col(1), message);
}

}  // namespace

ResumePoint pasteText(Editor& ed, std::string_view text) {
    EditorState& s = ed.state;
    StepReference pasting(ed, ref::paste);
    // The one redraw below ends a block highlight as the row's commit would.
    s.block.hide();
    commitRow(ed);
    const int first = ed.state.window.cursorLine();
    if (first > Document::maxLines) {
        redrawWindow(ed);
        showLeftOut(ed, PastedLines(text).left());
        return ResumePoint::echoCursorCell;
    }

    const std::string current = ed.doc.line(first);
    const auto column = static_cast<std::size_t>(s.window.cursorCol() - 1);
    std::string before = current.substr(0, std::min(column, current.size()));
    before.resize(column, ' ');
    std::string after;

    // As many pasted lines as the document has room for, with the rest of
    // the cursor's line behind the last of them; only lines that may be
    // taken are read.
    const std::size_t width = static_cast<std::size_t>(s.layout.lineLength) - static_cast<std::size_t>(s.layout.leftMargin) + 1;
    const std::size_t room = static_cast<std::size_t>(Document::maxLines - std::max(ed.doc.lastLine(), first) + 1);
    PastedLines source(text);
    std::vector<std::string> pasted;
    std::size_t taken = 0;
    std::size_t linesBefore = 0;  // the pieces of the pasted lines before the last one taken
    for (std::size_t pieces = 0; pieces < room && source.more();) {
        const bool firstLine = pasted.empty();
        std::string line = withoutTabs(source.next(), firstLine ? s.window.cursorCol() : s.layout.leftMargin, s.layout.tabStops);
        if (firstLine) {
            const std::size_t overwritten = s.insertMode ? 0 : line.size();
            if (column + overwritten < current.size()) after = current.substr(column + overwritten);
            line.insert(0, before);
        }
        const std::size_t left = room - pieces;
        const std::size_t own = broken(line, width, left).size();
        // What follows a line only adds to its pieces.
        if (own <= left && broken(line + after, width, left).size() <= left) {
            taken = pasted.size() + 1;
            linesBefore = pieces;
        }
        pieces += own;
        pasted.push_back(std::move(line));
    }
    const std::size_t notPasted = pasted.size() - taken + source.left();
    if (taken == 0) {
        redrawWindow(ed);
        showLeftOut(ed, notPasted);
        return ResumePoint::echoCursorCell;
    }

    std::vector<std::string> lines;
    for (std::size_t k = 0; k < taken; ++k) {
        const std::string line = k + 1 == taken ? pasted[k] + after : pasted[k];
        const std::vector<Piece> pieces = broken(line, width, room);
        std::transform(pieces.begin(), pieces.end(), std::back_inserter(lines), [&line](const Piece& piece) {
            return withoutTrailingBlanks(line.substr(piece.from, piece.length));
        });
    }
    const std::string last = pasted[taken - 1] + after;
    const auto [piece, col] = placeIn(broken(last, width, room), pasted[taken - 1].size());

    const std::size_t newBytes = std::accumulate(lines.begin(), lines.end(), std::size_t{0},
                                                 [](std::size_t sum, const std::string& l) { return sum + l.size(); });
    if (newBytes > current.size() && newBytes - current.size() > ed.doc.freeMemory())
        throw EditorError(err::textMemoryFull, ref::paste);
    if (first > ed.doc.lastLine()) ed.doc.setLastLine(first);
    if (lines.size() > 1) ed.doc.shiftLines(first + 1, static_cast<int>(lines.size()) - 1);
    for (std::size_t j = 0; j < lines.size(); ++j) ed.doc.setLine(first + static_cast<int>(j), std::move(lines[j]));

    int line = first + static_cast<int>(linesBefore + piece);
    s.window.setCursorCol(Col(s.layout.leftMargin + static_cast<int>(col) - 1));
    if (s.window.cursorCol() > s.layout.lineLength) {
        const bool below = line < Document::maxLines;
        line += below ? 1 : 0;
        s.window.setCursorCol(Col(below ? s.layout.leftMargin : s.layout.lineLength));
    }
    Window& w = s.window;
    if (line > w.topLine() + windowRows) w.setTopLine(Line(line - windowRows));
    if (line <= w.topLine()) w.setTopLine(Line(line - 1));
    w.setCursorRow(Row(std::min<int>(line - w.topLine() + 1, Window::lastRow)));
    redrawWindow(ed);
    if (notPasted > 0) showLeftOut(ed, notPasted);
    return ResumePoint::echoCursorCell;
}

}  // namespace okupad
