#pragma once
// Terminal input bytes to PC keys. A pure function so that every terminal's
// byte sequences can be tested as tables, whatever TERM says.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/mouse_report.hpp"
#include "platform/pc_key.hpp"

namespace okupad {

struct DecodedKeys {
    std::vector<PcKey> keys;
    std::vector<std::string> pastes;  // the text of each PcKey::paste() in keys, in order
    std::vector<MouseReport> mice;  // the report of each PcKey::mouse() in keys, in order (terminal cells)
    std::size_t consumed = 0;       // bytes of the input used up
    int bells = 0;                  // characters CP437 lacks (each rings the bell; once for a paste)
};

// The bytes that one terminal's description gives for a PC key.
struct KeyString {
    std::string bytes;
    PcKey key;
};

// A terminal's key strings arranged for looking up the input byte by byte:
// finding the key at the front of the input costs the length of its bytes,
// however many keys the terminal describes. Only strings of two or more
// bytes that begin with a control character (ESC, or CTRL-A on the Wyse
// terminals) are kept: a single control character stays the CTRL key of its
// command. Where two strings are the same, the first one counts.
class KeyTable {
public:
    KeyTable() = default;
    // Implicit: a terminal's list of strings is its table.
    // cppcheck-suppress noExplicitConstructor
    KeyTable(const std::vector<KeyString>& keys);  // NOLINT(google-explicit-constructor)

    // What the table finds at the front of `bytes`.
    struct Match {
        std::size_t length = 0;  // of the longest string found there; 0: none
        PcKey key = PcKey::character(0);
        bool mayGrow = false;  // all of `bytes` begins a longer string
    };
    Match match(std::string_view bytes) const;

private:
    // A byte sequence: the strings that go on from it, the key it ends.
    struct Node {
        std::vector<std::pair<unsigned char, std::size_t>> next;  // byte, node; sorted by byte
        std::optional<PcKey> key;
    };
    std::vector<Node> nodes_ = std::vector<Node>(1);  // the first is the empty sequence
};

// The terminal's brackets around pasted text (bracketed paste mode).
constexpr std::string_view pasteStart = "\x1b[200~";
constexpr std::string_view pasteEnd = "\x1b[201~";

// Mouse reports in xterm's SGR form, for clicks, drags with a button held
// and the wheel.
constexpr std::string_view mouseReportsOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr std::string_view mouseReportsOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Pasted bytes as text, appended to `text`: ASCII as it is (control
// characters included, the paste decides about them), UTF-8 in code page 437
// (plain forms for typographic characters, "?" for one it lacks). Unless `final`, a UTF-8 character cut at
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
// PcKey::paste(), its UTF-8 mapped to code page 437 as utf8ToCp437() maps
// it; unfinished, it waits for its end, or with `final` is taken as far as it
// came. A mouse report (ESC [ < b ; x ; y M or m, or ESC [ M and three bytes)
// is one PcKey::mouse(); a report that is cut off or garbled is dropped
// whole, never typed.
// `terminalKeys` come before the built-in sequences, the longest first. Only
// sequences of two or more bytes that begin with a control character (ESC,
// or CTRL-A on the Wyse terminals) are used: a single control character stays
// the CTRL key of its command.
DecodedKeys decodeKeys(std::string_view bytes, bool final, const KeyTable& terminalKeys = {});

}  // namespace okupad
