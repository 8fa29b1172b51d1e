/*
 * Forks a child to run a function and carries its returned text back to the parent through a pipe,
 * along with the way the child ended. The small disk is meant to be built inside such a child: it
 * first detaches the process's mounts from the rest of the system, then mounts a tmpfs. A refusal
 * at either step is kept as text rather than thrown, so the body can report it.
 */
#include "support/child_process.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace okupad::test {

namespace {

// A write may take part of the text or be interrupted by a signal, so it loops until all is
// written. Any other error ends it silently.
void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    // The stream buffers, so a refusal by the kernel may show only once it is flushed.
    return static_cast<bool>(out.flush());
}

// A mount namespace of this process: directly as root, else inside a user
// namespace that maps the user to root.
std::optional<std::string> privateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        // The ids are read before entering the user namespace, since inside it they stay unmapped
        // until the maps are written.
        const std::string uid = std::to_string(::getuid());
        const std::string gid = std::to_string(::getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no private mount namespace: ") + std::strerror(errno);
        // The order matters: an unprivileged process may write gid_map only after setgroups is
        // denied. "0 1000 1" maps id 0 inside to 1000 outside, for one id.
        if (!writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/uid_map", "0 " + uid + " 1") ||
            !writeFile("/proc/self/gid_map", "0 " + gid + " 1"))
            return std::string("no user namespace mapping");
    }
    // A change of propagation ignores source and type; valgrind wants them named.
    if (::mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts cannot be made private: ") + std::strerror(errno);
    return std::nullopt;
}

}  // namespace

ChildOutcome inChild(const std::function<std::string()>& body) {
    std::array<int, 2> pipeEnds{};
    ChildOutcome outcome;
    // A failed pipe leaves exited false and signal 0, which neither a normal return nor a kill
    // produces.
    if (::pipe(pipeEnds.data()) != 0) return outcome;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        std::string output;
        // An exception must not unwind into the child's copy of the test runner.
        try {
            output = body();
        } catch (...) {
            output = "the body threw";
        }
        writeAll(pipeEnds[1], output);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // The pipe is drained before waiting; otherwise a child with more output than the pipe holds
    // would block forever. A body killed midway leaves the output empty, since it is written after
    // the body returns.
    std::array<char, 4096> buffer{};
    for (;;) {
        ssize_t n = ::read(pipeEnds[0], buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        outcome.output.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.exited = WIFEXITED(status);
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

SmallDisk::SmallDisk(const std::string& directory, int kib) : directory_(directory) {
    refused_ = privateMounts();
    if (refused_) return;
    const std::string options = "size=" + std::to_string(kib) + "k";
    if (::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) != 0)
        refused_ = std::string("tmpfs refused: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk() {
    // Detaching works even while files on the disk are still open.
    if (!refused_) ::umount2(directory_.c_str(), MNT_DETACH);
}

}  // namespace okupad::test
