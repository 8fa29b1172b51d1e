#pragma once
#include <functional>

#include "platform/dos_error.hpp"

namespace okupad::test {

// The DOS error code an action throws, 0 when it succeeds.
inline int codeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DosError& e) {
        return e.code();
    }
    return 0;
}

}  // namespace okupad::test
