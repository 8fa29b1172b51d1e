#pragma once
// The rectangle marked with F9, and the note the status line shows for it.
#include <string>

namespace okupad {

class BlockState {
public:
    bool shown() const { return shown_; }      // highlighted on the screen
    bool pending() const { return pending_; }  // the first corner is set, the second not yet
    bool ready() const { return ready_; }      // the copy buffer holds the block
    int firstLine() const { return firstLine_; }
    int lastLine() const { return lastLine_; }
    int firstCol() const { return firstCol_; }
    int lastCol() const { return lastCol_; }
    const std::string& status() const { return status_; }
    int lineCount() const { return lastLine_ - firstLine_ + 1; }
    // The cell is highlighted as part of the block.
    bool covers(int line, int col) const;

    // The first corner at the cursor: the block shows that one cell, and the
    // copy buffer is no longer the block until the second corner is set.
    void startMark(int line, int col);
    // The second corner: the corners are ordered and the block keeps at most
    // maxLines lines from its first; true when it had to be cut to those.
    bool finishMark(int line, int col, int maxLines);
    // The copy buffer holds lines that came from elsewhere (a hand-off).
    void holdCopy(int lines);
    void hide() { shown_ = false; }
    // An unfinished mark is forgotten; a finished copy stays ready.
    void dropMark();

private:
    bool shown_ = false;
    bool pending_ = false;
    bool ready_ = false;
    int firstLine_ = 0;
    int lastLine_ = 0;
    int firstCol_ = 0;
    int lastCol_ = 0;
    std::string status_;
};

// The status note of a copy buffer holding that many lines.
std::string copyNote(int count);

}  // namespace okupad
