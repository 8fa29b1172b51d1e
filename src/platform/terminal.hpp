#pragma once
// The real terminal: draws a Console on it through ncurses and reads its keys.
#include <chrono>
#include <memory>
#include <string>

#include "platform/console.hpp"
#include "platform/keyboard.hpp"
#include "platform/processes.hpp"
#include "platform/sound.hpp"

namespace okupad {

class Terminal {
public:
    explicit Terminal(const Console& console);
    ~Terminal();  // restores the terminal
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Sends the cells changed since the last flush and places the cursor.
    void flush();
    void suspend();  // hands the terminal to another program
    void resume();   // takes it back and repaints
    void restore();  // final restore; idempotent and safe from a crash handler path

    // Signals: handlers only set flags; the editor asks here.
    bool hangupRequested() const;  // SIGHUP, SIGTERM, SIGINT from outside

    int inputFd() const;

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

    // Thrown by readKey when a hang-up or termination signal arrived.
    struct HangUp {};

private:
    Terminal& terminal_;
    std::string pendingBytes_;
    std::vector<std::string> pendingKeys_;
    bool fill(std::chrono::milliseconds timeout);
};

class PosixProcesses : public Processes {
public:
    explicit PosixProcesses(Terminal& terminal) : terminal_(terminal) {}
    void runCommand(const std::string& commandLine) override;
    void runShell() override;
    void replaceWith(const std::string& program) override;

private:
    Terminal& terminal_;
};

// Rings the bell for a tune with notes and waits out its length; with
// OKUPAD_TEMPO=0 nothing takes time.
class TerminalSound : public Sound {
public:
    TerminalSound(Console& console, Keyboard& keyboard, bool timeless)
        : console_(console), keyboard_(keyboard), timeless_(timeless) {}
    void play(std::string_view music) override;
    void pause(int seconds) override;

private:
    Console& console_;
    Keyboard& keyboard_;
    bool timeless_;
};

}  // namespace okupad
