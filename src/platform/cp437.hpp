#pragma once
// Code page 437 against Unicode, and UTF-8 text read into code page 437.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace okupad {

char32_t cp437ToUnicode(unsigned char code);  // 0 gives a blank, 27 the arrow "←"
std::optional<unsigned char> unicodeToCp437(char32_t ch);
char cp437ToAscii(unsigned char code);  // nearest printable ASCII, for non-UTF-8 locales

// The UTF-8 character at the front of `bytes`: its length and code point.
// The length is 0 for bytes that are no UTF-8 (a stray continuation byte, an
// overlong form, a surrogate, a code point past U+10FFFF) and -1 when the
// bytes end inside a character.
struct Utf8Char {
    int length = 0;
    char32_t codePoint = 0;
};
Utf8Char readUtf8Char(std::string_view bytes);

// Whether the bytes are UTF-8 throughout and hold at least one character of
// two bytes or more; plain ASCII is not taken for UTF-8.
bool looksLikeUtf8(std::string_view bytes);
// The UTF-8 bytes of a code point, appended to `out`.
void appendUtf8(std::string& out, char32_t ch);

// A character in code page 437: its own code, else the plain form of a
// typographic character (curly quotes straight, dashes "-", the ellipsis
// "...", wide and no-break blanks " ", a byte order mark nothing); nothing
// when it has neither. The glyphs of codes 0-31 are not given: in text they
// would be line breaks, tabs and commands.
std::optional<std::string> cp437Form(char32_t ch);

// UTF-8 text in code page 437, ASCII as it is; each character without a form
// and each byte that is no UTF-8 becomes "?", and is counted.
struct Cp437Text {
    std::string text;
    std::size_t lacking = 0;
};
Cp437Text utf8ToCp437(std::string_view bytes);

}  // namespace okupad
