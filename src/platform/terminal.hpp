#pragma once
// The real terminal: draws a cell grid on it through its terminfo entry and reads its keys.
#include <memory>

#include "platform/cell_grid.hpp"

namespace okupad {

// Opens /dev/tty (else standard input and output) in raw mode. Throws
// std::runtime_error when there is no usable terminal.
class Terminal {
public:
    // `mouse`: the terminal reports the mouse while the editor owns it.
    Terminal(CellGrid& grid, bool mouse);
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
    bool hangupRequested() const;  // a terminating signal from outside, or markHungUp()
    int endingSignal() const;      // which one (SIGHUP for a terminal gone); 0 while none
    void markHungUp();             // the terminal went away
    // While the window is too small for the grid nothing of it is shown; a
    // message says what to do.
    bool tooSmall() const;
    // The console row a terminal row shows; 0 for none (left out, or too small a window).
    int consoleRowAt(int terminalRow) const;

    int inputFd() const;
    CellGrid& grid() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace okupad
