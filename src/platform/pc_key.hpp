#pragma once
// A key as the PC keyboard reports it: a character code 0-255, or an
// extended key, which the PC gives as code 0 followed by its scan code.
#include <string>

namespace okupad {

class PcKey {
public:
    static constexpr PcKey character(unsigned char code) { return PcKey(code, 0, false); }
    static constexpr PcKey extended(unsigned char scanCode) { return PcKey(0, scanCode, true); }
    // Text pasted into the terminal: no key of the PC, but one input; the
    // keyboard hands over its text (Keyboard::takePaste).
    static constexpr PcKey paste() { return PcKey(0, 0, false, true); }
    // A mouse report: never a typed character; the keyboard hands over the
    // report (Keyboard::takeMouse).
    static constexpr PcKey mouse() { return PcKey(0, 0, false, false, true); }

    constexpr bool isExtended() const { return extended_; }
    constexpr bool isPaste() const { return paste_; }
    constexpr bool isMouse() const { return mouse_; }
    // The character code; 0 for an extended key, as the PC reports it.
    constexpr unsigned char code() const { return code_; }
    // The scan code of an extended key; 0 for a character.
    constexpr unsigned char scanCode() const { return scanCode_; }
    // Codes 32-255 are typed; the others select commands.
    constexpr bool isPrintable() const { return code_ >= 32; }

    // The key in the PC's two-byte form: one character, or code 0 and the
    // scan code (so that an echo or an answer holds an extended key as two
    // cells); nothing for a paste or a mouse report.
    std::string bytes() const {
        if (paste_ || mouse_) return {};
        return extended_ ? std::string{'\0', static_cast<char>(scanCode_)} : std::string(1, static_cast<char>(code_));
    }

    friend constexpr bool operator==(const PcKey&, const PcKey&) = default;

private:
    constexpr PcKey(unsigned char code, unsigned char scanCode, bool extended, bool paste = false, bool mouse = false)
        : code_(code), scanCode_(scanCode), extended_(extended), paste_(paste), mouse_(mouse) {}
    unsigned char code_;
    unsigned char scanCode_;
    bool extended_;
    bool paste_;
    bool mouse_;
};

// The key as the documentation names it: "F7", "CTRL-D", "PgDn", "Enter".
std::string keyName(PcKey key);

namespace key {

// CTRL with a letter A-Z: the control character of code 1-26.
constexpr PcKey ctrl(char letter) { return PcKey::character(static_cast<unsigned char>(letter - 'A' + 1)); }

constexpr PcKey backspace = PcKey::character(8);
constexpr PcKey tab = PcKey::character(9);
constexpr PcKey enter = PcKey::character(13);
constexpr PcKey esc = PcKey::character(27);

constexpr PcKey f1 = PcKey::extended(59), f2 = PcKey::extended(60), f3 = PcKey::extended(61),
                f4 = PcKey::extended(62), f5 = PcKey::extended(63), f6 = PcKey::extended(64),
                f7 = PcKey::extended(65), f8 = PcKey::extended(66), f9 = PcKey::extended(67),
                f10 = PcKey::extended(68);
constexpr PcKey ctrlF1 = PcKey::extended(94), ctrlF2 = PcKey::extended(95), ctrlF3 = PcKey::extended(96),
                ctrlF4 = PcKey::extended(97);
constexpr PcKey home = PcKey::extended(71), up = PcKey::extended(72), pgUp = PcKey::extended(73),
                left = PcKey::extended(75), right = PcKey::extended(77), end = PcKey::extended(79),
                down = PcKey::extended(80), pgDn = PcKey::extended(81), ins = PcKey::extended(82),
                del = PcKey::extended(83);

}  // namespace key

}  // namespace okupad
