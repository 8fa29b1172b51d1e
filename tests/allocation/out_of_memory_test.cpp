// Allocations fail on purpose here: this file replaces the global operator
// new for the test program, with a countdown that is off unless a test sets it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/text_setup.hpp"

namespace {
std::atomic<long> allocationsBeforeFailure{0};  // 0: none fails
}  // namespace

// The replacement pair is malloc and free throughout, which the compiler cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every form, so that whatever the library allocates is freed by its own kind.
void* operator new(std::size_t size) {
    if (allocationsBeforeFailure.load() > 0 && allocationsBeforeFailure.fetch_sub(1) == 1) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace okupad::test {
namespace {

// Fails the `n`th allocation from now on, until the guard goes.
struct FailingAllocation {
    explicit FailingAllocation(long n) { allocationsBeforeFailure = n; }
    ~FailingAllocation() { allocationsBeforeFailure = 0; }
    bool struck() const { return allocationsBeforeFailure.load() <= 0; }
};

const std::vector<std::string> lesson = {"first line", "second line", "third line"};

// Whichever allocation of a paste or a command fails, the command is refused
// as a full text memory is: the bell and the message, the text as it was
// before it with the row typed just before kept, and editing goes on. An
// allocation the recovery journal makes after the command may fail as well:
// the journal is then left as it was, and the command's text stands.
TEST(OutOfMemory, AFailedAllocationInACommandChangesNothingAndEditingGoesOn) {
    std::string pasted;
    for (int i = 1; i <= 30; ++i) pasted += "pasted line " + std::to_string(i) + "\n";
    struct Command {
        const char* name;
        std::string keys;  // after the typing
        bool paste;
    };
    const std::vector<Command> commands = {
        {"paste", "", true},
        {"Enter", "<Enter>", false},
        {"CTRL-Y", "<^Y>", false},
        {"CTRL-F", "<^F>", false},
        {"CTRL-J", "<^J>", false},
        {"F10", "<F9><Down><F9><F10>", false},
    };
    // "XY" typed at the start of line 2, and the command's keys waiting.
    auto typeAndQueue = [&](TestEditor& t, const Command& c) {
        t.start();
        loadLines(t, lesson);
        t.ed.state.insertMode = true;
        placeCursor(t, 3, 1);
        t.send("XY");
        if (c.paste) t.keys.addPaste(pasted);
        t.keys.add(c.keys);
    };
    auto typedThen = [&](const Command& c) {
        TestEditor t;
        typeAndQueue(t, c);
        t.send("");
        return documentLines(t.ed.doc);
    };
    for (const Command& c : commands) {
        const std::vector<std::string> commandDone = typedThen(c);
        bool completed = false;
        for (long n = 1; !completed && n < 5000; ++n) {
            SCOPED_TRACE(std::string(c.name) + ", allocation " + std::to_string(n));
            TestEditor t;
            typeAndQueue(t, c);
            const int bells = t.console.bellCount();
            {
                FailingAllocation failing(n);
                t.send("");
                completed = !failing.struck();
            }
            if (completed) break;
            if (t.console.bellCount() == bells) {
                EXPECT_EQ(documentLines(t.ed.doc), commandDone) << "only the journal missed the memory";
                continue;
            }
            EXPECT_EQ(t.console.bellCount(), bells + 1);
            EXPECT_EQ(t.row(20).substr(0, 28), "OUT OF MEMORY, NO LINES LOST");
            const std::vector<std::string> typed = {"first line", "XYsecond line", "third line"};
            EXPECT_EQ(documentLines(t.ed.doc), typed);
            t.send("<Enter><F3>Z");
            commitRow(t.ed);
            EXPECT_EQ(t.ed.doc.line(1), "Zfirst line") << "editing goes on";
        }
        EXPECT_TRUE(completed) << c.name;
    }
}

}  // namespace
}  // namespace okupad::test
