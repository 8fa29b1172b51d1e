#pragma once
// Which modifier keys are held down, for terminals that send the same bytes
// for a key with and without a modifier.
#include <memory>
#include <vector>

#include "platform/pc_key.hpp"

namespace okupad {

class ModifierQuery {
public:
    virtual ~ModifierQuery() = default;
    virtual bool controlHeld() const = 0;
};

// The Linux console's shift state (TIOCLINUX, subcode 6). Nothing when the
// terminal on `fd` is no Linux console.
std::unique_ptr<ModifierQuery> linuxConsoleModifiers(int fd);

// F1-F4 read while CTRL is held become CTRL-F1 to CTRL-F4. The modifiers are
// asked only when one of these keys is among `keys`, just after it arrived.
std::vector<PcKey> withHeldControl(std::vector<PcKey> keys, const ModifierQuery& modifiers);

}  // namespace okupad
