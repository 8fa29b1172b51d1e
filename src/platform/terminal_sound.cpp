#include "platform/terminal_sound.hpp"

namespace okupad {

void TerminalSound::play(std::string_view music) {
    Tune tune = parseTune(music);
    if (tune.notes > 0) terminal_.grid().bell();
    // What was written just before the tune stays on screen while it plays.
    terminal_.flush();
    // A key typed meanwhile ends the tune at once and stays for whoever reads keys next.
    if (!timeless_ && !tune.background && tune.duration.count() > 0) keyboard_.keyWaiting(tune.duration);
}

void TerminalSound::pause(int seconds) {
    if (timeless_ || seconds <= 0) return;
    keyboard_.keyWaiting(std::chrono::seconds(seconds));
}

}  // namespace okupad
