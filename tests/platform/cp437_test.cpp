/*
 * Checks the mapping between code page 437 and Unicode in both directions, and its reduction to
 * plain ASCII. Most tests walk through the codes in a loop, and a few fixed pairs pin the table to
 * known characters. One test also sends the glyphs through decodeKeys as UTF-8, so the table and
 * the key decoder have to agree.
 */
#include "platform/cp437.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/key_decoder.hpp"

namespace okupad {
namespace {

// Handles characters up to U+FFFF, which is enough for the glyphs tested here. U+00E9 takes the
// middle branch: 0xe9 >> 6 is 3, giving 0xc3, and the low six bits 0x29 give 0xa9.
std::string utf8(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xc0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (ch & 0x3f));
    }
    return out;
}

TEST(Cp437, EveryCodeHasItsOwnGlyphAndComesBack) {
    // Code 0 is left out because it shows as a space, and a space comes back as 32.
    for (int code = 1; code <= 255; ++code) {
        char32_t glyph = cp437ToUnicode(static_cast<unsigned char>(code));
        EXPECT_EQ(unicodeToCp437(glyph), code) << code;
        // Code 127 is the exception: it lies below 128, but its glyph is U+2302.
        if (code >= 32 && code != 127) { EXPECT_EQ(glyph >= 0x80, code >= 128) << code; }
    }
}

// Control codes below 32 are not part of this round trip. What remains after the skip is 127 to
// 255.
TEST(Cp437, TypedAsUtf8EveryCharacterCodeArrivesAsItself) {
    for (int code = 32; code <= 255; ++code) {
        if (code >= 32 && code < 127) continue;  // plain ASCII bytes
        DecodedKeys decoded = decodeKeys(utf8(cp437ToUnicode(static_cast<unsigned char>(code))), true);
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
    EXPECT_EQ(unicodeToCp437(U'\u03B2'), 225);  // beta typed for sharp s
}

// The result must lie between space and tilde for every code, so no control character can reach a
// terminal through it.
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

}  // namespace
}  // namespace okupad
