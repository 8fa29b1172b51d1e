// Any key stream over a lesson that all but fills the line table, so that
// the commands meet the table's end: typing, Enter, copies, deletion, fill,
// replace and the file commands near 1500 lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/document.hpp"
#include "support/fuzz_editor.hpp"

namespace {

std::string nearlyFullLesson() {
    std::string text;
    for (int n = 1; n <= okupad::Document::maxLines - 4; ++n) {
        if (n % 9 == 0) {
            text += "\r\n";
            continue;
        }
        std::string line = "Line " + std::to_string(n) + " of a paragraph, with words to wrap and fill";
        if (n % 5 == 0) line += " and more words that carry it up to the right edge of the screen";
        text += line.substr(0, 79) + "\r\n";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string lesson = nearlyFullLesson();
    okupad::fuzz::FuzzEditor editor(std::string_view(reinterpret_cast<const char*>(data), size), "LESSON");
    editor.dir.write("LESSON.OKU", lesson);
    editor.run();
    return 0;
}
