/*
 * Keeps the text as a table of shared, unchanging strings, with a second table, base_, holding it
 * as it was when the current change began. Edits replace slots in lines_ and widen a touched
 * range; takeChange compares the two tables there, returns the smallest differing stretch and
 * brings base_ up to date. revert and reapply put such a stretch back, while abandonChange returns
 * to base_. As both tables share their strings, copying one copies pointers and no text.
 */
#include "model/document.hpp"

#include <algorithm>
#include <numeric>

#include "model/editor_error.hpp"
#include "model/references.hpp"

namespace okupad {

namespace {
// line() returns a reference, so an empty slot needs a string that outlives the call.
const std::string emptyLine;

std::size_t sizeOf(const SharedLine& line) { return line ? line->size() : 0; }

template <typename Lines>
std::size_t bytesOf(Lines begin, Lines end) {
    return std::accumulate(begin, end, std::size_t{0},
                           [](std::size_t sum, const SharedLine& text) { return sum + sizeOf(text); });
}

// Equal pointers settle most comparisons without reading the text, as untouched lines are shared
// by both tables.
bool sameText(const SharedLine& a, const SharedLine& b) { return a == b || (a && b && *a == *b); }

// The slots that hold the text: up to lastLine, and on to the last slot that
// holds anything (none holds anything after `highWater`).
int extentOf(const std::vector<SharedLine>& lines, int lastLine, int highWater) {
    int end = std::max(lastLine, highWater);
    while (end > lastLine && !lines[end]) --end;
    return end;
}

// Slots first..first + removed - 1 become `inserted`; the table keeps its
// size, and what falls off its end is empty.
void splice(std::vector<SharedLine>& lines, int first, std::size_t removed, const std::vector<SharedLine>& inserted) {
    const auto at = lines.begin() + first;
    lines.erase(at, at + static_cast<std::ptrdiff_t>(removed));
    lines.insert(lines.begin() + first, inserted.begin(), inserted.end());
    // Longer or shorter after the exchange, the table gets its fixed size back; slots added here
    // are empty.
    lines.resize(Document::maxLines + 1);
}

}  // namespace

// One slot more than there are lines: slot 0 holds no text, so line n sits at index n.
Document::Document() : lines_(maxLines + 1), base_(maxLines + 1) {
    // Room for a splice's lines on top of the table: moving lines never needs
    // memory, so that a change can always be abandoned.
    constexpr std::size_t room = 2 * (std::size_t{maxLines} + 1);
    lines_.reserve(room);
    base_.reserve(room);
}

// Any number is allowed; outside the text it reads as empty. The reference is good only while a
// slot still shares that string, so copy it before changing the line.
const std::string& Document::line(int n) const {
    if (n < 1 || n > highWater_ || !lines_[n]) return emptyLine;
    return *lines_[n];
}

// Used before a slot is overwritten, so that usedBytes_ gives up the bytes of the text lost there.
void Document::release(int n) {
    usedBytes_ -= sizeOf(lines_[n]);
    lines_[n].reset();
}

void Document::touched(int from, int to) {
    touchedFrom_ = std::max(1, std::min(touchedFrom_, from));
    touchedTo_ = std::min(maxLines, std::max(touchedTo_, to));
}

void Document::setLine(int n, std::string text) {
    if (n < 1 || n > maxLines) throw EditorError(err::badArgument, ref::documentLines);
    SharedLine& slot = lines_[n];
    const std::size_t old = sizeOf(slot);
    if (!roomFor(text.size(), old))
        throw EditorError(err::textMemoryFull, ref::documentLines);
    // Writing the same text again makes no revision; an empty text is the same as an empty slot.
    if (text.empty() ? !slot : slot && *slot == text) return;
    // Counted before the next line moves the text away.
    usedBytes_ = usedBytes_ - old + text.size();
    slot = text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text));
    touched(n, n);
    newRevision();
    // A line may be written behind lastLine_, which stays as it is; highWater_ remembers how far
    // slots may be filled.
    if (slot) highWater_ = std::max(highWater_, n);
}

void Document::setLastLine(int n) {
    if (n < 0 || n > maxLines) throw EditorError(err::badArgument, ref::documentLines);
    if (n == lastLine_) return;
    // The slots that enter or leave the text: from 10 to 7 these are 8 to 10. Their strings stay
    // in the table.
    touched(std::min(n, lastLine_) + 1, std::max(n, lastLine_));
    lastLine_ = n;
    newRevision();
}

void Document::shiftLines(int start, int count) {
    if (count > 0 && lastLine_ + count > maxLines) throw EditorError(err::badArgument, ref::documentLines);
    const int from = std::max(start, 1);
    // A line moved onto a slot replaces whatever the slot held.
    if (count > 0) {
        for (int a = lastLine_; a >= from; --a) {
            release(a + count);
            lines_[a + count] = std::move(lines_[a]);
        }
    } else if (count < 0) {
        for (int a = from; a <= lastLine_; ++a) {
            if (a + count < 1) {
                release(a);
                continue;
            }
            release(a + count);
            lines_[a + count] = std::move(lines_[a]);
        }
    }
    // Raised before the clean-up below, which empties all slots behind the new last line up to
    // this mark.
    highWater_ = std::max({highWater_, lastLine_ + std::max(count, 0)});
    lastLine_ = std::clamp(lastLine_ + count, 0, maxLines);
    for (int a = lastLine_ + 1; a <= highWater_; ++a) release(a);
    highWater_ = std::min(highWater_, lastLine_);
    linesMoved_ = true;
    // Moving up changes slots from the landing place on: start 15 and count -2 touch 13 and later.
    // The clean-up may have begun earlier still, hence the second bound.
    touched(std::min(from + std::min(count, 0), lastLine_ + 1), maxLines);
    newRevision();
}

void Document::clear() {
    for (int a = 1; a <= highWater_; ++a) lines_[a].reset();
    usedBytes_ = 0;
    lastLine_ = 0;
    highWater_ = 0;
    linesMoved_ = true;
    touched(1, maxLines);
    newRevision();
}

std::optional<LineChange> Document::takeChange() {
    if (revision_ == baseRevision_) return std::nullopt;
    const int end = extentOf(lines_, lastLine_, highWater_);
    const int baseEnd = extentOf(base_, baseLastLine_, baseHighWater_);
    // Before touchedFrom_ both texts hold the same lines in the same slots;
    // when no line moved, so do the slots after touchedTo_.
    int first = std::min(touchedFrom_, std::min(end, baseEnd) + 1);
    int lastNow = end;
    int lastBase = baseEnd;
    // With no line moved and equal extents, slot n still answers to slot n, so the comparison can
    // end at the last touched slot.
    if (!linesMoved_ && end == baseEnd) lastNow = lastBase = std::min(touchedTo_, end);
    while (first <= lastNow && first <= lastBase && sameText(lines_[first], base_[first])) ++first;
    // Trimmed from the end, each table by its own index: A B C turned into A X B C drops C and B
    // from both, leaving nothing before and X after. The bound at first keeps repeated lines from
    // being matched twice.
    while (lastNow >= first && lastBase >= first && sameText(lines_[lastNow], base_[lastBase])) {
        --lastNow;
        --lastBase;
    }

    std::optional<LineChange> change;
    if (first <= lastNow || first <= lastBase || lastLine_ != baseLastLine_) {
        change = LineChange{};
        // When only the last line moved, no slot differs: from 10 to 7, with text still in slot
        // 10, the change starts at 8 and carries no lines.
        change->first = first <= std::max(lastNow, lastBase) ? first : std::min(lastLine_, baseLastLine_) + 1;
        if (first <= lastBase) change->before.assign(base_.begin() + first, base_.begin() + lastBase + 1);
        if (first <= lastNow) change->after.assign(lines_.begin() + first, lines_.begin() + lastNow + 1);
        change->lastLineBefore = baseLastLine_;
        change->lastLineAfter = lastLine_;
        change->revisionBefore = baseRevision_;
        change->revisionAfter = revision_;
        // Exchanging just the differing stretch makes base_ equal to the text without copying the
        // whole table.
        splice(base_, change->first, change->before.size(), change->after);
    } else {
        // Written and written back: the text, and so its revision, is the one before.
        revision_ = baseRevision_;
    }
    startChange();
    return change;
}

// base_ must already equal lines_ here; only the numbers are taken over. The touched range starts
// out empty, its ends reversed, so the first edit sets both.
void Document::startChange() {
    baseLastLine_ = lastLine_;
    baseHighWater_ = highWater_;
    baseRevision_ = revision_;
    touchedFrom_ = maxLines + 1;
    touchedTo_ = 0;
    linesMoved_ = false;
}

// The slots from first on must hold exactly the lines being removed, which is not checked. Edits
// not yet taken as a change would pass into base_ unrecorded, so take them first.
void Document::restore(int first, std::size_t removed, const std::vector<SharedLine>& inserted, int lastLine,
                       std::uint64_t revision) {
    const auto from = lines_.begin() + first;
    // Counted before the splice, while the removed lines are still in place.
    usedBytes_ = usedBytes_ - bytesOf(from, from + static_cast<std::ptrdiff_t>(removed)) +
                 bytesOf(inserted.begin(), inserted.end());
    splice(lines_, first, removed, inserted);
    lastLine_ = lastLine;
    // The old mark says nothing about the spliced table, so the search begins at its very end.
    highWater_ = extentOf(lines_, lastLine_, maxLines);
    // The old number comes back with the old text, so undoing to a saved text also returns to the
    // revision it was saved under.
    revision_ = revision;
    base_ = lines_;
    startChange();
}

// Copies pointers into a table of the same size, which needs no memory and cannot fail. It
// therefore also works after an edit that stopped halfway.
void Document::abandonChange() noexcept {
    std::copy(base_.begin(), base_.end(), lines_.begin());
    lastLine_ = baseLastLine_;
    highWater_ = baseHighWater_;
    revision_ = baseRevision_;
    // Added up afresh, since an interrupted edit may have left the running count out of step.
    usedBytes_ = bytesOf(lines_.begin(), lines_.end());
    startChange();
}

// Expects the text as the change left it: its after lines are taken out and its before lines put
// in. reapply is the mirror image.
void Document::revert(const LineChange& change) {
    restore(change.first, change.after.size(), change.before, change.lastLineBefore, change.revisionBefore);
}

void Document::reapply(const LineChange& change) {
    restore(change.first, change.before.size(), change.after, change.lastLineAfter, change.revisionAfter);
}

}  // namespace okupad
