/*
 * Turns a CellGrid into the byte string that takes a terminal from its present picture to the
 * wanted one. paint() reduces cells to Looks, then scrolls, draws changed rows and places the
 * cursor; shadow_ records what the terminal shows, and a Draft carries the bytes with the cursor
 * place and pen they lead to. Competing ways are played out on copies of the Draft and the
 * shortest is kept, so shadow_, the region and cursorState_ must match the way taken. Nothing is
 * sent from here: the caller has to send each returned string, whole and in order.
 */
#include "platform/screen_painter.hpp"

#include <algorithm>
#include <cctype>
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

bool sameStyle(const TerminalStyle& a, const TerminalStyle& b) {
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink && a.reverse == b.reverse;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Adjacent SGR sequences ("\x1b[...m") become one, their parameters in the same order.
std::string combinedSgr(const std::string& sequences) {
    // For example "\x1b[m\x1b[1m\x1b[33m" becomes "\x1b[0;1;33m": an empty parameter list means 0
    // and has to be spelled out once others follow. Everything else is copied byte by byte and
    // ends the run being merged, so no parameter crosses another sequence.
    std::string out;
    std::string parameters;
    int merged = 0;
    auto close = [&] {
        if (merged == 1 && parameters == "0") parameters.clear();
        if (merged > 0) out += "\x1b[" + parameters + "m";
        parameters.clear();
        merged = 0;
    };
    std::size_t i = 0;
    while (i < sequences.size()) {
        std::size_t end = i + 2;
        if (sequences.compare(i, 2, "\x1b[") == 0) {
            while (end < sequences.size() && (std::isdigit(static_cast<unsigned char>(sequences[end])) || sequences[end] == ';'))
                ++end;
        }
        if (end < sequences.size() && sequences.compare(i, 2, "\x1b[") == 0 && sequences[end] == 'm') {
            std::string own = sequences.substr(i + 2, end - i - 2);
            if (merged > 0) parameters += ';';
            parameters += own.empty() ? "0" : own;
            ++merged;
            i = end + 1;
        } else {
            close();
            out += sequences[i];
            ++i;
        }
    }
    close();
    return out;
}

// Rows shifted by more columns than this are not tried as insertions or deletions.
constexpr int longestShift = 8;
// About what a scroll costs: the region, a cursor move and the scroll itself.
constexpr int scrollPrice = 16;

// Colour does not count, so a coloured bar without text is blank too, but a row with the visible
// cursor never is.
bool blankRow(const CellGrid& console, int row) {
    if (console.cursorShown() && console.cursorRow() == row) return false;
    const auto& cells = console.rowCells(row);
    return std::all_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; });
}

}  // namespace

// Used when the terminal has fewer rows than the console: gives the one console row, counted from
// 1, to skip. The last row but one is tried first, then the last; when both carry something, row 1
// goes.
int rowLeftOut(const CellGrid& console) {
    constexpr int upperMenu = CellGrid::rows - 1;
    constexpr int lowerMenu = CellGrid::rows;
    if (console.isSpare(upperMenu) || blankRow(console, upperMenu)) return upperMenu;
    if (console.isSpare(lowerMenu) || blankRow(console, lowerMenu)) return lowerMenu;
    return 1;
}

ScreenPainter::ScreenPainter(TerminalCapabilities caps, bool utf8, int rows, int cols)
    : caps_(std::move(caps)), rows_(rows), cols_(cols), shownRows_(std::min(rows, CellGrid::rows)) {
    // Colour needs both capabilities; with only one, the style table is built for 0 colours and
    // setPen() sends no colours at all.
    colour_ = !caps_.foreground.empty() && !caps_.background.empty();
    erasesInColour_ = colour_ && caps_.backColourErase;
    for (int code = 0; code < 256; ++code) {
        auto c = static_cast<unsigned char>(code);
        char32_t glyph = cp437ToUnicode(c);
        std::string& out = glyphs_[c];
        // Each glyph has to advance the cursor by exactly one column, or the tracked column would
        // drift from the real one. wcwidth() answers for the current locale, so the locale must be
        // set before a painter is built.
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
    shownRows_ = std::min(rows, CellGrid::rows);
    // The old shadow says nothing about the resized screen, so the next paint() starts over. Row,
    // column and region 0 mean unknown.
    valid_ = false;
    regionTop_ = regionBottom_ = 0;
    state_.row = state_.col = 0;
}

// Fills the cache slot on first use and ignores the parameters after that, so a slot must belong
// to one capability with one set of parameters.
const std::string& ScreenPainter::formatted(std::string& slot, const std::string& capability, int first,
                                            int second) const {
    if (slot.empty()) slot = formatCapability(capability, first, second);
    return slot;
}

bool ScreenPainter::sameRow(const Row& a, const Row& b) {
    static_assert(sizeof(Look) == 3, "rows compare as bytes");
    return std::memcmp(a.data(), b.data(), sizeof(Row)) == 0;
}

// Equal rows give equal hashes, but the reverse does not hold, so scroll() confirms a match with
// sameRow().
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

// A blank gets the fixed foreground 7 because its foreground cannot be seen; two blanks on one
// background then compare equal and are not redrawn. The masks keep both numbers within the 32 by
// 8 style table.
ScreenPainter::Look ScreenPainter::look(const Cell& cell) const {
    if (blank_[cell.ch]) return Look{' ', 7, static_cast<std::uint8_t>(cell.bg & 7)};
    return Look{cell.ch, static_cast<std::uint8_t>(cell.fg & 31), static_cast<std::uint8_t>(cell.bg & 7)};
}

// The Look of a cell just erased, judged by the pen in `d`, so it must be asked for with the pen
// the erase was sent with.
ScreenPainter::Look ScreenPainter::erased(const Draft& d) const {
    if (erasesInColour_ && d.penKnown) return Look{' ', 7, d.penBg};
    return Look{};
}

// Moves state_ into a working Draft, plans the update and moves it back, so the next call
// continues from the cursor and pen this one ends with. Unless the painter starts over, the bytes
// only make sense after all earlier ones.
std::string ScreenPainter::paint(const CellGrid& console) {
    Draft d = std::move(state_);
    d.bytes.clear();
    const bool everything = !valid_;
    if (everything) startOver(d, console);
    const int leftOut = shownRows_ < CellGrid::rows ? rowLeftOut(console) : 0;
    // With another row left out, screen rows stand for other console rows, and rowChanged() no
    // longer tells whether the screen differs; all shown rows are then read again.
    const bool remapped = leftOut != leftOut_;
    leftOut_ = leftOut;
    Grid next = shadow_;
    for (int r = 1; r <= shownRows_; ++r) {
        const int source = leftOut != 0 && r >= leftOut ? r + 1 : r;
        if (!everything && !remapped && !console.rowChanged(source)) continue;
        const auto& cells = console.rowCells(source);
        Row& row = next[r - 1];
        for (int c = 0; c < CellGrid::cols; ++c) row[c] = look(cells[c]);
    }
    if (!everything && console.clearCount() != clearsSeen_ && !caps_.clearScreen.empty()) {
        // The console was cleared: clearing the terminal as well may be shorter,
        // unless drawing what changed takes no more than the characters a
        // cleared screen still needs.
        const int top = regionTop_;
        const int bottom = regionBottom_;
        const int cursor = cursorState_;
        // paintAll() works directly on shadow_, the region and cursorState_, so the last two have
        // been kept aside for a second trial. d.bytes is still empty here, since startOver() did
        // not run; replacing d loses nothing.
        Draft plain = d.sameState();
        paintAll(plain, next, console);
        // A lower bound for the cleared way: the clear sequence and one byte for each visible
        // glyph. With a 6-byte sequence and 40 glyphs that is 46, so a plain update of 46 bytes or
        // fewer wins without a second trial.
        std::size_t leftToWrite = caps_.clearScreen.size();
        for (int r = 0; r < CellGrid::rows && leftToWrite < plain.bytes.size(); ++r)
            leftToWrite += static_cast<std::size_t>(
                std::count_if(next[r].begin(), next[r].end(), [](const Look& l) { return l.glyph != ' '; }));
        if (plain.bytes.size() <= leftToWrite) {
            d = std::move(plain);
        } else {
            // shadow_ now holds the plain result and is needed again if that wins. Before the
            // second trial only the region and cursor state go back, because clearScreen() refills
            // shadow_ completely.
            const Shown painted = onScreen();
            regionTop_ = top;
            regionBottom_ = bottom;
            cursorState_ = cursor;
            Draft cleared = d.sameState();
            clearScreen(cleared, console);
            paintAll(cleared, next, console);
            if (plain.bytes.size() <= cleared.bytes.size()) {
                restore(painted);
                d = std::move(plain);
            } else {
                d = std::move(cleared);
            }
        }
    } else {
        paintAll(d, next, console);
    }
    clearsSeen_ = console.clearCount();
    std::string bytes = std::move(d.bytes);
    d.bytes.clear();
    state_ = std::move(d);
    return bytes;
}

// The order matters: scrolling moves rows in shadow_, so paintRows() draws only what still
// differs, and drawing leaves the cursor anywhere, so it is placed last.
void ScreenPainter::paintAll(Draft& d, const Grid& next, const CellGrid& console) {
    scroll(d, next);
    paintRows(d, next, console);
    placeCursor(d, console);
}

void ScreenPainter::restore(const Shown& s) {
    shadow_ = s.shadow;
    regionTop_ = s.regionTop;
    regionBottom_ = s.regionBottom;
    cursorState_ = s.cursorState;
}

// Relies on nothing known of the terminal: full region, unknown cursor and pen, cleared screen.
// The capability counts rows from 0 and the members from 1, so 25 rows are sent as 0 and 24 but
// kept as 1 and 25.
void ScreenPainter::startOver(Draft& d, const CellGrid& console) {
    if (!caps_.scrollRegion.empty()) d.bytes += formatCapability(caps_.scrollRegion, 0, rows_ - 1);
    regionTop_ = 1;
    regionBottom_ = rows_;
    d.row = d.col = 0;
    d.wrapPending = false;
    d.penKnown = false;
    clearScreen(d, console);
    valid_ = true;
}

// The screen erased in the background most of the console has.
std::uint8_t ScreenPainter::mostCommonBackground(const CellGrid& console) {
    std::array<int, 8> counts{};
    for (int r = 1; r <= CellGrid::rows; ++r)
        for (const Cell& cell : console.rowCells(r)) ++counts[cell.bg & 7];
    return static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

void ScreenPainter::clearScreen(Draft& d, const CellGrid& console) {
    // The pen comes first, since a terminal that erases in colour takes the background from it.
    setPen(d, Look{' ', 7, mostCommonBackground(console)});
    Look cleared{};
    if (!caps_.clearScreen.empty()) {
        d.bytes += caps_.clearScreen;
        d.row = d.col = 1;
        d.wrapPending = false;
        cleared = erased(d);
    }
    for (Row& row : shadow_) row.fill(cleared);
}

// Looks for one block of wanted rows that the screen already shows k rows further down (k > 0) or
// up (k < 0), and moves it with a single scroll when that saves more than scrollPrice. The rest is
// left to paintRows().
void ScreenPainter::scroll(Draft& d, const Grid& next) {
    if (caps_.scrollRegion.empty()) return;
    const bool forward = !caps_.scrollForward.empty() || !caps_.scrollForwardBy.empty();
    const bool reverse = !caps_.scrollReverse.empty() || !caps_.scrollReverseBy.empty();
    // Rows compared by a hash of their cells first, and what drawing each
    // changed row afresh would cost, roughly.
    std::array<std::uint64_t, CellGrid::rows> wanted{};
    std::array<std::uint64_t, CellGrid::rows> shown{};
    std::array<int, CellGrid::rows> price{};
    const int rows = shownRows_;
    int changed = 0;
    for (int r = 0; r < rows; ++r) {
        // 0 marks a row that is right already, -1 a price not worked out yet; priceOf() fills it
        // in when first asked, as 3 plus the glyphs that are not spaces.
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
    for (int r = 0; r < rows; ++r) {
        wanted[r] = rowHash(next[r]);
        shown[r] = rowHash(shadow_[r]);
    }
    auto same = [&](int r, int k) { return wanted[r - 1] == shown[r + k - 1] && sameRow(next[r - 1], shadow_[r + k - 1]); };
    // Only a distance by which some changed row would come from a row shown now can gain.
    std::array<bool, std::size_t{2} * CellGrid::rows> distances{};
    for (int r = 0; r < rows; ++r)
        for (int q = 0; q < rows && price[r] != 0; ++q)
            if (q != r && wanted[r] == shown[q]) distances[q - r + CellGrid::rows] = true;
    // Starting from the scroll's own price means a block must save more than that: two changed
    // rows of 10 glyphs gain 2 * 13 = 26 and beat 16.
    int bestGain = scrollPrice;
    int bestTop = 0;
    int bestBottom = 0;
    int bestCount = 0;
    for (int k = 1 - rows; k < rows; ++k) {
        if (k == 0 || (k > 0 && !forward) || (k < 0 && !reverse) || !distances[k + CellGrid::rows]) continue;
        const int last = std::min(rows, rows - k);
        int r = std::max(1, 1 - k);
        while (r <= last) {
            const int start = r;
            int gain = 0;
            for (; r <= last && same(r, k); ++r) gain += priceOf(r);
            if (gain > bestGain) {
                // The region covers source and target rows. If rows 5 to 10 match, k = 1 gives 5
                // to 11 and k = -1 gives 4 to 10.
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

// Moves the rows top to bottom by count, up when positive, and does the same to shadow_. scroll()
// has made sure that a capability for this direction exists.
void ScreenPainter::scrollRegion(Draft& d, int top, int bottom, int count, const Grid& next) {
    if (regionTop_ != top || regionBottom_ != bottom) {
        d.bytes += formatCapability(caps_.scrollRegion, top - 1, bottom - 1);
        regionTop_ = top;
        regionBottom_ = bottom;
        d.row = d.col = 0;  // the cursor is anywhere after a region change
        d.wrapPending = false;
    }
    const int n = std::abs(count);
    // The rows that come in are erased in the colours of the row that will show there.
    if (erasesInColour_) setPen(d, Look{' ', 7, next[(count > 0 ? bottom : top) - 1][CellGrid::cols - 1].bg});
    const std::string& one = count > 0 ? caps_.scrollForward : caps_.scrollReverse;
    const std::string& many = count > 0 ? caps_.scrollForwardBy : caps_.scrollReverseBy;
    // The single-line form scrolls only with the cursor at the region's edge, so the cursor goes
    // there first. The counted form is sent from anywhere, and the place is treated as unknown
    // after it.
    if (!one.empty() && (n == 1 || many.empty())) {
        moveTo(d, count > 0 ? bottom : top, 1);
        d.bytes += repeated(one, n);
    } else {
        d.bytes += formatCapability(many, n);
        d.row = d.col = 0;
        d.wrapPending = false;
    }
    const Look blank = erased(d);
    // Rows are copied in the direction that reads each source before it is overwritten: for 5 to
    // 11 up by 1, row 5 takes row 6 and so on, and row 11 becomes blank.
    if (count > 0) {
        for (int r = top; r <= bottom - n; ++r) shadow_[r - 1] = shadow_[r - 1 + n];
        for (int r = std::max(top, bottom - n + 1); r <= bottom; ++r) shadow_[r - 1].fill(blank);
    } else {
        for (int r = bottom; r >= top + n; --r) shadow_[r - 1] = shadow_[r - 1 - n];
        for (int r = top; r <= std::min(bottom, top + n - 1); ++r) shadow_[r - 1].fill(blank);
    }
}

// The rows below some row all blank in one colour are erased at once.
void ScreenPainter::eraseBelow(Draft& d, const Grid& next) {
    // The erase runs to the terminal's last row, so it is used only when that is the console's
    // last row as well.
    if (!erasesInColour_ || caps_.clearToScreenEnd.empty() || rows_ != CellGrid::rows) return;
    const Look blank = next[CellGrid::rows - 1][CellGrid::cols - 1];
    if (blank.glyph != ' ') return;
    int first = CellGrid::rows + 1;
    int changed = 0;
    for (int r = CellGrid::rows; r >= 1; --r) {
        const Row& row = next[r - 1];
        if (!std::all_of(row.begin(), row.end(), [&](const Look& l) { return l == blank; })) break;
        first = r;
        if (!sameRow(row, shadow_[r - 1])) ++changed;
    }
    if (changed < 2) return;
    moveTo(d, first, 1);
    setPen(d, blank);
    d.bytes += caps_.clearToScreenEnd;
    const Look cleared = erased(d);
    std::for_each(shadow_.begin() + (first - 1), shadow_.end(), [&cleared](Row& row) { row.fill(cleared); });
}

// Rows go top to bottom; when only a few changed, starting with the one the
// cursor is on may save moving there and back, and saving the cursor's place
// where it ends may save moving back to it; the shortest plan wins.
void ScreenPainter::paintRows(Draft& d, const Grid& next, const CellGrid& console) {
    eraseBelow(d, next);
    std::vector<int> order;
    for (int r = 1; r <= shownRows_; ++r)
        if (!sameRow(next[r - 1], shadow_[r - 1])) order.push_back(r);
    std::vector<Plan> plans{Plan{order}};
    auto first = [&order](int row) {
        std::vector<int> rows{row};
        std::copy_if(order.begin(), order.end(), std::back_inserter(rows), [row](int r) { return r != row; });
        return rows;
    };
    // Each extra plan costs a full trial painting, hence the limit of four rows.
    if (order.size() <= 4) {
        auto current = std::find(order.begin(), order.end(), d.row);
        if (current != order.end() && current != order.begin()) plans.push_back(Plan{first(d.row)});
        const int cursorAt = shownAt(console.cursorRow());
        const bool saves =
            console.cursorShown() && cursorAt != 0 && !caps_.saveCursor.empty() && !caps_.restoreCursor.empty();
        if (saves && !order.empty()) {
            plans.push_back(Plan{order, true, false});
            // Moving to where the cursor ends first pays only when it is (nearly) there.
            if (d.row == cursorAt && !d.wrapPending && console.cursorCol() >= d.col && console.cursorCol() - d.col <= 2)
                plans.push_back(Plan{order, true, true});
            if (order.size() > 1 && std::find(order.begin(), order.end(), cursorAt) != order.end())
                plans.push_back(Plan{first(cursorAt), true, false});
        }
    }
    std::size_t best = 0;
    if (plans.size() > 1) {
        std::size_t bestCost = planCost(d, plans[0], next, console);
        for (std::size_t i = 1; i < plans.size(); ++i) {
            std::size_t cost = planCost(d, plans[i], next, console);
            if (cost < bestCost) {
                bestCost = cost;
                best = i;
            }
        }
    }
    paintPlan(d, plans[best], next, console);
}

void ScreenPainter::paintPlan(Draft& d, const Plan& plan, const Grid& next, const CellGrid& console) {
    const int cursorAt = shownAt(console.cursorRow());
    if (plan.savesPlace) {
        // A non-zero saveRow asks passBy() to save the cursor as soon as drawing brings it to this
        // place; it goes back to 0 once the rows are done, so later moves save nothing.
        d.saveRow = cursorAt;
        d.saveCol = console.cursorCol();
        d.saved = false;
        if (plan.movesFirst) moveOver(d, cursorAt, console.cursorCol(), shadow_[cursorAt - 1]);
        passBy(d);
    }
    for (int row : plan.rows) paintRow(d, row, next[row - 1]);
    d.saveRow = 0;
    if (!d.saved) return;
    d.saved = false;
    d.bytes += caps_.restoreCursor;
    d.row = cursorAt;
    d.col = console.cursorCol();
    d.wrapPending = false;
    // Some terminals restore the pen with the place, others do not.
    if (!d.savedPenKnown || !d.penKnown || d.savedFg != d.penFg || d.savedBg != d.penBg) d.penKnown = false;
}

// Called where drawing has just moved the cursor. Saves at most once per plan, and not while a
// wrap is pending, when the cursor is not plainly in its column.
void ScreenPainter::passBy(Draft& d) const {
    if (d.saveRow == 0 || d.saved || d.wrapPending || d.row != d.saveRow || d.col != d.saveCol) return;
    d.bytes += caps_.saveCursor;
    d.saved = true;
    d.savedPenKnown = d.penKnown;
    d.savedFg = d.penFg;
    d.savedBg = d.penBg;
}

// Plays the plan on a trial Draft and adds the final cursor move, since plans end in different
// places. paintPlan() writes to shadow_, so the plan's rows are copied before and put back after;
// the cursor move in between has to see them as painted.
std::size_t ScreenPainter::planCost(const Draft& d, const Plan& plan, const Grid& next, const CellGrid& console) {
    std::vector<Row> before;
    before.reserve(plan.rows.size());
    std::transform(plan.rows.begin(), plan.rows.end(), std::back_inserter(before), [this](int r) { return shadow_[r - 1]; });
    Draft trial = d.sameState();
    paintPlan(trial, plan, next, console);
    const int cursorAt = shownAt(console.cursorRow());
    if (console.cursorShown() && cursorAt > 0) moveOver(trial, cursorAt, console.cursorCol(), shadow_[cursorAt - 1]);
    for (std::size_t i = 0; i < plan.rows.size(); ++i) shadow_[plan.rows[i] - 1] = before[i];
    return trial.bytes.size();
}

// Picks the cheapest of writing the changes as they are and, for each shift of up to longestShift
// columns, inserting or deleting characters first and then writing what is left. The trials work
// on copies; only the winner reaches d and shadow_.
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
    const Draft start = d.sameState();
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
            // `have` "abcdef  " and `want` "abXcdef " differ in columns 3 to 7; with insert and n
            // = 1, columns 4 to 7 of `want` equal 3 to 6 of `have`, so one inserted cell leaves
            // just the X to write.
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
    d.follow(best);
    have = bestRow;
}

void ScreenPainter::writeChanges(Draft& d, int row, Row& have, const Row& want) const {
    // From `blankFrom` on the row is blank in one colour: erasing the rest of
    // it there may be shorter than writing what changed.
    int blankFrom = CellGrid::cols + 1;
    if (erasesInColour_ && !caps_.clearToLineEnd.empty() && want[CellGrid::cols - 1].glyph == ' ') {
        blankFrom = CellGrid::cols;
        while (blankFrom > 1 && want[blankFrom - 2] == want[CellGrid::cols - 1]) --blankFrom;
    }
    int lastChange = CellGrid::cols;
    while (lastChange >= 1 && have[lastChange - 1] == want[lastChange - 1]) --lastChange;
    // Erases from c when that is cheaper, and then the row is finished. A sequence of 3 bytes
    // counts as 8 when the pen has to change, so at least 9 cells up to the last change must be at
    // stake.
    auto erases = [&](int c) {
        if (c < blankFrom) return false;
        const Look& blank = want[CellGrid::cols - 1];
        const bool penFits = d.penKnown && style(d.penFg, d.penBg).bg == style(blank.fg, blank.bg).bg;
        const std::size_t eraseCost = caps_.clearToLineEnd.size() + (penFits ? 0 : 5);
        const int rewritten = lastChange - c + 1;
        if (rewritten <= 0 || eraseCost >= static_cast<std::size_t>(rewritten)) return false;
        moveTo(d, row, c);
        setPen(d, blank);
        d.bytes += caps_.clearToLineEnd;
        std::fill(have.begin() + (c - 1), have.end(), erased(d));
        return true;
    };
    int c = 1;
    for (;;) {
        while (c <= CellGrid::cols && have[c - 1] == want[c - 1]) ++c;
        if (c > CellGrid::cols || erases(c)) return;
        moveOver(d, row, c, have);
        while (c <= CellGrid::cols) {
            if (erases(c)) return;
            if (have[c - 1] != want[c - 1]) {
                put(d, row, c, want[c - 1]);
                have[c - 1] = want[c - 1];
                ++c;
                continue;
            }
            int next = c;
            while (next <= CellGrid::cols && have[next - 1] == want[next - 1]) ++next;
            if (next > CellGrid::cols || d.row == 0 || d.wrapPending) return;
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
    d.wrapPending = false;
    if (col < cols_) {
        d.col = col + 1;
    } else if (!caps_.autoMargin || caps_.eatsNewline) {
        // The cursor stays in the last column (waiting to wrap on a terminal that wraps late).
        d.col = col;
        d.wrapPending = caps_.autoMargin;
    } else {
        d.row = d.col = 0;
    }
    passBy(d);
}

void ScreenPainter::setPen(Draft& d, const Look& cell) const {
    // A blank shows only its background: the pen keeps its foreground.
    const std::uint8_t fg = cell.glyph == ' ' && d.penKnown ? d.penFg : cell.fg;
    const TerminalStyle& want = style(fg, cell.bg);
    const TerminalStyle have = d.penKnown ? style(d.penFg, d.penBg) : TerminalStyle{};
    if (d.penKnown && sameStyle(have, want)) return;
    // Bold, blink and reverse are only switched off by resetting everything, which takes the
    // colours with it, so after a reset each wanted attribute and both colours are sent again.
    const bool reset =
        !d.penKnown || (have.bold && !want.bold) || (have.blink && !want.blink) || (have.reverse && !want.reverse);
    std::string change;
    if (reset) change += caps_.resetAttributes;
    if (want.bold && (reset || !have.bold)) change += caps_.bold;
    if (want.blink && (reset || !have.blink)) change += caps_.blink;
    if (want.reverse && (reset || !have.reverse)) change += caps_.reverse;
    if (colour_) {
        if (reset || have.fg != want.fg) change += formatted(foreground_[want.fg & 15], caps_.foreground, want.fg);
        if (reset || have.bg != want.bg) change += formatted(background_[want.bg & 7], caps_.background, want.bg);
    }
    d.bytes += combinedSgr(change);
    d.penKnown = true;
    d.penFg = fg;
    d.penBg = cell.bg;
}

// Gives the shortest bytes from one column to another, an empty string when no move is needed, and
// nullopt when the terminal offers no way. With `absolute` only moves that do not depend on the
// present column count, as needed while a wrap is pending.
std::optional<std::string> ScreenPainter::horizontalMove(int from, int to, bool absolute) const {
    if (from == to && !absolute) return std::string();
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
    if (absolute) return best;
    if (to > from && !caps_.cursorRight.empty())
        consider(formatted(cursorRight_[to - from], caps_.cursorRight, to - from));
    if (to < from && from - to <= 4 && !caps_.cursorLeft.empty()) consider(repeated(caps_.cursorLeft, from - to));
    return best;
}

// Starts from the full cursor address, which works from any place, and replaces it by a vertical
// plus a horizontal move if these are shorter. The latter need a known position, so with d.row 0
// only the address is left.
void ScreenPainter::moveTo(Draft& d, int row, int col) const {
    if (d.row == row && d.col == col && !d.wrapPending) {
        passBy(d);
        return;
    }
    std::string best =
        formatted(cursorAddress_[(row - 1) * CellGrid::cols + col - 1], caps_.cursorAddress, row - 1, col - 1);
    if (d.row != 0) {
        std::optional<std::string> vertical;
        if (row == d.row) vertical = std::string();
        if (row != d.row && !caps_.rowAddress.empty())
            vertical = formatted(rowAddress_[row - 1], caps_.rowAddress, row - 1);
        // Line feeds, as long as none of them is at the region's bottom, where it would scroll.
        // A cursor waiting to wrap is moved by addresses only.
        const bool feeds = row > d.row && row - d.row <= 2 && !caps_.cursorDown.empty() && regionBottom_ != 0 &&
                           !d.wrapPending && !(d.row <= regionBottom_ && regionBottom_ < row);
        // With the region ending at row 10, going from 9 to 11 is refused, since the feed at row
        // 10 would scroll; 9 to 10 and 11 to 12 are allowed.
        if (feeds) {
            std::string down = repeated(caps_.cursorDown, row - d.row);
            if (!vertical || down.size() < vertical->size()) vertical = std::move(down);
        }
        // Moving up stops at the region's top, as long as the cursor starts inside the region.
        const bool rises = row < d.row && d.row - row <= 2 && !caps_.cursorUp.empty() && regionTop_ != 0 &&
                           !d.wrapPending && !(row < regionTop_ && regionTop_ <= d.row && d.row <= regionBottom_);
        if (rises) {
            std::string up = repeated(caps_.cursorUp, d.row - row);
            if (!vertical || up.size() < vertical->size()) vertical = std::move(up);
        }
        std::optional<std::string> horizontal = horizontalMove(d.col, col, d.wrapPending);
        if (vertical && horizontal && vertical->size() + horizontal->size() < best.size()) best = *vertical + *horizontal;
    }
    d.bytes += best;
    d.row = row;
    d.col = col;
    d.wrapPending = false;
    passBy(d);
}

// `cells` must be what the terminal shows in that row, since some of it may be written again. To
// reach column 12 it can move to column 10 and rewrite cells 10 and 11 if this takes fewer bytes
// than the direct move.
void ScreenPainter::moveOver(Draft& d, int row, int col, const Row& cells) const {
    Draft best = d.sameState();
    moveTo(best, row, col);
    // Or a move to a few cells before, and those cells, drawn the same by the pen, written again.
    std::string over;
    const bool near = d.row != 0 && std::abs(d.row - row) <= 2 && best.bytes.size() > 1;
    for (int from = col - 1; near && from >= std::max(1, col - 4) && d.penKnown && col <= cols_; --from) {
        const Look& cell = cells[from - 1];
        if (cell.fg == unknown || cell.bg == unknown ||
            !sameStyle(style(cell.glyph == ' ' ? d.penFg : cell.fg, cell.bg), style(d.penFg, d.penBg)))
            break;
        over.insert(0, glyphs_[cell.glyph]);
        Draft trial = d.sameState();
        moveTo(trial, row, from);
        trial.bytes += over;
        trial.col = col;
        passBy(trial);
        if (trial.bytes.size() < best.bytes.size()) best = std::move(trial);
    }
    d.follow(best);
}

int ScreenPainter::consoleRowAt(int row) const {
    if (row < 1 || row > shownRows_) return 0;
    return leftOut_ != 0 && row >= leftOut_ ? row + 1 : row;
}

// The inverse of consoleRowAt(), with 0 for the row left out: if that is row 3, console rows 2, 3
// and 4 give 2, 0 and 3.
int ScreenPainter::shownAt(int row) const {
    if (leftOut_ == 0 || row < leftOut_) return row;
    return row == leftOut_ ? 0 : row - 1;
}

// A cursor on the row left out is treated as hidden. cursorState_ is 1 for visible, 0 for hidden
// and -1 for not known, and the sequence is sent only when this changes.
void ScreenPainter::placeCursor(Draft& d, const CellGrid& console) {
    const int row = shownAt(console.cursorRow());
    if (console.cursorShown() && row != 0) {
        moveOver(d, row, console.cursorCol(), shadow_[row - 1]);
        if (cursorState_ != 1) d.bytes += caps_.cursorVisible;
        cursorState_ = 1;
    } else if (cursorState_ != 0) {
        d.bytes += caps_.cursorInvisible;
        cursorState_ = 0;
    }
}

// The text goes out as it is and may move the cursor, so its place counts as unknown afterwards.
// shadow_ is not updated; valid_ is cleared instead, and the next paint() starts over.
std::string ScreenPainter::paintMessage(std::string_view text) {
    Draft d = std::move(state_);
    d.bytes.clear();
    setPen(d, Look{' ', 7, 0});
    d.bytes += caps_.clearScreen;
    d.bytes += text;
    d.row = d.col = 0;
    d.wrapPending = false;
    if (cursorState_ != 0) d.bytes += caps_.cursorInvisible;
    cursorState_ = 0;
    valid_ = false;
    std::string bytes = std::move(d.bytes);
    d.bytes.clear();
    state_ = std::move(d);
    return bytes;
}

// Drops what was known of cursor, pen, region and visibility, because other programs may have used
// the terminal in between.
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

// Writes the console's text without colours or styles and changes no state of the painter. Rows go
// one to one, without regard to leftOut_, and those past the terminal's height are dropped.
std::string ScreenPainter::handOver(const CellGrid& console) const {
    std::string bytes = caps_.clearScreen;
    int below = 0;
    for (int r = 1; r <= CellGrid::rows && r <= rows_; ++r) {
        const auto& cells = console.rowCells(r);
        auto shown = [&](const Cell& cell) { return !blank_[cell.ch]; };
        auto first = std::find_if(cells.begin(), cells.end(), shown);
        if (first == cells.end()) continue;
        auto last = std::find_if(cells.rbegin(), cells.rend(), shown).base();
        bytes += formatCapability(caps_.cursorAddress, r - 1, static_cast<int>(first - cells.begin()));
        for (auto cell = first; cell != last; ++cell) bytes += glyphs_[cell->ch];
        below = r;
    }
    // `below` counts from 1 but the address from 0, so text ending in row 10 puts the cursor at
    // the start of row 11; with text in row 25 of 25 the minimum keeps it on row 25.
    if (below > 0) bytes += formatCapability(caps_.cursorAddress, std::min(below, rows_ - 1), 0);
    return bytes;
}

// The region is reset before the cursor is addressed, because setting it moves the cursor. Only
// builds the bytes; forgetting the painter's state is left to leave().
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
