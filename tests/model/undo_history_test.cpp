#include "model/undo_history.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace okupad::test {
namespace {

// A change that replaced `count` lines of `length` characters by as many new ones.
Change bigChange(int count, std::size_t length) {
    Change change;
    for (int i = 0; i < count; ++i) {
        change.lines.before.push_back(std::make_shared<const std::string>(length, 'b'));
        change.lines.after.push_back(std::make_shared<const std::string>(length, 'a'));
    }
    return change;
}

int undoable(UndoHistory& history) {
    int n = 0;
    while (history.undo()) ++n;
    return n;
}

// Large changes are dropped, oldest first, before they hold more memory than
// the budget, long before the count is reached; the newest always stays.
TEST(UndoHistory, KeepsNoMoreMemoryThanItsBudget) {
    constexpr std::size_t megabyte = std::size_t{1} << 20;
    UndoHistory history;
    for (int i = 0; i < 100; ++i) history.record(bigChange(8, megabyte / 16));  // about 1 MB each
    const int kept = undoable(history);
    EXPECT_LT(static_cast<std::size_t>(kept), UndoHistory::budget / megabyte);
    EXPECT_GT(static_cast<std::size_t>(kept), UndoHistory::budget / megabyte * 3 / 4);

    UndoHistory one;
    one.record(bigChange(1, UndoHistory::budget + 1));
    EXPECT_EQ(undoable(one), 1) << "a change larger than the budget still stays";
}

// What was undone and then replaced by a new change no longer counts.
TEST(UndoHistory, ChangesNoLongerRedoableLeaveTheBudget) {
    constexpr std::size_t megabyte = std::size_t{1} << 20;
    UndoHistory history;
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 20; ++i) history.record(bigChange(8, megabyte / 16));
        for (int i = 0; i < 20; ++i) history.undo();
    }
    history.record(Change{});
    for (int i = 0; i < 20; ++i) history.record(bigChange(8, megabyte / 16));
    EXPECT_EQ(undoable(history), 21);
}

}  // namespace
}  // namespace okupad::test
