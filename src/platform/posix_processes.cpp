/*
 * Runs other programs, either as a child the editor waits for or in the editor's own process.
 * runCommand and runShell both go through runAndWait, which suspends the terminal, forks,
 * executes, waits and resumes, and they turn its Outcome into DosError codes. replaceWith forks
 * nothing: it finds the file with findOnPath, builds a new environment and executes it directly.
 * Each suspend() is matched by a resume() on every way back to the caller, thrown errors included.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/dos_error.hpp"
#include "platform/posix_processes.hpp"

namespace okupad {

namespace {

// Exit statuses with which a POSIX shell reports that it could not find or could not execute a
// command; runCommand maps them to errors.
constexpr int commandNotFound = 127;
constexpr int commandNotExecutable = 126;

// For a failed pipe2 or fork: whatever is not ENOMEM, such as EAGAIN or EMFILE, comes out as
// tooManyFiles.
int startFailure(int error) { return error == ENOMEM ? err::outOfMemory : err::tooManyFiles; }
int execFailure(int error) { return error == EACCES || error == EPERM ? err::permissionDenied : err::fileNotFound; }

std::optional<std::string> findOnPath(const std::string& program) {
    auto executable = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
    };
    if (program.empty()) return std::nullopt;
    if (program.find('/') != std::string::npos) return executable(program) ? std::optional(program) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // `<=` lets a trailing colon yield one last empty entry, which means the current directory:
    // for "/bin:" start becomes 5, the size, and "./program" is tried.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (executable(candidate)) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// While another program has the terminal, its CTRL-C and CTRL-\ are its own
// business, not the editor's.
class IgnoreTerminalSignals {
public:
    IgnoreTerminalSignals() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &oldInt_);
        sigaction(SIGQUIT, &ignore, &oldQuit_);
    }
    ~IgnoreTerminalSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGQUIT, &oldQuit_, nullptr);
    }
    IgnoreTerminalSignals(const IgnoreTerminalSignals&) = delete;
    IgnoreTerminalSignals& operator=(const IgnoreTerminalSignals&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldQuit_ {};
};

// When execError is set, status only holds the child's own commandNotFound exit, so callers test
// execError first.
struct Outcome {
    int execError = 0;  // errno of a failed exec in the child
    int status = 0;     // wait status
};

// Runs argv[0] (a path, or a name looked up on PATH) with the terminal handed
// over, and waits for it. A pipe closed on exec tells a failed exec apart
// from a program that ran and failed.
Outcome runAndWait(Terminal& terminal, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    std::transform(args.begin(), args.end(), std::back_inserter(argv),
                   [](const std::string& arg) { return const_cast<char*>(arg.c_str()); });
    argv.push_back(nullptr);

    std::array<int, 2> report{};
    // Created before suspend(), so a failure here leaves the terminal as it was.
    if (::pipe2(report.data(), O_CLOEXEC) != 0) throw DosError(startFailure(errno));
    terminal.suspend();
    Outcome outcome;
    {
        IgnoreTerminalSignals ignore;
        pid_t child = ::fork();
        if (child < 0) {
            int error = errno;
            ::close(report[0]);
            ::close(report[1]);
            terminal.resume();
            throw DosError(startFailure(error));
        }
        if (child == 0) {
            // Ignored signals stay ignored across exec, so without this reset the program could
            // not be stopped with CTRL-C.
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGQUIT, SIG_DFL);
            ::execvp(argv[0], argv.data());
            int error = errno;
            ssize_t ignored = ::write(report[1], &error, sizeof error);
            (void)ignored;
            ::_exit(commandNotFound);
        }
        ::close(report[1]);
        // With the parent's write end closed, read() returns 0 once exec has closed the child's
        // copy, or delivers the errno if exec failed; were it still open, the read would never
        // end.
        int error = 0;
        ssize_t got;
        do got = ::read(report[0], &error, sizeof error);
        while (got < 0 && errno == EINTR);
        ::close(report[0]);
        if (got == static_cast<ssize_t>(sizeof error)) outcome.execError = error;
        // A signal may interrupt the wait; giving up then would resume the terminal while the
        // program still uses it.
        while (::waitpid(child, &outcome.status, 0) < 0 && errno == EINTR) {
        }
    }
    terminal.resume();
    return outcome;
}

}  // namespace

void PosixProcesses::runCommand(const std::string& commandLine) {
    Outcome outcome = runAndWait(terminal_, {"/bin/sh", "-c", commandLine});
    // This error concerns /bin/sh itself; the two statuses below are the shell's word on the
    // command. Any other status, or death by a signal, returns normally.
    if (outcome.execError != 0) throw DosError(execFailure(outcome.execError));
    if (WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == commandNotFound)
        throw DosError(err::fileNotFound);
    if (WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == commandNotExecutable)
        throw DosError(err::permissionDenied);
}

void PosixProcesses::runShell() {
    const char* shell = std::getenv("SHELL");
    Outcome outcome = runAndWait(terminal_, {shell != nullptr && *shell != '\0' ? shell : "/bin/sh"});
    // The shell's own exit status is whatever the user's last command left.
    if (outcome.execError != 0) throw DosError(execFailure(outcome.execError));
}

bool PosixProcesses::onPath(const std::string& program) { return findOnPath(program).has_value(); }

void PosixProcesses::replaceWith(const std::string& program, const Environment& settings) {
    std::optional<std::string> path = findOnPath(program);
    if (!path) throw DosError(err::fileNotFound);
    std::array<char*, 2> argv{const_cast<char*>(program.c_str()), nullptr};
    // The editor's environment, each variable of `settings` in place of its own.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        // An entry is dropped when `settings` has its name, so the program sees only the new
        // value: "TERM=x" is looked up as "TERM".
        if (!settings.contains(variable.substr(0, variable.find('=')))) variables.push_back(variable);
    }
    for (const auto& [name, value] : settings) {
        std::string variable = name;
        variable += '=';
        variable += value;
        variables.push_back(std::move(variable));
    }
    // envp points into the strings of `variables`, so it is filled only after the last push_back,
    // which could move them.
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    std::transform(variables.begin(), variables.end(), std::back_inserter(envp), [](std::string& v) { return v.data(); });
    envp.push_back(nullptr);
    terminal_.suspend();
    ::execve(path->c_str(), argv.data(), envp.data());
    // Reached only when execve() failed; errno is kept before resume() can change it.
    int error = errno;
    terminal_.resume();
    throw DosError(execFailure(error));
}

}  // namespace okupad
