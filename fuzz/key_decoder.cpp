// Arbitrary terminal input bytes through the key decoder, whole and in
// pieces, with and without a terminal's own key strings: it must use up
// exactly what it decodes and produce only PC keys, mouse reports among them
// only with their report.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_decoder.hpp"
#include "platform/pc_key.hpp"
#include "support/fuzz_editor.hpp"

namespace {

void checkKeys(const okupad::DecodedKeys& decoded, std::size_t available) {
    OKUPAD_FUZZ_CHECK(decoded.consumed <= available);
    OKUPAD_FUZZ_CHECK(decoded.bells >= 0);
    std::size_t mice = 0;
    for (const okupad::PcKey& key : decoded.keys) {
        if (key.isMouse()) ++mice;
        OKUPAD_FUZZ_CHECK(key.isPaste() || key.isMouse() || (key.isExtended() ? key.code() == 0 : key.code() != 0));
    }
    // Every mouse key has its report, and no report a cell outside the numbers a terminal sends.
    OKUPAD_FUZZ_CHECK(decoded.mice.size() == mice);
    for (const okupad::MouseReport& report : decoded.mice) OKUPAD_FUZZ_CHECK(report.row >= 1 && report.col >= 1);
}

// Key strings of terminals whose keys differ from the built-in forms, one
// beginning another among them.
const std::vector<okupad::KeyString> terminalKeys = {
    {"\x1b[P", okupad::key::f4}, {"\x1b[k", okupad::key::ctrlF1}, {"\x1b[224z", okupad::key::f1},
    {"\x1bp", okupad::key::f1},  {"\x01@\r", okupad::key::f1},    {"\x01" "C\r", okupad::key::f4},
    {"\x1b[1", okupad::key::home}, {"\x1b[12", okupad::key::f2}};

void decodeWholeAndInPieces(std::string_view bytes, const std::vector<okupad::KeyString>& ownKeys) {
    const okupad::DecodedKeys whole = okupad::decodeKeys(bytes, true, ownKeys);
    checkKeys(whole, bytes.size());
    OKUPAD_FUZZ_CHECK(whole.consumed == bytes.size());

    // As a terminal delivers it, in reads of a few bytes with the rest kept
    // for later: the same keys as when it all arrives at once.
    okupad::DecodedKeys pieces;
    std::string pending;
    std::size_t fed = 0;
    auto take = [&](bool final) {
        okupad::DecodedKeys part = okupad::decodeKeys(pending, final, ownKeys);
        checkKeys(part, pending.size());
        pending.erase(0, part.consumed);
        pieces.keys.insert(pieces.keys.end(), part.keys.begin(), part.keys.end());
        pieces.mice.insert(pieces.mice.end(), part.mice.begin(), part.mice.end());
        pieces.bells += part.bells;
    };
    while (fed < bytes.size()) {
        const std::size_t chunk = std::min<std::size_t>(1 + static_cast<unsigned char>(bytes[fed]) % 7, bytes.size() - fed);
        pending.append(bytes.substr(fed, chunk));
        fed += chunk;
        take(false);
    }
    take(true);
    OKUPAD_FUZZ_CHECK(pending.empty());
    OKUPAD_FUZZ_CHECK(pieces.keys == whole.keys);
    OKUPAD_FUZZ_CHECK(pieces.mice == whole.mice);
    OKUPAD_FUZZ_CHECK(pieces.bells == whole.bells);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    decodeWholeAndInPieces(bytes, {});
    decodeWholeAndInPieces(bytes, terminalKeys);
    return 0;
}
