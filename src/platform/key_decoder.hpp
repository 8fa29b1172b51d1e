#pragma once
// Terminal input bytes to PC keys. A pure function so that every terminal's
// byte sequences can be tested as tables, whatever TERM says.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/pc_key.hpp"

namespace okupad {

struct DecodedKeys {
    std::vector<PcKey> keys;
    std::size_t consumed = 0;       // bytes of the input used up
    int bells = 0;                  // characters CP437 lacks (each rings the bell)
};

// Decodes as much of `bytes` as forms whole keys. When `final` is false, a
// sequence that may still continue (a lone ESC, a half CSI, a cut UTF-8
// character) is left unconsumed; with `final` true (the ESC delay ran out) it
// is decoded as it stands, a lone ESC becoming the Esc key.
DecodedKeys decodeKeys(std::string_view bytes, bool final);

}  // namespace okupad
