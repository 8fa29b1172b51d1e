/*
 * Translates between code page 437, Unicode and UTF-8 with lookup tables and a strict UTF-8
 * decoder. Text coming in passes from utf8ToCp437 to readUtf8Char, which takes one character off
 * the front, and then to cp437Form, which tries the plain forms before the code tables. For
 * showing a code, cp437ToUnicode and cp437ToAscii look it up directly. The glyph tables are
 * indexed by code and also searched backwards, so an entry's position is its meaning.
 */
#include "platform/cp437.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace okupad {

namespace {

// The PC glyphs of the control codes 0-31 and 127; 0 shows as a blank.
constexpr std::array<char32_t, 32> lowGlyphs = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// Entry i belongs to code 128 + i, so entry 16 is code 144. An entry added or dropped in the
// middle would shift every code after it, in both directions.
constexpr std::array<char32_t, 128> highGlyphs = {
    // 128
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 144
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 160
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 176
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 192
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 208
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 224
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 240
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// Characters that are commonly typed for a CP437 glyph they resemble.
constexpr std::array<std::pair<char32_t, unsigned char>, 6> lookalikes = {{
    {U'\u03B2', 225},  // Greek beta for sharp s
    {U'\u03BC', 230},  // Greek mu for the micro sign
    {U'\u2126', 234},  // ohm sign
    {U'\u2211', 228},  // n-ary summation
    {U'\u2205', 237},  // empty set
    {U'\u2208', 238},  // element of
}};

// ASCII stand-ins for codes 0-31 and 128-255; 127 shows as '^'.
constexpr char lowAscii[] = " OO****o*o*mfdd*><|!PS_|^v><L-^v";
// The literals join into one string of 128 characters, in the same order as highGlyphs: code 130
// is index 2, an "e".
constexpr char highAscii[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsmtPTOd8pEn"
    "=+><()/=o..Vn2# ";

// Typographic characters code page 437 lacks, by their plain forms. The
// no-break space is one although 255 is its code: in a lesson it is meant as
// the blank it looks like.
constexpr std::array<std::pair<char32_t, std::string_view>, 28> plainForms = {{
    {U'\u00A0', " "},   {U'\u2002', " "},  {U'\u2003', " "},   {U'\u2007', " "},  {U'\u2009', " "},
    {U'\u202F', " "},   {U'\u2010', "-"},  {U'\u2011', "-"},   {U'\u2012', "-"},  {U'\u2013', "-"},
    {U'\u2014', "-"},   {U'\u2015', "-"},  {U'\u2212', "-"},   {U'\u2018', "'"},  {U'\u2019', "'"},
    {U'\u201A', "'"},   {U'\u201B', "'"},  {U'\u2032', "'"},   {U'\u201C', "\""}, {U'\u201D', "\""},
    {U'\u201E', "\""},  {U'\u201F', "\""}, {U'\u2033', "\""},  {U'\u2039', "<"},  {U'\u203A', ">"},
    {U'\u2026', "..."}, {U'\u2022', "*"},  {U'\uFEFF', ""},
}};

}  // namespace

char32_t cp437ToUnicode(unsigned char code) {
    if (code < 32) return lowGlyphs[code];
    if (code == 127) return U'\u2302';
    if (code < 128) return code;
    return highGlyphs[code - 128];
}

// Values below 128 come back unchanged, control codes included; only the glyph characters are
// searched for. The position found is the code: U+2665 stands at index 3 of lowGlyphs and gives 3.
std::optional<unsigned char> unicodeToCp437(char32_t ch) {
    if (ch < 128) return static_cast<unsigned char>(ch);
    if (ch == U'\u2302') return 127;
    if (auto it = std::find(lowGlyphs.begin() + 1, lowGlyphs.end(), ch); it != lowGlyphs.end())
        return static_cast<unsigned char>(it - lowGlyphs.begin());
    if (auto it = std::find(highGlyphs.begin(), highGlyphs.end(), ch); it != highGlyphs.end())
        return static_cast<unsigned char>(128 + (it - highGlyphs.begin()));
    // Tried last, so a character with a code of its own keeps it. U+03BC is not in the tables and
    // ends up as 230, the code U+00B5 has.
    for (const auto& [unicode, code] : lookalikes)
        if (unicode == ch) return code;
    return std::nullopt;
}

char cp437ToAscii(unsigned char code) {
    if (code < 32) return lowAscii[code];
    if (code == 127) return '^';
    if (code < 128) return static_cast<char>(code);
    return highAscii[code - 128];
}

// The lead byte fixes the length and gives the top bits of the code point; each following byte
// adds six more.
Utf8Char readUtf8Char(std::string_view bytes) {
    if (bytes.empty()) return {-1, 0};
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return {1, lead};
    int length = 0;
    char32_t codePoint = 0;
    // The second byte's range is narrower after some leads: that is what
    // rules out overlong forms, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80, high = 0xbf;
    // Leads 0xC0 and 0xC1 could only begin overlong forms, and those from 0xF5 on would pass
    // U+10FFFF, so they fall through to the refusal along with stray continuation bytes.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0f;
        // After 0xE0 a second byte below 0xA0 would give a value under 0x800, which fits in two
        // bytes; after 0xED one above 0x9F would give a surrogate.
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return {0, 0};
    }
    for (int k = 1; k < length; ++k) {
        // The end is tested byte by byte, so a wrong byte before it gives 0, and -1 means that
        // what is there was valid so far.
        if (static_cast<std::size_t>(k) >= bytes.size()) return {-1, 0};
        auto c = static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xbf)) return {0, 0};
        // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (c & 0x3f);
    }
    return {length, codePoint};
}

bool looksLikeUtf8(std::string_view bytes) {
    bool wide = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Char ch = readUtf8Char(bytes.substr(i));
        // A character cut off at the end also makes the answer no, so a block cut from a longer
        // text must end between characters.
        if (ch.length <= 0) return false;
        wide = wide || ch.length > 1;
        i += static_cast<std::size_t>(ch.length);
    }
    return wide;
}

// Expects a code point up to U+10FFFF. U+00E9 takes the two-byte form: 0xC0 | 3 and 0x80 | 0x29,
// the bytes C3 A9.
void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// The plain forms must come first: U+00A0 and U+2022 are in the glyph tables too, as 255 and 7,
// and would otherwise give code 255 and nothing instead of " " and "*".
std::optional<std::string> cp437Form(char32_t ch) {
    for (const auto& [unicode, form] : plainForms)
        if (unicode == ch) return std::string(form);
    const std::optional<unsigned char> code = unicodeToCp437(ch);
    if (!code || *code < 32) return std::nullopt;
    return std::string(1, static_cast<char>(*code));
}

Cp437Text utf8ToCp437(std::string_view bytes) {
    Cp437Text out;
    // The result is never longer than the input: even the longest form, "...", replaces a
    // character of three bytes.
    out.text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Char ch = readUtf8Char(bytes.substr(i));
        // ASCII is copied without asking cp437Form, which gives nothing for codes below 32; line
        // breaks and tabs would turn into "?".
        if (ch.length == 1) {
            out.text += bytes[i];
            ++i;
            continue;
        }
        const std::optional<std::string> form = ch.length > 0 ? cp437Form(ch.codePoint) : std::nullopt;
        // This tests whether there is a form, not whether it is empty: a byte order mark adds
        // nothing and is not counted as lacking.
        if (form) {
            out.text += *form;
        } else {
            out.text += '?';
            ++out.lacking;
        }
        // A character cut off at the end is one "?", not one for each byte.
        i = ch.length > 0 ? i + static_cast<std::size_t>(ch.length) : ch.length < 0 ? bytes.size() : i + 1;
    }
    return out;
}

}  // namespace okupad
