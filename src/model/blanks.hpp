#pragma once
// Blanks at the ends of a text: document lines are stored without trailing
// ones, and typed names and numbers are taken without those around them.
#include <string>
#include <string_view>

namespace okupad {

inline std::size_t lengthWithoutTrailingBlanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : last + 1;
}

inline std::string withoutTrailingBlanks(std::string text) {
    text.resize(lengthWithoutTrailingBlanks(text));
    return text;
}

inline std::string withoutBlanksAround(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, lengthWithoutTrailingBlanks(text) - first));
}

}  // namespace okupad
