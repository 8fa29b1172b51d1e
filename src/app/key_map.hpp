#pragma once
// Every command key: its name, the command it runs, the reference its
// failures report when they carry none, and whether the typed row goes into
// the document before the command runs.
#include <span>
#include <string_view>

#include "platform/pc_key.hpp"
#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

using CommandHandler = ResumePoint (*)(Editor&);

enum class RowFirst {
    storedFirst,  // the dispatcher commits the cursor's row first
    leftAlone,    // the command itself decides when, or needs the row as typed
    // The typing before the command goes into the document as a change of
    // its own; the command then works on the row as it stands.
    typingEnds,
};

struct KeyBinding {
    PcKey key;
    std::string_view name;
    CommandHandler handler;
    int reference;
    RowFirst typedRow;
};

std::span<const KeyBinding> keyMap();
// The binding of `key`; nullptr when no command uses it.
const KeyBinding* bindingOf(PcKey key);

}  // namespace okupad
