// Any key stream through the in-process editor, from start-up on, with the
// editor's invariants checked before every key and at every loop top.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/fuzz_editor.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    okupad::fuzz::FuzzEditor editor(std::string_view(reinterpret_cast<const char*>(data), size));
    editor.run();
    return 0;
}
