#pragma once
#include <string_view>

#include "platform/keyboard.hpp"
#include "platform/sound.hpp"
#include "platform/terminal.hpp"

namespace okupad {

// Rings the bell for a tune with notes and waits out its length with the
// screen shown, or until a key is typed; with `timeless` (OKUPAD_TEMPO=0)
// nothing takes time.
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
