// Any "OKUPASS.ACE" left by a lesson run: the restore at start-up, with the
// text in "OKUBUFF.ACE", and then editing at the restored place and with the
// restored copy buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/fuzz_editor.hpp"

namespace {

std::string lesson() {
    std::string text;
    for (int n = 1; n <= 50; ++n) text += "Lesson line " + std::to_string(n) + "\r\n";
    return text;
}

// Typing, Enter, Up and Down, F10 (insert the copy), PgDn, F4, F9 twice and
// CTRL-C (mark and copy), F10 again, PgUp, F3, Backspace, Del, CTRL-G.
const std::string keys = "typed" + std::string("\r\0H\0P\0D\0Q\0>\0C\0P\0C\x03\0D\0I\0=\b\0S\x07", 26);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    okupad::fuzz::FuzzEditor editor(keys);
    editor.dir.write("OKUBUFF.ACE", lesson());
    editor.dir.write("OKUPASS.ACE", std::string_view(reinterpret_cast<const char*>(data), size));
    editor.run();
    return 0;
}
