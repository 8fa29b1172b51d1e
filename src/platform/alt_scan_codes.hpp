#pragma once
// The 47 keys of the main block that ALT goes with, row by row as on the PC
// keyboard, with the scan code the PC gives for ALT and that key. The shifted
// character (US layout) stands for the same key, as ALT-SHIFT-1 is ALT-1 on
// the PC.
#include <array>

#include "platform/ascii.hpp"

namespace okupad {

struct AltScanCode {
    char unshifted;
    char shifted;
    unsigned char scanCode;
    // How the key is named: its unshifted character, a letter in capitals.
    constexpr char name() const { return upperAscii(unshifted); }
};

inline constexpr std::array<AltScanCode, 47> altScanCodes = {{
    {'`', '~', 41},   {'1', '!', 120},  {'2', '@', 121}, {'3', '#', 122}, {'4', '$', 123},
    {'5', '%', 124},  {'6', '^', 125},  {'7', '&', 126}, {'8', '*', 127}, {'9', '(', 128},
    {'0', ')', 129},  {'-', '_', 130},  {'=', '+', 131},
    {'q', 'Q', 16},   {'w', 'W', 17},   {'e', 'E', 18},  {'r', 'R', 19},  {'t', 'T', 20},
    {'y', 'Y', 21},   {'u', 'U', 22},   {'i', 'I', 23},  {'o', 'O', 24},  {'p', 'P', 25},
    {'[', '{', 26},   {']', '}', 27},   {'\\', '|', 43},
    {'a', 'A', 30},   {'s', 'S', 31},   {'d', 'D', 32},  {'f', 'F', 33},  {'g', 'G', 34},
    {'h', 'H', 35},   {'j', 'J', 36},   {'k', 'K', 37},  {'l', 'L', 38},  {';', ':', 39},
    {'\'', '"', 40},
    {'z', 'Z', 44},   {'x', 'X', 45},   {'c', 'C', 46},  {'v', 'V', 47},  {'b', 'B', 48},
    {'n', 'N', 49},   {'m', 'M', 50},   {',', '<', 51},  {'.', '>', 52},  {'/', '?', 53},
}};

}  // namespace okupad
