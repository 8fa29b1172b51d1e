/*
 * Moves changes between two stacks: record fills done_, undo shifts its newest to undone_, and
 * redo shifts it back.
 */
#include "model/undo_history.hpp"

#include <utility>

namespace okupad {

void UndoHistory::record(Change change) {
    // Dropping the oldest before the push holds done_ to its capacity.
    if (done_.size() == capacity) done_.pop_front();
    done_.push_back(std::move(change));
    undone_.clear();
}

std::optional<Change> UndoHistory::undo() {
    if (done_.empty()) return std::nullopt;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return undone_.back();
}

std::optional<Change> UndoHistory::redo() {
    if (undone_.empty()) return std::nullopt;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return done_.back();
}

}  // namespace okupad
