/*
 * Works out how long a tune written in music-macro letters lasts, how many notes it has and
 * whether it plays in the background; nothing is sounded here. One pass over the upper-cased,
 * blank-free text takes a command letter at a time, and number() and sound() move the same
 * position past whatever belongs to it. Length and tempo commands change state that later notes
 * and rests use.
 */
#include <cmath>
#include <optional>
#include <string>

#include "platform/ascii.hpp"
#include "platform/sound.hpp"

namespace okupad {

namespace {

class TuneReader {
public:
    explicit TuneReader(std::string_view music) {
        for (char c : music) {
            if (c == ' ') continue;
            text_ += upperAscii(c);
        }
    }

    Tune read() {
        Tune tune;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            switch (c) {
                case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G': {
                    if (peek('#') || peek('+') || peek('-')) ++pos_;
                    const auto n = number();
                    // A missing or out-of-range length falls back to the current L value, so "C99"
                    // still sounds and counts as a note.
                    sound(inRange(n, 1, 64) ? static_cast<int>(*n) : length_);
                    ++tune.notes;
                    break;
                }
                case 'N': {
                    const auto n = number();
                    if (!inRange(n, 0, 84)) break;
                    sound(length_);
                    // N0 is a rest: it takes time but is not counted.
                    if (*n > 0) ++tune.notes;
                    break;
                }
                case 'P': {
                    const auto n = number();
                    if (inRange(n, 1, 64)) sound(static_cast<int>(*n));
                    break;
                }
                case 'L': {
                    const auto n = number();
                    if (inRange(n, 1, 64)) length_ = static_cast<int>(*n);
                    break;
                }
                case 'T': {
                    const auto n = number();
                    if (inRange(n, 32, 255)) tempo_ = static_cast<int>(*n);
                    break;
                }
                case 'O':
                    // Pitch is not kept: only a tune's length and notes matter here.
                    number();
                    break;
                case 'M':
                    if (peek('F')) tune.background = false;
                    if (peek('B')) tune.background = true;
                    // The mode letter has to be consumed here, or the F of "MF" and the B of "MB"
                    // would be read next as notes.
                    if (peek('F') || peek('B') || peek('N') || peek('L') || peek('S')) ++pos_;
                    break;
                default:
                    break;  // "<", ">" and anything unknown change no length
            }
        }
        // Rounded once at the end: three 1/64 notes at tempo 255 give 44.1 and so 44 ms, where
        // rounding each would give 45.
        tune.duration = std::chrono::milliseconds(std::llround(milliseconds_));
        return tune;
    }

private:
    std::string text_;
    std::size_t pos_ = 0;
    int length_ = 4;
    int tempo_ = 120;
    double milliseconds_ = 0;

    bool peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    static bool inRange(const std::optional<long>& n, long low, long high) {
        return n && *n >= low && *n <= high;
    }

    std::optional<long> number() {
        if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9') return std::nullopt;
        long value = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            // Growth stops at a million so that a long run of digits cannot overflow; the
            // remaining digits are still skipped, and the value stays out of range for all
            // commands.
            if (value < 1'000'000) value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        return value;
    }

    // A note or rest of 1/length of a whole note; each dot behind it makes it
    // half as long again.
    void sound(int length) {
        // A whole note is four beats: length 4 at tempo 120 gives 500 ms, and one dot makes it
        // 750.
        double ms = 4.0 / length * 60000.0 / tempo_;
        while (peek('.')) {
            ms *= 1.5;
            ++pos_;
        }
        milliseconds_ += ms;
    }
};

}  // namespace

Tune parseTune(std::string_view music) { return TuneReader(music).read(); }

}  // namespace okupad
