// Any "OKUKEYS.DAT": the assignments read at start-up (Enter answers each
// report of a name that fits no key), every ALT key typed, and the listing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/editor.hpp"
#include "support/fuzz_editor.hpp"

namespace {

std::string keys() {
    std::string text(8, '\r');
    for (const okupad::AltKey& key : okupad::builtInAltKeys())
        text += okupad::PcKey::extended(static_cast<unsigned char>(key.scanCode)).bytes();
    return text + std::string("\0_", 2) + "\r";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string typed = keys();
    okupad::fuzz::FuzzEditor editor(typed);
    editor.dir.write("OKUKEYS.DAT", std::string_view(reinterpret_cast<const char*>(data), size));
    editor.run();
    return 0;
}
