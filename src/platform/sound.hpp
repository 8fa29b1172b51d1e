#pragma once
// Tunes in the PC music-string language, and pauses that a key ends early.
#include <chrono>
#include <string_view>

namespace okupad {

struct Tune {
    int notes = 0;                          // notes with a pitch (rests not counted)
    std::chrono::milliseconds duration{0};  // total time of notes and rests
    bool background = false;                // MB: the call need not wait
};

// Parses a music string (A-G with # + -, lengths and dots, O n, < >, L n,
// T n, P n, N n, MF MB MN ML MS; either case). Unknown characters are skipped.
Tune parseTune(std::string_view music);

class Sound {
public:
    virtual ~Sound() = default;
    // Plays a tune; returns when it has played unless it is a background tune,
    // or as soon as a key is typed (the key stays waiting).
    virtual void play(std::string_view music) = 0;
    // Waits `seconds` seconds; a key ends the wait early (the key stays waiting).
    virtual void pause(int seconds) = 0;
};

}  // namespace okupad
