#pragma once
// PC keys in test messages: a printable character as itself, any other
// character by its code, an extended key by its scan code.
#include <ostream>

#include "platform/pc_key.hpp"

namespace okupad {

inline void PrintTo(PcKey key, std::ostream* os) {
    if (key.isPaste()) {
        *os << "paste";
    } else if (key.isExtended()) {
        *os << "scan " << static_cast<int>(key.scanCode());
    } else if (key.code() >= 32 && key.code() < 127) {
        *os << "'" << static_cast<char>(key.code()) << "'";
    } else {
        *os << "code " << static_cast<int>(key.code());
    }
}

}  // namespace okupad
