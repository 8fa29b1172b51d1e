/*
 * Runs parseTune over a table of music strings and compares the note count, the total length in
 * milliseconds and the background flag. Lengths follow from the tempo: at 120 a whole note lasts
 * 2000 ms, so A64 with two P1 rests is 31.25 + 4000, given as 4031.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sound.hpp"

namespace okupad {
namespace {

// Values out of range are dropped and the default stays: T10, C65 and L0 all leave C at 500 ms.
// Each dot multiplies by 1.5, so C4.. is 500 * 1.5 * 1.5 = 1125.
TEST(ParseTune, CountsNotesAndTimesNotesAndRests) {
    struct Case {
        std::string music;
        // Rests add time but no note: L2N0N40 is two halves of 1000 ms but one note.
        int notes;
        long milliseconds;
        // The last of MF and MB wins, even after the notes.
        bool background;
    };
    // At the default tempo of 120 a quarter note lasts 500 ms.
    const Case cases[] = {
        {"", 0, 0, false},
        {"mfp1p1p1", 0, 6000, false},
        {"O1A64P1P1", 1, 4031, false},
        {"p2p2", 0, 2000, false},
        {"a2p2p2p2", 1, 4000, false},
        {"p2p2a64", 1, 2031, false},
        {"CDEFGAB", 7, 3500, false},
        {"c d  e", 3, 1500, false},
        {"c 8", 1, 250, false},
        {"C#D+E-", 3, 1500, false},
        {"C#8D-16", 2, 375, false},
        {"L8CDE", 3, 750, false},
        {"L8C4D", 2, 750, false},
        {"C4.", 1, 750, false},
        {"C4..", 1, 1125, false},
        {"P4.", 0, 750, false},
        {"L2N0N40", 1, 2000, false},
        {"N85C", 1, 500, false},
        {"T60C", 1, 1000, false},
        {"t240c", 1, 250, false},
        {"T255L64C", 1, 15, false},
        {"T10C", 1, 500, false},
        {"T256C", 1, 500, false},
        {"C65", 1, 500, false},
        {"C0", 1, 500, false},
        {"C99999999999999999999", 1, 500, false},
        {"L0C", 1, 500, false},
        {"P0P65P", 0, 0, false},
        {"O7O3<<>>>>>>>>C", 1, 500, false},
        {"MBCDE", 3, 1500, true},
        {"mb mf c", 1, 500, false},
        {"MF C MB", 1, 500, true},
        {"ML MS MN C", 1, 500, false},
        {"MQ C", 1, 500, false},
        {"xyz;=!C", 1, 500, false},
        {"T120O4L4", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.music);
        const Tune tune = parseTune(c.music);
        EXPECT_EQ(tune.notes, c.notes);
        EXPECT_EQ(tune.duration.count(), c.milliseconds);
        EXPECT_EQ(tune.background, c.background);
    }
}

}  // namespace
}  // namespace okupad
