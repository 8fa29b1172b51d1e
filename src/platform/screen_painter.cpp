#include "platform/screen_painter.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "platform/cp437.hpp"

namespace okupad {

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool sameStyle(const TerminalStyle& a, const TerminalStyle& b) {
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink && a.reverse == b.reverse;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Rows shifted by more columns than this are not tried as insertions or deletions.
constexpr int longestShift = 8;
// About what a scroll costs: the region, a cursor move and the scroll itself.
constexpr int scrollPrice = 16;

}  // namespace

ScreenPainter::ScreenPainter(TerminalCapabilities caps, bool utf8, int rows, int cols)
    : caps_(std::move(caps)), rows_(rows), cols_(cols) {
    colour_ = !caps_.foreground.empty() && !caps_.background.empty();
    erasesInColour_ = colour_ && caps_.backColourErase;
    for (int code = 0; code < 256; ++code) {
        auto c = static_cast<unsigned char>(code);
        char32_t glyph = cp437ToUnicode(c);
        std::string& out = glyphs_[c];
        if (utf8 && wcwidth(static_cast<wchar_t>(glyph)) == 1)
            appendUtf8(out, glyph);
        else
            out = std::string(1, cp437ToAscii(c));
        blank_[c] = out == " ";
    }
    for (int fg = 0; fg < 32; ++fg)
        for (int bg = 0; bg < 8; ++bg) styles_[fg * 8 + bg] = terminalStyle(fg, bg, colour_ ? caps_.colours : 0, caps_.pairs);
}

void ScreenPainter::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    valid_ = false;
    regionTop_ = regionBottom_ = 0;
    state_.row = state_.col = 0;
}

const std::string& ScreenPainter::formatted(std::string& slot, const std::string& capability, int first,
                                            int second) const {
    if (slot.empty()) slot = formatCapability(capability, first, second);
    return slot;
}

bool ScreenPainter::sameRow(const Row& a, const Row& b) {
    static_assert(sizeof(Look) == 3, "rows compare as bytes");
    return std::memcmp(a.data(), b.data(), sizeof(Row)) == 0;
}

std::uint64_t ScreenPainter::rowHash(const Row& row) {
    static_assert(sizeof(Row) % sizeof(std::uint64_t) == 0);
    std::uint64_t hash = 0;
    for (std::size_t i = 0; i < sizeof(Row); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, reinterpret_cast<const unsigned char*>(row.data()) + i, sizeof word);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    }
    return hash;
}

ScreenPainter::Look ScreenPainter::look(const Cell& cell) const {
    if (blank_[cell.ch]) return Look{' ', 7, static_cast<std::uint8_t>(cell.bg & 7)};
    return Look{cell.ch, static_cast<std::uint8_t>(cell.fg & 31), static_cast<std::uint8_t>(cell.bg & 7)};
}

ScreenPainter::Look ScreenPainter::erased(const Draft& d) const {
    if (erasesInColour_ && d.penKnown) return Look{' ', 7, d.penBg};
    return Look{};
}

std::string ScreenPainter::paint(const CellGrid& console) {
    Draft d = std::move(state_);
    d.bytes.clear();
    const bool everything = !valid_;
    if (everything) startOver(d, console);
    Grid next;
    for (int r = 1; r <= CellGrid::rows; ++r) {
        Row& row = next[r - 1];
        if (!everything && !console.rowChanged(r)) {
            row = shadow_[r - 1];
            continue;
        }
        const auto& cells = console.rowCells(r);
        for (int c = 0; c < CellGrid::cols; ++c) row[c] = look(cells[c]);
    }
    scroll(d, next);
    paintRows(d, next, console);
    placeCursor(d, console);
    std::string bytes = std::move(d.bytes);
    d.bytes.clear();
    state_ = std::move(d);
    return bytes;
}

void ScreenPainter::startOver(Draft& d, const CellGrid& console) {
    if (!caps_.scrollRegion.empty()) d.bytes += formatCapability(caps_.scrollRegion, 0, rows_ - 1);
    regionTop_ = 1;
    regionBottom_ = rows_;
    d.row = d.col = 0;
    // The screen is erased in the background most of the console has.
    std::array<int, 8> counts{};
    for (int r = 1; r <= CellGrid::rows; ++r)
        for (const Cell& cell : console.rowCells(r)) ++counts[cell.bg & 7];
    auto background = static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    d.penKnown = false;
    setPen(d, Look{' ', 7, background});
    Look cleared{};
    if (!caps_.clearScreen.empty()) {
        d.bytes += caps_.clearScreen;
        d.row = d.col = 1;
        cleared = erased(d);
    }
    for (Row& row : shadow_) row.fill(cleared);
    valid_ = true;
}

void ScreenPainter::scroll(Draft& d, const Grid& next) {
    if (caps_.scrollRegion.empty()) return;
    const bool forward = !caps_.scrollForward.empty() || !caps_.scrollForwardBy.empty();
    const bool reverse = !caps_.scrollReverse.empty() || !caps_.scrollReverseBy.empty();
    // Rows compared by a hash of their cells first, and what drawing each
    // changed row afresh would cost, roughly.
    std::array<std::uint64_t, CellGrid::rows> wanted{};
    std::array<std::uint64_t, CellGrid::rows> shown{};
    std::array<int, CellGrid::rows> price{};
    int changed = 0;
    for (int r = 0; r < CellGrid::rows; ++r) {
        price[r] = sameRow(next[r], shadow_[r]) ? 0 : -1;
        if (price[r] != 0) ++changed;
    }
    if (changed < 2) return;
    auto priceOf = [&](int r) {
        if (price[r - 1] < 0)
            price[r - 1] = 3 + static_cast<int>(std::count_if(next[r - 1].begin(), next[r - 1].end(),
                                                              [](const Look& l) { return l.glyph != ' '; }));
        return price[r - 1];
    };
    for (int r = 0; r < CellGrid::rows; ++r) {
        wanted[r] = rowHash(next[r]);
        shown[r] = rowHash(shadow_[r]);
    }
    auto same = [&](int r, int k) { return wanted[r - 1] == shown[r + k - 1] && sameRow(next[r - 1], shadow_[r + k - 1]); };
    int bestGain = scrollPrice;
    int bestTop = 0;
    int bestBottom = 0;
    int bestCount = 0;
    for (int k = 1 - CellGrid::rows; k < CellGrid::rows; ++k) {
        if (k == 0 || (k > 0 && !forward) || (k < 0 && !reverse)) continue;
        const int last = std::min(CellGrid::rows, CellGrid::rows - k);
        int r = std::max(1, 1 - k);
        while (r <= last) {
            const int start = r;
            int gain = 0;
            for (; r <= last && same(r, k); ++r) gain += priceOf(r);
            if (gain > bestGain) {
                bestGain = gain;
                bestTop = k > 0 ? start : start + k;
                bestBottom = k > 0 ? r - 1 + k : r - 1;
                bestCount = k;
            }
            if (r == start) ++r;
        }
    }
    if (bestCount != 0) scrollRegion(d, bestTop, bestBottom, bestCount, next);
}

void ScreenPainter::scrollRegion(Draft& d, int top, int bottom, int count, const Grid& next) {
    if (regionTop_ != top || regionBottom_ != bottom) {
        d.bytes += formatCapability(caps_.scrollRegion, top - 1, bottom - 1);
        regionTop_ = top;
        regionBottom_ = bottom;
        d.row = d.col = 0;  // the cursor is anywhere after a region change
    }
    const int n = std::abs(count);
    // The rows that come in are erased in the colours of the row that will show there.
    if (erasesInColour_) setPen(d, Look{' ', 7, next[(count > 0 ? bottom : top) - 1][CellGrid::cols - 1].bg});
    const std::string& one = count > 0 ? caps_.scrollForward : caps_.scrollReverse;
    const std::string& many = count > 0 ? caps_.scrollForwardBy : caps_.scrollReverseBy;
    if (!one.empty() && (n == 1 || many.empty())) {
        moveTo(d, count > 0 ? bottom : top, 1);
        d.bytes += repeated(one, n);
    } else {
        d.bytes += formatCapability(many, n);
        d.row = d.col = 0;
    }
    const Look blank = erased(d);
    if (count > 0) {
        for (int r = top; r <= bottom - n; ++r) shadow_[r - 1] = shadow_[r - 1 + n];
        for (int r = std::max(top, bottom - n + 1); r <= bottom; ++r) shadow_[r - 1].fill(blank);
    } else {
        for (int r = bottom; r >= top + n; --r) shadow_[r - 1] = shadow_[r - 1 - n];
        for (int r = top; r <= std::min(bottom, top + n - 1); ++r) shadow_[r - 1].fill(blank);
    }
}

// Rows go top to bottom; when only a few changed, starting with the one the
// cursor is on may save moving there and back, and the shorter order wins.
void ScreenPainter::paintRows(Draft& d, const Grid& next, const CellGrid& console) {
    std::vector<int> order;
    for (int r = 1; r <= CellGrid::rows; ++r)
        if (!sameRow(next[r - 1], shadow_[r - 1])) order.push_back(r);
    auto cursorRow = std::find(order.begin(), order.end(), d.row);
    if (order.size() <= 4 && cursorRow != order.end() && cursorRow != order.begin()) {
        const int first = *cursorRow;
        std::vector<int> fromCursor{first};
        std::copy_if(order.begin(), order.end(), std::back_inserter(fromCursor), [first](int r) { return r != first; });
        if (orderCost(d, fromCursor, next, console) < orderCost(d, order, next, console)) order = fromCursor;
    }
    for (int r : order) paintRow(d, r, next[r - 1]);
}

std::size_t ScreenPainter::orderCost(const Draft& d, const std::vector<int>& order, const Grid& next,
                                     const CellGrid& console) {
    std::vector<Row> before;
    before.reserve(order.size());
    std::transform(order.begin(), order.end(), std::back_inserter(before), [this](int r) { return shadow_[r - 1]; });
    Draft trial{std::string(), d.row, d.col, d.penKnown, d.penFg, d.penBg};
    for (int r : order) paintRow(trial, r, next[r - 1]);
    if (console.cursorShown()) moveTo(trial, console.cursorRow(), console.cursorCol());
    for (std::size_t i = 0; i < order.size(); ++i) shadow_[order[i] - 1] = before[i];
    return trial.bytes.size();
}

void ScreenPainter::paintRow(Draft& d, int row, const Row& want) {
    Row& have = shadow_[row - 1];
    if (sameRow(have, want)) return;
    int first = 0;
    int last = 0;
    for (int c = 1; c <= CellGrid::cols; ++c) {
        if (have[c - 1] == want[c - 1]) continue;
        if (first == 0) first = c;
        last = c;
    }
    const Draft start{std::string(), d.row, d.col, d.penKnown, d.penFg, d.penBg};
    Draft best = start;
    Row bestRow = have;
    writeChanges(best, row, bestRow, want);
    // The rest of the row moved sideways: let the terminal shift it.
    const bool shifts = cols_ == CellGrid::cols && last - first >= 2;
    for (int n = 1; shifts && n <= std::min(longestShift, last - first); ++n) {
        for (bool insert : {true, false}) {
            const std::string& one = insert ? caps_.insertCharacter : caps_.deleteCharacter;
            const std::string& many = insert ? caps_.insertCharacters : caps_.deleteCharacters;
            if (one.empty() && many.empty()) continue;
            bool moved = true;
            for (int c = first; c <= last - n && moved; ++c)
                moved = insert ? want[c + n - 1] == have[c - 1] : want[c - 1] == have[c + n - 1];
            if (!moved) continue;
            Draft trial = start;
            Row shifted = have;
            moveTo(trial, row, first);
            std::string operation = many.empty() ? repeated(one, n) : formatCapability(many, n);
            if (!one.empty() && one.size() * static_cast<std::size_t>(n) < operation.size()) operation = repeated(one, n);
            trial.bytes += operation;
            const Look blank = erased(trial);
            if (insert) {
                for (int c = CellGrid::cols; c >= first + n; --c) shifted[c - 1] = shifted[c - 1 - n];
                for (int c = first; c < first + n; ++c) shifted[c - 1] = blank;
            } else {
                for (int c = first; c <= CellGrid::cols - n; ++c) shifted[c - 1] = shifted[c - 1 + n];
                for (int c = CellGrid::cols - n + 1; c <= CellGrid::cols; ++c) shifted[c - 1] = blank;
            }
            writeChanges(trial, row, shifted, want);
            if (trial.bytes.size() < best.bytes.size()) {
                best = std::move(trial);
                bestRow = shifted;
            }
        }
    }
    d.bytes += best.bytes;
    d.row = best.row;
    d.col = best.col;
    d.penKnown = best.penKnown;
    d.penFg = best.penFg;
    d.penBg = best.penBg;
    have = bestRow;
}

void ScreenPainter::writeChanges(Draft& d, int row, Row& have, const Row& want) const {
    const bool canErase = erasesInColour_ && !caps_.clearToLineEnd.empty();
    int c = 1;
    for (;;) {
        while (c <= CellGrid::cols && have[c - 1] == want[c - 1]) ++c;
        if (c > CellGrid::cols) return;
        if (canErase) {
            // The rest of the row blank in one colour: erase it when that is shorter than writing it.
            const Look blank = want[c - 1];
            int lastChange = c;
            bool blankRest = blank.glyph == ' ';
            for (std::size_t k = static_cast<std::size_t>(c) - 1; k < want.size() && blankRest; ++k) {
                blankRest = want[k] == blank;
                if (have[k] != want[k]) lastChange = static_cast<int>(k) + 1;
            }
            const bool penFits = d.penKnown && style(d.penFg, d.penBg).bg == style(blank.fg, blank.bg).bg;
            const std::size_t eraseCost = caps_.clearToLineEnd.size() + (penFits ? 0 : 5);
            const int rewritten = lastChange - c + 1;
            if (blankRest && eraseCost < static_cast<std::size_t>(rewritten)) {
                moveTo(d, row, c);
                setPen(d, blank);
                d.bytes += caps_.clearToLineEnd;
                std::fill(have.begin() + (c - 1), have.end(), blank);
                return;
            }
        }
        moveTo(d, row, c);
        while (c <= CellGrid::cols) {
            if (have[c - 1] != want[c - 1]) {
                put(d, row, c, want[c - 1]);
                have[c - 1] = want[c - 1];
                ++c;
                continue;
            }
            int next = c;
            while (next <= CellGrid::cols && have[next - 1] == want[next - 1]) ++next;
            if (next > CellGrid::cols || d.row == 0) return;
            // A few unchanged cells in the pen's colours are cheaper to write again than to move over.
            std::size_t rewrite = 0;
            bool samePen = true;
            for (int k = c; k < next && samePen; ++k) {
                const Look& cell = want[k - 1];
                samePen = sameStyle(style(cell.glyph == ' ' ? d.penFg : cell.fg, cell.bg), style(d.penFg, d.penBg));
                rewrite += glyphs_[cell.glyph].size();
            }
            std::optional<std::string> move = horizontalMove(c, next);
            if (!samePen || !move || rewrite > move->size()) break;
            for (; c < next; ++c) put(d, row, c, want[c - 1]);
        }
    }
}

void ScreenPainter::put(Draft& d, int row, int col, const Look& cell) const {
    // On a terminal that wraps at once, the last cell would scroll the screen.
    if (row == rows_ && col == cols_ && caps_.autoMargin && !caps_.eatsNewline) return;
    setPen(d, cell);
    d.bytes += glyphs_[cell.glyph];
    if (col >= cols_)
        d.row = d.col = 0;
    else
        d.col = col + 1;
}

void ScreenPainter::setPen(Draft& d, const Look& cell) const {
    // A blank shows only its background: the pen keeps its foreground.
    const std::uint8_t fg = cell.glyph == ' ' && d.penKnown ? d.penFg : cell.fg;
    const TerminalStyle& want = style(fg, cell.bg);
    const TerminalStyle have = d.penKnown ? style(d.penFg, d.penBg) : TerminalStyle{};
    if (d.penKnown && sameStyle(have, want)) return;
    const bool reset =
        !d.penKnown || (have.bold && !want.bold) || (have.blink && !want.blink) || (have.reverse && !want.reverse);
    if (reset) d.bytes += caps_.resetAttributes;
    if (want.bold && (reset || !have.bold)) d.bytes += caps_.bold;
    if (want.blink && (reset || !have.blink)) d.bytes += caps_.blink;
    if (want.reverse && (reset || !have.reverse)) d.bytes += caps_.reverse;
    if (colour_) {
        if (reset || have.fg != want.fg) d.bytes += formatted(foreground_[want.fg & 15], caps_.foreground, want.fg);
        if (reset || have.bg != want.bg) d.bytes += formatted(background_[want.bg & 7], caps_.background, want.bg);
    }
    d.penKnown = true;
    d.penFg = fg;
    d.penBg = cell.bg;
}

std::optional<std::string> ScreenPainter::horizontalMove(int from, int to) const {
    if (from == to) return std::string();
    std::optional<std::string> best;
    auto consider = [&best](std::string move) {
        if (!best || move.size() < best->size()) best = std::move(move);
    };
    if (!caps_.columnAddress.empty()) consider(formatted(columnAddress_[to - 1], caps_.columnAddress, to - 1));
    if (!caps_.carriageReturn.empty()) {
        if (to == 1)
            consider(caps_.carriageReturn);
        else if (!caps_.cursorRight.empty())
            consider(caps_.carriageReturn + formatted(cursorRight_[to - 1], caps_.cursorRight, to - 1));
    }
    if (to > from && !caps_.cursorRight.empty())
        consider(formatted(cursorRight_[to - from], caps_.cursorRight, to - from));
    if (to < from && from - to <= 4 && !caps_.cursorLeft.empty()) consider(repeated(caps_.cursorLeft, from - to));
    return best;
}

void ScreenPainter::moveTo(Draft& d, int row, int col) const {
    if (d.row == row && d.col == col) return;
    std::string best =
        formatted(cursorAddress_[(row - 1) * CellGrid::cols + col - 1], caps_.cursorAddress, row - 1, col - 1);
    if (d.row != 0) {
        std::optional<std::string> vertical;
        if (row == d.row) vertical = std::string();
        if (row != d.row && !caps_.rowAddress.empty())
            vertical = formatted(rowAddress_[row - 1], caps_.rowAddress, row - 1);
        // Line feeds, as long as none of them is at the region's bottom, where it would scroll.
        const bool feeds = row > d.row && row - d.row <= 2 && !caps_.cursorDown.empty() && regionBottom_ != 0 &&
                           !(d.row <= regionBottom_ && regionBottom_ < row);
        if (feeds) {
            std::string down = repeated(caps_.cursorDown, row - d.row);
            if (!vertical || down.size() < vertical->size()) vertical = std::move(down);
        }
        // Moving up stops at the region's top, as long as the cursor starts inside the region.
        const bool rises = row < d.row && d.row - row <= 2 && !caps_.cursorUp.empty() && regionTop_ != 0 &&
                           !(row < regionTop_ && regionTop_ <= d.row && d.row <= regionBottom_);
        if (rises) {
            std::string up = repeated(caps_.cursorUp, d.row - row);
            if (!vertical || up.size() < vertical->size()) vertical = std::move(up);
        }
        std::optional<std::string> horizontal = horizontalMove(d.col, col);
        if (vertical && horizontal && vertical->size() + horizontal->size() < best.size()) best = *vertical + *horizontal;
    }
    d.bytes += best;
    d.row = row;
    d.col = col;
}

void ScreenPainter::placeCursor(Draft& d, const CellGrid& console) {
    if (console.cursorShown()) {
        moveTo(d, console.cursorRow(), console.cursorCol());
        if (cursorState_ != 1) d.bytes += caps_.cursorVisible;
        cursorState_ = 1;
    } else if (cursorState_ != 0) {
        d.bytes += caps_.cursorInvisible;
        cursorState_ = 0;
    }
}

std::string ScreenPainter::paintMessage(std::string_view text) {
    Draft d = std::move(state_);
    d.bytes.clear();
    setPen(d, Look{' ', 7, 0});
    d.bytes += caps_.clearScreen;
    d.bytes += text;
    d.row = d.col = 0;
    if (cursorState_ != 0) d.bytes += caps_.cursorInvisible;
    cursorState_ = 0;
    valid_ = false;
    std::string bytes = std::move(d.bytes);
    d.bytes.clear();
    state_ = std::move(d);
    return bytes;
}

std::string ScreenPainter::enter() {
    valid_ = false;
    cursorState_ = -1;
    regionTop_ = regionBottom_ = 0;
    state_ = Draft{};
    return caps_.enterFullScreen;
}

std::string ScreenPainter::leave() {
    std::string bytes = leaveSequence();
    valid_ = false;
    cursorState_ = -1;
    regionTop_ = regionBottom_ = 0;
    state_ = Draft{};
    return bytes;
}

std::string ScreenPainter::leaveSequence() const {
    std::string bytes;
    if (!caps_.scrollRegion.empty()) bytes += formatCapability(caps_.scrollRegion, 0, rows_ - 1);
    bytes += caps_.resetAttributes;
    bytes += formatCapability(caps_.cursorAddress, rows_ - 1, 0);
    bytes += caps_.cursorVisible;
    bytes += caps_.exitFullScreen;
    return bytes;
}

}  // namespace okupad
