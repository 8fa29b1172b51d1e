#pragma once
#include <chrono>

#include "platform/pc_key.hpp"

namespace okupad {

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Blocks until a key arrives.
    virtual PcKey readKey() = 0;
    // Waits at most `timeout` for a key without taking it; true when one is waiting.
    virtual bool keyWaiting(std::chrono::milliseconds timeout) = 0;
};

}  // namespace okupad
