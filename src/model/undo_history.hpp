#pragma once
// The changes made to the text, for undo and redo: what each did to the
// lines, where the cursor was, and the name the document had around it.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/document.hpp"

namespace okupad {

// A document line and a screen column.
struct TextPlace {
    int line = 1;
    int col = 1;
};

struct Change {
    LineChange lines;
    TextPlace startedAt;  // the cursor when the change began
    TextPlace endedAt;    // and when it ended
    std::string nameBefore;
    std::string nameAfter;
};

class UndoHistory {
public:
    static constexpr std::size_t capacity = 1000;
    // The most memory the changes may hold, counted as if no line they keep
    // were shared with the text.
    static constexpr std::size_t budget = std::size_t{32} << 20;

    // A change just made: the oldest go while the history holds more changes
    // or more memory than it may (the newest always stays), and what was
    // undone can no longer be redone.
    void record(Change change);
    // The change to take back, which then waits to be redone; none when
    // there is nothing to undo.
    std::optional<Change> undo();
    // The change to make again, which can then be undone again.
    std::optional<Change> redo();

    // The change being made: where the cursor was when it began, and the name
    // the document had then.
    TextPlace openedAt;
    std::string nameAtOpen;

private:
    std::deque<Change> done_;
    std::vector<Change> undone_;
    std::size_t bytes_ = 0;  // what done_ and undone_ hold
};

}  // namespace okupad
