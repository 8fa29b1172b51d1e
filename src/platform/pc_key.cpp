/*
 * Turns a key into readable text, trying fixed names first, then paste and mouse, then character
 * codes, and last the scan codes of extended keys.
 */
#include "platform/pc_key.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace okupad {

namespace {

constexpr std::array<std::pair<PcKey, const char*>, 14> namedKeys = {{
    {key::enter, "Enter"}, {key::backspace, "Backspace"}, {key::tab, "Tab"}, {key::esc, "Esc"},
    {key::home, "Home"},   {key::end, "End"},             {key::pgUp, "PgUp"}, {key::pgDn, "PgDn"},
    {key::up, "Up"},       {key::down, "Down"},           {key::left, "Left"}, {key::right, "Right"},
    {key::ins, "Ins"},     {key::del, "Del"},
}};

}  // namespace

std::string keyName(PcKey key) {
    // Comes before the CTRL test, or a named key with a code from 1 to 26 would read as a CTRL
    // letter.
    const auto* named = std::find_if(namedKeys.begin(), namedKeys.end(), [key](const auto& n) { return n.first == key; });
    if (named != namedKeys.end()) return named->second;
    if (key.isPaste()) return "paste";
    if (key.isMouse()) return "mouse";
    if (!key.isExtended()) {
        // Code 3 gives 'A' + 3 - 1, so CTRL-C; 0 and codes above 26 become the byte itself.
        if (key.code() >= 1 && key.code() <= 26) return std::string("CTRL-") + static_cast<char>('A' + key.code() - 1);
        return std::string(1, static_cast<char>(key.code()));
    }
    const int scan = key.scanCode();
    // Appended, not "F" + std::to_string(...): GCC 12 takes that for an overlapping copy (-Wrestrict).
    std::string name;
    // Relies on consecutive scan codes from F1 to F10: 3 above F1 gives F4.
    if (scan >= key::f1.scanCode() && scan <= key::f10.scanCode()) {
        name = "F";
        name += std::to_string(scan - key::f1.scanCode() + 1);
    } else if (scan >= key::ctrlF1.scanCode() && scan <= key::ctrlF4.scanCode()) {
        name = "CTRL-F";
        name += std::to_string(scan - key::ctrlF1.scanCode() + 1);
    } else {
        // Other extended keys show their scan code in decimal.
        name = "scan code ";
        name += std::to_string(scan);
    }
    return name;
}

}  // namespace okupad
