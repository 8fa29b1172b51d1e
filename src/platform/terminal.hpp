#pragma once
// The real terminal: draws a Console on it through its terminfo entry and reads its keys.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.hpp"
#include "platform/keyboard.hpp"
#include "platform/processes.hpp"
#include "platform/sound.hpp"

namespace okupad {

// Opens /dev/tty (else standard input and output) in raw mode. Throws
// std::runtime_error when there is no usable terminal.
class Terminal {
public:
    explicit Terminal(Console& console);
    ~Terminal();  // restores the terminal
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Sends the cells changed since the last flush, places the cursor and
    // rings the bells rung since; handles a pending resize.
    void flush();
    void suspend();  // hands the terminal to another program
    void resume();   // takes it back and repaints
    void restore();  // final restore; idempotent and safe from a crash handler path

    // Signals: handlers only set flags; the editor asks here.
    bool hangupRequested() const;  // SIGHUP, SIGTERM, SIGINT from outside

    int inputFd() const;
    Console& console() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    friend class TerminalKeyboard;
};

// Reads keys from the terminal; flushes the display before every wait.
class TerminalKeyboard : public Keyboard {
public:
    explicit TerminalKeyboard(Terminal& terminal);
    std::string readKey() override;
    bool keyWaiting(std::chrono::milliseconds timeout) override;

    // Thrown while waiting when a hang-up or termination signal arrived or
    // the terminal went away.
    struct HangUp {};

private:
    Terminal& terminal_;
    std::chrono::milliseconds escDelay_;  // $ESCDELAY, else 25 ms
    std::string pendingBytes_;
    std::vector<std::string> pendingKeys_;
    bool fill(std::chrono::milliseconds timeout);  // milliseconds::max(): no limit
    void decode(bool final);
};

// Hands the terminal over while another program runs. Errors: a program or
// command that cannot be found 53, not executable 70, no process to run it
// in 7 or 67.
class PosixProcesses : public Processes {
public:
    explicit PosixProcesses(Terminal& terminal) : terminal_(terminal) {}
    void runCommand(const std::string& commandLine) override;
    void runShell() override;
    void replaceWith(const std::string& program) override;

private:
    Terminal& terminal_;
};

// Rings the bell for a tune with notes and waits out its length with the
// screen shown; with `timeless` (OKUPAD_TEMPO=0) nothing takes time.
class TerminalSound : public Sound {
public:
    TerminalSound(Terminal& terminal, Keyboard& keyboard, bool timeless)
        : terminal_(terminal), keyboard_(keyboard), timeless_(timeless) {}
    void play(std::string_view music) override;
    void pause(int seconds) override;

private:
    Terminal& terminal_;
    Keyboard& keyboard_;
    bool timeless_;
};

}  // namespace okupad
