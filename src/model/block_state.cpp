/*
 * Follows a block from its first corner to a finished copy: startMark sets pending, finishMark
 * trades it for ready, and the status note changes with each. Only flags, corners and the note
 * live here; the copied lines do not.
 */
#include "model/block_state.hpp"

#include <cassert>
#include <utility>

#include "model/text_form.hpp"

namespace okupad {

bool BlockState::covers(int line, int col) const {
    return shown_ && line >= firstLine_ && line <= lastLine_ && col >= firstCol_ && col <= lastCol_;
}

void BlockState::startMark(int line, int col) {
    firstLine_ = lastLine_ = line;
    firstCol_ = lastCol_ = col;
    shown_ = true;
    status_ = "MARK:" + signedNumber(line) + "," + signedNumber(col);
    pending_ = true;
    ready_ = false;
}

bool BlockState::finishMark(int line, int col, int maxLines) {
    assert(pending_ && maxLines >= 1);
    lastLine_ = line;
    lastCol_ = col;
    if (lastLine_ < firstLine_) std::swap(firstLine_, lastLine_);
    if (lastCol_ < firstCol_) std::swap(firstCol_, lastCol_);
    const bool cut = lineCount() > maxLines;
    if (cut) lastLine_ = firstLine_ + maxLines - 1;
    assert(firstLine_ <= lastLine_ && firstCol_ <= lastCol_ && lineCount() <= maxLines);
    status_ = copyNote(lineCount());
    pending_ = false;
    shown_ = true;
    ready_ = true;
    return cut;
}

// The corners stay untouched, so lineCount() need not match the number in this note.
void BlockState::holdCopy(int lines) {
    assert(lines >= 1);
    ready_ = true;
    status_ = copyNote(lines);
}

void BlockState::dropMark() {
    pending_ = false;
    shown_ = false;
}

std::string copyNote(int count) { return "COPY:" + signedNumber(count) + " LINES"; }

}  // namespace okupad
