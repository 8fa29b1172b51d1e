// Prompt answers read as numbers: any text gives a 16-bit value, and the
// value does not depend on what follows the number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/text_form.hpp"
#include "support/fuzz_editor.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int value = okupad::answerNumber(text);
    OKUPAD_FUZZ_CHECK(value >= -32768 && value <= 32767);
    OKUPAD_FUZZ_CHECK(okupad::answerNumber(std::string(text) + "x") == value);
    OKUPAD_FUZZ_CHECK(okupad::answerNumber(" " + std::string(text)) == value);
    return 0;
}
