#pragma once
// Upper-casing of the letters a-z only: every other byte of a code page 437
// text stays as it is, whatever the locale.
#include <algorithm>
#include <string>
#include <string_view>

namespace okupad {

constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string upperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return upperAscii(c); });
    return text;
}

inline bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

}  // namespace okupad
