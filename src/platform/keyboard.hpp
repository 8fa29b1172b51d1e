#pragma once
#include <chrono>
#include <string>

#include "platform/mouse_report.hpp"
#include "platform/pc_key.hpp"

namespace okupad {

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Blocks until a key arrives.
    virtual PcKey readKey() = 0;
    // The text of the paste that readKey() has just given as PcKey::paste():
    // code page 437 characters, tabs and the line breaks as pasted (CR, LF or CR LF).
    virtual std::string takePaste() = 0;
    // The report that readKey() has just given as PcKey::mouse(), in console cells.
    virtual MouseReport takeMouse() = 0;
    // Waits at most `timeout` for a key without taking it; true when one is waiting.
    virtual bool keyWaiting(std::chrono::milliseconds timeout) = 0;
    // True when a key has already come and waits to be read. Unlike
    // keyWaiting(), it neither reads nor waits, so the display is not flushed.
    virtual bool keyQueued() const = 0;
};

}  // namespace okupad
