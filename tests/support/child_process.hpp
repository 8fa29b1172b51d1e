#pragma once
// Runs part of a test in a forked child: for a kill that must not take the
// test with it, and for a small disk of the child's own.
#include <functional>
#include <optional>
#include <string>

namespace okupad::test {

struct ChildOutcome {
    bool exited = false;  // ended by returning, not by a signal
    int signal = 0;       // the signal that ended it
    std::string output;   // what the body returned
};

// The body runs in a child process; the test's own assertions do not work
// there, so it returns what the parent is to check.
ChildOutcome inChild(const std::function<std::string()>& body);

// A tmpfs of `kib` KiB mounted over `directory` in a mount namespace of the
// calling process alone (a child of the test); unmounted again at the end.
class SmallDisk {
public:
    SmallDisk(const std::string& directory, int kib);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    // Why the machine refused the mount, when it did.
    const std::optional<std::string>& refused() const { return refused_; }

private:
    std::string directory_;
    std::optional<std::string> refused_;
};

}  // namespace okupad::test
