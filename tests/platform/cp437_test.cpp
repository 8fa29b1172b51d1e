/*
 * Checks the conversions between code page 437, Unicode, UTF-8 and plain ASCII. Loops over the
 * code range prove the round trips, one of them through decodeKeys as if the character had been
 * typed, and tables pin single glyphs and malformed input. The UTF-8 tests go from reading one
 * character, through judging a whole text, to converting it with a count of what the code page
 * lacks.
 */
#include "platform/cp437.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/key_decoder.hpp"

namespace okupad {
namespace {

std::string utf8(char32_t ch) {
    std::string out;
    appendUtf8(out, ch);
    return out;
}

// Code 0 is left out because it shows as a blank like code 32, so its glyph cannot lead back to
// it. Code 127 is exempt from the range check: its glyph is U+2302, far above ASCII, although the
// code is below 128.
TEST(Cp437, EveryCodeHasItsOwnGlyphAndComesBack) {
    for (int code = 1; code <= 255; ++code) {
        char32_t glyph = cp437ToUnicode(static_cast<unsigned char>(code));
        EXPECT_EQ(unicodeToCp437(glyph), code) << code;
        if (code >= 32 && code != 127) { EXPECT_EQ(glyph >= 0x80, code >= 128) << code; }
    }
}

// What remains after the skip is 127 to 255. Code 255 comes back as itself here, since a typed
// U+00A0 stays a no-break space, whereas utf8ToCp437 turns the same character into a plain blank.
TEST(Cp437, TypedAsUtf8EveryCharacterCodeArrivesAsItself) {
    for (int code = 32; code <= 255; ++code) {
        if (code >= 32 && code < 127) continue;  // plain ASCII bytes
        DecodedKeys decoded = decodeKeys(utf8(cp437ToUnicode(static_cast<unsigned char>(code))), true);
        // ASSERT leaves the test here if no key came, so that keys[0] below is not read from an
        // empty vector.
        ASSERT_EQ(decoded.keys.size(), 1u) << code;
        EXPECT_EQ(decoded.keys[0], PcKey::character(static_cast<unsigned char>(code)));
    }
}

TEST(Cp437, KnownGlyphs) {
    struct Known {
        unsigned char code;
        char32_t glyph;
    };
    for (Known k : {Known{0, U' '}, Known{1, U'\u263A'}, Known{27, U'\u2190'}, Known{65, U'A'}, Known{127, U'\u2302'},
                    Known{130, U'\u00E9'}, Known{156, U'\u00A3'}, Known{176, U'\u2591'}, Known{196, U'\u2500'},
                    Known{201, U'\u2554'}, Known{219, U'\u2588'}, Known{225, U'\u00DF'}, Known{255, U'\u00A0'}})
        EXPECT_EQ(cp437ToUnicode(k.code), k.glyph) << int(k.code);
}

TEST(Cp437, UnknownCharactersHaveNoCode) {
    EXPECT_FALSE(unicodeToCp437(U'\u20AC'));
    EXPECT_FALSE(unicodeToCp437(U'\U0001F600'));
    // One code serves both letters: 225 gives sharp s when read as a glyph, yet beta is accepted
    // on the way in. Such extra forms do not come back as what was typed.
    EXPECT_EQ(unicodeToCp437(U'\u03B2'), 225);  // beta typed for sharp s
}

TEST(Cp437, AsciiFallbackIsPrintableAndKeepsAscii) {
    for (int code = 0; code <= 255; ++code) {
        char c = cp437ToAscii(static_cast<unsigned char>(code));
        EXPECT_GE(c, ' ') << code;
        EXPECT_LE(c, '~') << code;
        if (code >= 32 && code < 127) { EXPECT_EQ(c, code); }
    }
    EXPECT_EQ(cp437ToAscii(130), 'e');
    EXPECT_EQ(cp437ToAscii(196), '-');
    EXPECT_EQ(cp437ToAscii(179), '|');
    EXPECT_EQ(cp437ToAscii(0), ' ');
}

TEST(Utf8Reader, ReadsOneCharacterOrTellsWhatIsWrong) {
    struct Case {
        const char* name;
        std::string bytes;
        int length;
        char32_t codePoint;
    };
    // A length above 0 counts the bytes of a valid character, 0 means the bytes can never become
    // one, and -1 means more bytes are needed. Overlong forms are invalid: c0 af carries the bits
    // of 2f, a slash that fits in one byte. ed a0 80 would be U+D800, the first surrogate, and f4
    // 90 80 80 would be U+110000, one past the end.
    const Case cases[] = {
        {"ascii", "A\xc3", 1, U'A'},
        {"twoBytes", "\xc3\xa9x", 2, U'\u00E9'},
        {"threeBytes", "\xe2\x80\x9c", 3, U'\u201C'},
        {"fourBytes", "\xf0\x9f\x98\x80", 4, U'\U0001F600'},
        {"highestTwoBytes", "\xdf\xbf", 2, U'\u07FF'},
        {"lastCodePoint", "\xf4\x8f\xbf\xbf", 4, U'\U0010FFFF'},
        {"beforeTheSurrogates", "\xed\x9f\xbf", 3, U'\uD7FF'},
        {"strayContinuation", "\x80", 0, 0},
        {"cp437Byte", "\x82t", 0, 0},
        {"leadWithoutContinuation", "\xc3t", 0, 0},
        {"overlongSlash", "\xc0\xaf", 0, 0},
        {"overlongTwoBytes", "\xc1\xbf", 0, 0},
        {"overlongThreeBytes", "\xe0\x80\xaf", 0, 0},
        {"overlongFourBytes", "\xf0\x80\x80\xaf", 0, 0},
        {"firstSurrogate", "\xed\xa0\x80", 0, 0},
        {"lastSurrogate", "\xed\xbf\xbf", 0, 0},
        {"pastTheLastCodePoint", "\xf4\x90\x80\x80", 0, 0},
        {"leadF5", "\xf5\x80\x80\x80", 0, 0},
        {"byteFF", "\xff", 0, 0},
        {"brokenThirdByte", "\xe2\x80" "A", 0, 0},
        {"cutAfterTheLead", "\xe2", -1, 0},
        {"cutAfterTwoOfThree", "\xe2\x80", -1, 0},
        {"cutAfterThreeOfFour", "\xf0\x9f\x98", -1, 0},
        {"nothing", "", -1, 0},
    };
    for (const Case& c : cases) {
        const Utf8Char ch = readUtf8Char(c.bytes);
        EXPECT_EQ(ch.length, c.length) << c.name;
        // The code point has a meaning only for a character that was read, so it is not compared
        // for lengths 0 and -1.
        if (c.length > 0) { EXPECT_EQ(ch.codePoint, c.codePoint) << c.name; }
    }
}

TEST(Utf8Reader, TextLooksLikeUtf8OnlyWhenValidThroughoutWithAWideCharacter) {
    struct Case {
        std::string bytes;
        bool utf8;
    };
    // Plain ASCII gives false since it reads the same either way. In the box corner row c9 could
    // lead a two-byte character, but the cd after it is no continuation byte. One bad or cut
    // character anywhere spoils the whole text.
    const Case cases[] = {
        {"caf\xc3\xa9 \xe2\x80\x9cok\xe2\x80\x9d", true},
        {"\xef\xbb\xbfplain after a byte order mark", true},
        {"plain ASCII only", false},
        {"", false},
        {"caf\x82 in code page 437", false},
        {"\xc9\xcd\xcd\xbb box corners in code page 437", false},
        {"caf\xc3\xa9 then a cp437 \x82", false},
        {"caf\xc3\xa9 then a cut \xe2\x80", false},
        {"an overlong \xc0\xaf among \xc3\xa9", false},
        {"a surrogate \xed\xa0\x80 among \xc3\xa9", false},
    };
    for (const Case& c : cases) EXPECT_EQ(looksLikeUtf8(c.bytes), c.utf8) << c.bytes;
}

TEST(Utf8Reader, ConvertsToCodePage437WithPlainFormsAndCountsTheRest) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
        std::size_t lacking;
    };
    // Each character without a code becomes one question mark and adds one to lacking, as does
    // each stray byte; the cut e2 80 at the end counts once. Glyphs of codes below 32 count as
    // lacking, though a raw control byte such as 01 passes unchanged.
    const Case cases[] = {
        {"asciiAsItIs", "a\tb\x01c", "a\tb\x01c", 0},
        {"ownCodes", "caf\xc3\xa9 \xc2\xbd \xe2\x94\x8c \xe2\x96\x91", "caf\x82 \xab \xda \xb0", 0},
        {"curlyQuotes", "\xe2\x80\x9cok\xe2\x80\x9d \xe2\x80\x98it\xe2\x80\x99s\xe2\x80\x99", "\"ok\" 'it's'", 0},
        {"dashesAndMinus", "1\xe2\x80\x93" "2 a\xe2\x80\x94" "b \xe2\x88\x92" "3", "1-2 a-b -3", 0},
        {"ellipsis", "wait\xe2\x80\xa6", "wait...", 0},
        {"noBreakAndThinBlanks", "1\xc2\xa0km 2\xe2\x80\xafkg", "1 km 2 kg", 0},
        {"byteOrderMarkGoes", "\xef\xbb\xbfstart", "start", 0},
        {"lacking", "\xe2\x82\xac" "5 \xf0\x9f\x98\x80", "?5 ?", 2},
        {"glyphsOfControlCodesLack", "\xe2\x98\xba \xe2\x97\x99", "? ?", 2},
        {"bytesThatAreNoUtf8", "\x82\xff", "??", 2},
        {"cutAtTheEnd", "ok\xe2\x80", "ok?", 1},
    };
    for (const Case& c : cases) {
        const Cp437Text converted = utf8ToCp437(c.bytes);
        EXPECT_EQ(converted.text, c.text) << c.name;
        EXPECT_EQ(converted.lacking, c.lacking) << c.name;
    }
}

TEST(Utf8Reader, EveryCodeAbove31ComesBackFromItsGlyph) {
    // Ends at 254, because the glyph of 255 becomes code 32 and could not pass the round trip.
    for (int code = 32; code <= 254; ++code) {
        const std::string utf8Glyph = utf8(cp437ToUnicode(static_cast<unsigned char>(code)));
        EXPECT_EQ(utf8ToCp437(utf8Glyph).text, std::string(1, static_cast<char>(code))) << code;
    }
    EXPECT_EQ(utf8ToCp437("\xc2\xa0").text, " ") << "the no-break space of code 255 is a blank";
}

}  // namespace
}  // namespace okupad
