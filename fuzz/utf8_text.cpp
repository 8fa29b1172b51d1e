// Arbitrary bytes through the UTF-8 reader and the conversion to code page
// 437: a character read is one its shortest form gives back, a conversion
// keeps ASCII, counts every "?" it makes and never makes a control code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.hpp"
#include "support/fuzz_editor.hpp"

namespace {

std::string encoded(char32_t ch) {
    std::string out;
    okupad::appendUtf8(out, ch);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bool valid = true;
    bool wide = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const okupad::Utf8Char ch = okupad::readUtf8Char(bytes.substr(i));
        OKUPAD_FUZZ_CHECK(ch.length >= -1 && ch.length <= 4);
        if (ch.length < 0) {
            OKUPAD_FUZZ_CHECK(bytes.size() - i < 4);
            valid = false;
            break;
        }
        if (ch.length == 0) {
            valid = false;
            ++i;
            continue;
        }
        OKUPAD_FUZZ_CHECK(ch.codePoint <= 0x10FFFF && (ch.codePoint < 0xD800 || ch.codePoint > 0xDFFF));
        OKUPAD_FUZZ_CHECK(encoded(ch.codePoint) == bytes.substr(i, static_cast<std::size_t>(ch.length)));
        wide = wide || ch.length > 1;
        i += static_cast<std::size_t>(ch.length);
    }
    OKUPAD_FUZZ_CHECK(okupad::looksLikeUtf8(bytes) == (valid && wide));

    const okupad::Cp437Text converted = okupad::utf8ToCp437(bytes);
    std::size_t made = 0;
    for (char c : converted.text) made += c == '?' ? 1 : 0;
    OKUPAD_FUZZ_CHECK(made >= converted.lacking);
    OKUPAD_FUZZ_CHECK(converted.lacking <= bytes.size());
    if (valid && !wide) OKUPAD_FUZZ_CHECK(converted.text == bytes && converted.lacking == 0);
    // Every control code in the text was an ASCII byte of the input.
    std::size_t controlsIn = 0, controlsOut = 0;
    for (char c : bytes) controlsIn += static_cast<unsigned char>(c) < 32 ? 1 : 0;
    for (char c : converted.text) controlsOut += static_cast<unsigned char>(c) < 32 ? 1 : 0;
    OKUPAD_FUZZ_CHECK(controlsOut == controlsIn);
    return 0;
}
