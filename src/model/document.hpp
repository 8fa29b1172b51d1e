#pragma once
// The text store: a fixed table of 1500 lines numbered from 1, of which
// lines 1..lastLine() are the document. Stored text is counted against a
// fixed text memory, whose free part the status line shows.
//
// Lines are held as shared immutable strings, and the document notes which
// slots a change touched, so that the record of a change keeps only the lines
// it changed while every other line stays shared with the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace okupad {

using SharedLine = std::shared_ptr<const std::string>;  // null for an empty line

// What one change did: lines first..first + before.size() - 1 of the text
// before it became `after`, and lastLine and the revision went from their
// first value to their second.
struct LineChange {
    int first = 1;
    std::vector<SharedLine> before;
    std::vector<SharedLine> after;
    int lastLineBefore = 0;
    int lastLineAfter = 0;
    std::uint64_t revisionBefore = 0;
    std::uint64_t revisionAfter = 0;
};

class Document {
public:
    static constexpr int maxLines = 1500;
    // 1500 lines of 80 characters plus the 28000 bytes the memory figure keeps back.
    static constexpr std::size_t textMemory = 148000;

    Document();

    int lastLine() const { return lastLine_; }
    // Any number is accepted; lines outside 1..maxLines read as empty.
    const std::string& line(int n) const;
    // Stores into slot n (1..maxLines) without moving lastLine; throws error 5
    // for a slot outside the table and error 14 when the text memory is full.
    void setLine(int n, std::string text);
    // lastLine becomes n (0..maxLines); the slots keep their text.
    void setLastLine(int n);
    // Moves lines start..lastLine by a signed count, adjusts lastLine and
    // empties every slot after the new lastLine.
    void shiftLines(int start, int count);
    void clear();  // every slot empty, lastLine 0

    std::size_t freeMemory() const { return textMemory - usedBytes_; }
    // Whether text of `oldBytes` can be replaced by text of `newBytes`.
    bool roomFor(std::size_t newBytes, std::size_t oldBytes) const {
        return newBytes <= oldBytes || newBytes - oldBytes <= freeMemory();
    }
    // Highest slot that may hold text; every slot above it is empty.
    int usedSlots() const { return highWater_; }
    // Names the text: a text never gets a revision another text had, and
    // going back to an earlier text gives its revision back.
    std::uint64_t revision() const { return revision_; }

    // What changed since the last call; no value when the text is as it was.
    // The text as it stands is where the next change begins.
    std::optional<LineChange> takeChange();
    // The text as it was before a change, from the text just after it (the
    // change taken last, or made again last), and the other way round;
    // neither counts as a change itself.
    void revert(const LineChange& change);
    void reapply(const LineChange& change);
    // The text goes back to where the change being made began, without
    // needing memory: what a step that failed half-way did is gone.
    void abandonChange() noexcept;

private:
    void release(int n);
    void touched(int from, int to);
    void newRevision() { revision_ = ++lastRevision_; }
    void restore(int first, std::size_t removed, const std::vector<SharedLine>& inserted, int lastLine,
                 std::uint64_t revision);
    void startChange();

    std::vector<SharedLine> lines_;
    int lastLine_ = 0;
    int highWater_ = 0;
    std::size_t usedBytes_ = 0;
    std::uint64_t revision_ = 0;
    std::uint64_t lastRevision_ = 0;

    // The text where the change being made began, and what it has touched:
    // the slots written, and whether lines moved from slot to slot.
    std::vector<SharedLine> base_;
    int baseLastLine_ = 0;
    int baseHighWater_ = 0;
    std::uint64_t baseRevision_ = 0;
    int touchedFrom_ = maxLines + 1;
    int touchedTo_ = 0;
    bool linesMoved_ = false;
};

}  // namespace okupad
