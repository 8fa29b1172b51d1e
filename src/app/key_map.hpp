#pragma once
// Every command key: its name, the command it runs, the reference its
// failures report when they carry none, and whether the typed row goes into
// the document before the command runs.
#include <optional>
#include <span>
#include <string_view>

#include "platform/mouse_report.hpp"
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

// What the mouse does over the text window. A click on a key's label in the
// two menu rows runs that key's command from the key map.
enum class MouseGesture {
    click,      // left button down on a text row
    drag,       // left button up on another cell than it went down on
    wheelUp,
    wheelDown,
};
using MouseHandler = ResumePoint (*)(Editor&, const MouseReport&);
struct MouseBinding {
    MouseGesture gesture;
    std::string_view name;
    MouseHandler handler;
    int reference;
};
std::span<const MouseBinding> mouseMap();
const MouseBinding& bindingOf(MouseGesture gesture);

// The key whose label in a menu row covers column `col` (from 1) of `text`:
// "7-Exit/Save" is F7, "^F3-Top of file" CTRL-F3, "S-Search" in a row that
// starts "^ " CTRL-S; nothing between labels.
std::optional<PcKey> menuLabelKey(std::string_view text, int col);

}  // namespace okupad
