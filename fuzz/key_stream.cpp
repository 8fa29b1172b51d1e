// Any key stream through the in-process editor, from start-up on, with the
// editor's invariants checked before every key and at every loop top. A
// lesson in the directory gives the file commands something to find.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/fuzz_editor.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    okupad::fuzz::FuzzEditor editor(std::string_view(reinterpret_cast<const char*>(data), size));
    editor.dir.write("LESSON.OKU", "A lesson of three lines\r\n\r\n  the last one, indented\r\n");
    editor.run();
    return 0;
}
