// Any OLD/NEW answer to the replace command over a lesson of several pages,
// replacing every occurrence without prompting.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/fuzz_editor.hpp"

namespace {

std::string lesson() {
    std::string text;
    for (int n = 1; n <= 60; ++n) {
        text += "Line " + std::to_string(n) + ": the cat sat on the mat, a/b and c/d";
        if (n % 7 == 0) text += " with a tail that runs up to the line length";
        text += "\r\n";
        if (n % 10 == 0) text += "\r\n";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer = okupad::fuzz::promptText(std::string_view(reinterpret_cast<const char*>(data), size));
    // CTRL-R, the answer, No more prompting, Yes to every next page; then an
    // empty answer ends a repeated request.
    const std::string keys = "\x12" + answer + "\rN" + std::string(5, 'Y') + "\r";
    okupad::fuzz::FuzzEditor editor(keys, "LESSON");
    editor.dir.write("LESSON.OKU", lesson());
    editor.run();
    return 0;
}
