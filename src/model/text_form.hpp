#pragma once
// How numbers look on the screen and how answers are read as numbers.
#include <string>
#include <string_view>

namespace okupad {

// The console's number form: sign place, digits, one trailing blank (" 5 ", "-3 ").
std::string numberItem(int n);
// The same without the trailing blank, as numbers appear inside messages (" 5").
std::string signedNumber(int n);

// The number at the start of an answer: leading blanks skipped, an optional
// sign, digits with an optional fraction; no number gives 0. Rounded to the
// nearest integer, halves to the even neighbour, kept within -32768..32767.
int answerNumber(std::string_view text);
// The same number before rounding.
double answerValue(std::string_view text);
// Rounds halves to the even neighbour, as layout arithmetic does.
int roundHalfEven(double value);

// The 16-bit signed integer at the very start of a text: an optional sign and
// the digits after it.
struct LeadingInteger {
    int value = 0;           // 0 without digits
    std::size_t length = 0;  // the sign and the digits
    bool hasDigits = false;
    bool fits = true;  // within -32768..32767
};
LeadingInteger leadingInteger(std::string_view text);

}  // namespace okupad
