// Any lesson file, plain, protected or UTF-8, opened at start-up and then shown,
// saved, loaded again from the chooser and appended to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/fuzz_editor.hpp"

namespace {
const std::string password = "okupad";
const std::string f5 = std::string("\0?", 2);
// A "Y" behind the password answers the question about UTF-8 text (a
// question ignores the keys before it); without the question it is typed.
const std::string keys = password + "\r" + "Y" + "\r" +  // the password, or Enter after a wrong one
                         std::string("\0Q\0Q\0O\0a\0=\0>\0H\0M", 16) + "x" +  // around the text
                         std::string("\0A", 2) + "\rRY" +                      // F7: save under its name
                         f5 + "1\r" + "Y" + password + "\r" + "Y" + "\r" +    // append it from the chooser
                         std::string("\0Q\0>", 4);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    okupad::fuzz::FuzzEditor editor(keys, "LESSON");
    editor.dir.write("LESSON.OKU", std::string_view(reinterpret_cast<const char*>(data), size));
    editor.run();
    return 0;
}
