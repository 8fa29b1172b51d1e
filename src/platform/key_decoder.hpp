#pragma once
// Terminal input bytes to PC keys. A pure function so that every terminal's
// byte sequences can be tested as tables, whatever TERM says.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_key.hpp"

namespace okupad {

struct DecodedKeys {
    std::vector<PcKey> keys;
    std::vector<std::string> pastes;  // the text of each PcKey::paste() in keys, in order
    std::size_t consumed = 0;  // bytes of the input used up
    int bells = 0;             // characters CP437 lacks (each rings the bell; once for a paste)
};

// The bytes that one terminal's description gives for a PC key.
struct KeyString {
    std::string bytes;
    PcKey key;
};

// The terminal's brackets around pasted text (bracketed paste mode).
constexpr std::string_view pasteStart = "\x1b[200~";
constexpr std::string_view pasteEnd = "\x1b[201~";

// Pasted bytes as text, appended to `text`: ASCII as it is (control
// characters included, the paste decides about them), UTF-8 in code page 437
// ("?" for a character it lacks). Unless `final`, a UTF-8 character cut at
// the end is left for the bytes that complete it.
struct PastedBytes {
    std::size_t used = 0;  // bytes of the input used up
    bool lacking = false;  // a character became "?"
};
PastedBytes appendPasted(std::string& text, std::string_view bytes, bool final);

// Decodes as much of `bytes` as forms whole keys. When `final` is false, a
// sequence that may still continue (a lone ESC, a half CSI, a cut UTF-8
// character) is left unconsumed; with `final` true (the ESC delay ran out) it
// is decoded as it stands, a lone ESC becoming the Esc key. A paste is one
// PcKey::paste(), its UTF-8 mapped to code page 437 ("?" for a character it
// lacks); unfinished, it waits for its end, or with `final` is taken as far
// as it came.
// `terminalKeys` come before the built-in sequences, the longest first. Only
// sequences of two or more bytes that begin with a control character (ESC,
// or CTRL-A on the Wyse terminals) are used: a single control character stays
// the CTRL key of its command.
DecodedKeys decodeKeys(std::string_view bytes, bool final, const std::vector<KeyString>& terminalKeys = {});

}  // namespace okupad
