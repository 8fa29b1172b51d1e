#include "model/text_form.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace okupad {

std::string signedNumber(int n) {
    // Appended, not "-" + std::to_string(...): GCC 12 takes that for an overlapping copy (-Wrestrict).
    std::string text(1, n < 0 ? '-' : ' ');
    text += std::to_string(n < 0 ? -static_cast<std::int64_t>(n) : n);
    return text;
}

std::string numberItem(int n) { return signedNumber(n) + " "; }

int roundHalfEven(double value) {
    double rounded = std::nearbyint(value);  // the default rounding mode sends halves to even
    // The clamp comes before the cast, since converting a double outside the int range is
    // undefined.
    return static_cast<int>(std::clamp(rounded, -32768.0, 32767.0));
}

double answerValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false;
    auto takeDigits = [&] {
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            number += text[i];
            digits = true;
        }
    };
    takeDigits();
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        takeDigits();
    }
    if (!digits) return 0;
    return std::strtod(number.c_str(), nullptr);
}

int answerNumber(std::string_view text) { return roundHalfEven(answerValue(text)); }

LeadingInteger leadingInteger(std::string_view text) {
    LeadingInteger number;
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
    long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        number.hasDigits = true;
        // Growth stops past 32768, so a long run of digits cannot overflow, yet it still counts in
        // the length and fails the range test.
        if (magnitude <= 32768) magnitude = magnitude * 10 + (text[i] - '0');
    }
    number.length = i;
    number.fits = magnitude <= (negative ? 32768 : 32767);
    if (number.fits) number.value = static_cast<int>(negative ? -magnitude : magnitude);
    return number;
}

}  // namespace okupad
