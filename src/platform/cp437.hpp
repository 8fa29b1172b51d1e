#pragma once
// Code page 437 against Unicode.
#include <optional>

namespace okupad {

char32_t cp437ToUnicode(unsigned char code);  // 0 gives a blank, 27 the arrow "←"
std::optional<unsigned char> unicodeToCp437(char32_t ch);
char cp437ToAscii(unsigned char code);  // nearest printable ASCII, for non-UTF-8 locales

}  // namespace okupad
