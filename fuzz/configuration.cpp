// Any "OKUPAD2.INI" through start-up and a few keys that use what it sets:
// the line length, the tab stops, the colours and the work directory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/fuzz_editor.hpp"

namespace {
// Text past the line length, a tab, a line break, movement, a marked block and a save.
const std::string keys = std::string("The quick brown fox jumps over the lazy dog and keeps running on\t") +
                         "\t and on\r" + std::string("\0H\0P\0K\0M\0G\0O", 12) + "\r\x0b" +
                         std::string("\0C\0P\0C\0D\0A", 10) + "\r";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    okupad::fuzz::FuzzEditor editor(keys);
    editor.dir.write("OKUPAD2.INI", std::string_view(reinterpret_cast<const char*>(data), size));
    editor.run();
    return 0;
}
