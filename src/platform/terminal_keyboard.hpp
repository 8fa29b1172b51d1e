#pragma once
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/key_decoder.hpp"
#include "platform/keyboard.hpp"
#include "platform/modifier_query.hpp"
#include "platform/terminal.hpp"

namespace okupad {

// Reads keys from the terminal; flushes the display before every wait, but
// not while more input is already there. `modifiers`, where the terminal has
// them, tell F1-F4 from CTRL-F1-F4. Of a paste, text is kept as it comes,
// up to `pasteKept` characters; past them only its line breaks, so that the
// lines left out can be counted.
class TerminalKeyboard : public Keyboard {
public:
    TerminalKeyboard(Terminal& terminal, std::unique_ptr<ModifierQuery> modifiers, std::size_t pasteKept);
    PcKey readKey() override;
    std::string takePaste() override;
    MouseReport takeMouse() override;
    bool keyWaiting(std::chrono::milliseconds timeout) override;
    bool keyQueued() const override { return !pendingKeys_.empty(); }

    // Thrown while waiting when a terminating signal arrived or the terminal
    // went away (as SIGHUP).
    struct HangUp {
        int signal;
    };

private:
    Terminal& terminal_;
    std::chrono::milliseconds escDelay_;  // $ESCDELAY, else 25 ms
    std::unique_ptr<ModifierQuery> modifiers_;
    KeyTable terminalKeys_;  // from the terminal's terminfo entry
    std::string pendingBytes_;
    std::deque<PcKey> pendingKeys_;
    std::size_t lastRead_ = 0;  // bytes of the last read
    std::deque<std::string> pendingPastes_;
    std::string paste_;  // the paste readKey() gave last
    std::size_t pasteKept_;
    // The text of the paste at the front of pendingBytes_ taken so far, its
    // bytes gone from there; and whether a character of it became "?".
    std::string pasteSoFar_;
    bool pasteLacking_ = false;
    std::deque<MouseReport> pendingMice_;
    MouseReport mouse_;
    MouseReport pressed_;  // where a button went down last
    std::vector<char> buffer_ = std::vector<char>(std::size_t{64} * 1024);
    bool fill(std::chrono::milliseconds timeout);  // milliseconds::max(): no limit
    void decode(bool final);
    void takePasted();
    // Reports in console cells, a release with the cell of its press; one
    // outside the console is dropped with its key.
    void placeMice(DecodedKeys& decoded);
    bool inPaste() const;  // the pending bytes are a paste that has not ended yet
};

}  // namespace okupad
