#include "model/undo_history.hpp"

#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace okupad {

namespace {

std::size_t bytesOf(const std::vector<SharedLine>& lines) {
    // A shared string costs its text and the block that holds it and its count.
    constexpr std::size_t perString = sizeof(std::string) + 32;
    return std::accumulate(lines.begin(), lines.end(), lines.capacity() * sizeof(SharedLine),
                           [](std::size_t sum, const SharedLine& line) { return sum + (line ? perString + line->capacity() : 0); });
}

std::size_t bytesOf(const Change& change) {
    return sizeof(Change) + bytesOf(change.lines.before) + bytesOf(change.lines.after) + change.nameBefore.capacity() +
           change.nameAfter.capacity();
}

}  // namespace

void UndoHistory::record(Change change) {
    bytes_ = std::accumulate(undone_.begin(), undone_.end(), bytes_,
                             [](std::size_t sum, const Change& dropped) { return sum - bytesOf(dropped); });
    undone_.clear();
    bytes_ += bytesOf(change);
    done_.push_back(std::move(change));
    while (done_.size() > 1 && (done_.size() > capacity || bytes_ > budget)) {
        bytes_ -= bytesOf(done_.front());
        done_.pop_front();
    }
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
