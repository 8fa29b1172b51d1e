#include "platform/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/alt_scan_codes.hpp"
#include "platform/cp437.hpp"
#include "platform/pc_key.hpp"

namespace okupad {

namespace {

std::optional<PcKey> altKey(unsigned char c) {
    const auto* found = std::find_if(altScanCodes.begin(), altScanCodes.end(), [c](const AltScanCode& k) {
        return c == static_cast<unsigned char>(k.unshifted) || c == static_cast<unsigned char>(k.shifted);
    });
    if (found == altScanCodes.end()) return std::nullopt;
    return PcKey::extended(found->scanCode);
}

// The n of the ESC [ n ~ forms (xterm, VT220, rxvt, screen, Linux console).
struct TildeKey {
    int number;
    PcKey key;
};
constexpr std::array<TildeKey, 18> tildeKeys = {{
    {1, key::home}, {2, key::ins},  {3, key::del},  {4, key::end},  {5, key::pgUp},
    {6, key::pgDn}, {7, key::home}, {8, key::end},  {11, key::f1},  {12, key::f2},
    {13, key::f3},  {14, key::f4},  {15, key::f5},  {17, key::f6},  {18, key::f7},
    {19, key::f8},  {20, key::f9},  {21, key::f10},
}};

// The letters that end ESC [ x, ESC [ 1 ; m x and ESC O x.
struct LetterKey {
    char letter;
    PcKey key;
    std::optional<PcKey> withCtrl;  // none: CTRL with this key has no PC code
};
constexpr std::array<LetterKey, 10> letterKeys = {{
    {'A', key::up, {}},   {'B', key::down, {}}, {'C', key::right, {}}, {'D', key::left, {}},
    {'H', key::home, {}}, {'F', key::end, {}},  {'P', key::f1, key::ctrlF1},
    {'Q', key::f2, key::ctrlF2}, {'R', key::f3, key::ctrlF3}, {'S', key::f4, key::ctrlF4},
}};
// CTRL with F1-F4 in the ESC [ n ~ forms, n = 11..14.
constexpr std::array<PcKey, 4> ctrlFunctionKeys = {key::ctrlF1, key::ctrlF2, key::ctrlF3, key::ctrlF4};

// xterm modifier parameter values.
constexpr int noModifier = 1;
constexpr int ctrlModifier = 5;

constexpr char esc = '\x1b';
static_assert(pasteStart.front() == esc);

// What one step of the decoder found at the front of the input.
struct Step {
    enum Kind { key, nothing, bell, incomplete } kind = nothing;
    std::size_t length = 0;
    PcKey pcKey = PcKey::character(0);
    MouseReport mouse{};
};

Step keyStep(std::size_t length, PcKey pcKey) { return {Step::key, length, pcKey}; }
Step dropStep(std::size_t length) { return {Step::nothing, length}; }
Step waitStep() { return {Step::incomplete, 0}; }

// The button byte of a mouse report: the button in the low two bits, 32 for
// motion, 64 for the wheel; shift, meta and CTRL (4, 8, 16) do not matter.
// Other buttons (128 on) and the sideways wheel give nothing.
Step mouseStep(std::size_t length, int buttonCode, int col, int row, bool released) {
    if (buttonCode >= 128 || col < 1 || row < 1) return dropStep(length);
    MouseReport report;
    report.row = row;
    report.col = col;
    const int low = buttonCode & 3;
    if (buttonCode & 64) {
        if (low > 1 || released) return dropStep(length);
        report.action = low == 0 ? MouseReport::Action::wheelUp : MouseReport::Action::wheelDown;
    } else {
        report.button = static_cast<MouseReport::Button>(low);
        if (released || low == 3)
            report.action = MouseReport::Action::release;
        else if (buttonCode & 32)
            report.action = MouseReport::Action::motion;
    }
    Step step = keyStep(length, PcKey::mouse());
    step.mouse = report;
    return step;
}

// ESC [ < b ; x ; y M (pressed, moved) or m (released): exactly three numbers.
Step sgrMouseStep(std::string_view params, char last, std::size_t length) {
    if (last != 'M' && last != 'm') return dropStep(length);
    std::array<int, 3> values{};
    std::size_t index = 0;
    bool digits = false;
    for (char c : params.substr(1)) {
        if (c == ';') {
            if (!digits || ++index == values.size()) return dropStep(length);
            digits = false;
        } else if (c >= '0' && c <= '9') {
            values[index] = std::min(values[index] * 10 + (c - '0'), 9999);
            digits = true;
        } else {
            return dropStep(length);
        }
    }
    if (!digits || index != values.size() - 1) return dropStep(length);
    return mouseStep(length, values[0], values[1], values[2], last == 'm');
}

// ESC [ M b x y, each of the three a byte 32 above its value: the form of
// terminals that do not know the SGR one.
Step x10MouseStep(std::string_view bytes, bool final) {
    if (bytes.size() < 6) return final ? dropStep(bytes.size()) : waitStep();
    auto value = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]) - 32; };
    if (value(3) < 0) return dropStep(6);
    return mouseStep(6, value(3), value(4), value(5), false);
}

std::optional<PcKey> letterKey(char letter, int modifier) {
    for (const LetterKey& k : letterKeys) {
        if (k.letter != letter) continue;
        if (modifier == noModifier) return k.key;
        if (modifier == ctrlModifier) return k.withCtrl;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<PcKey> tildeKey(int number, int modifier) {
    for (const TildeKey& k : tildeKeys) {
        if (k.number != number) continue;
        if (modifier == noModifier) return k.key;
        if (modifier == ctrlModifier && number >= 11 && number <= 14) return ctrlFunctionKeys[number - 11];
        return std::nullopt;
    }
    return std::nullopt;
}

// Numeric parameters "a;b;..." (sub-parameters after ':' ignored); an empty
// parameter counts as 1.
std::array<int, 2> parameters(std::string_view text) {
    std::array<int, 2> values{1, 1};
    std::size_t index = 0;
    int value = -1;
    bool sub = false;
    auto store = [&] {
        if (index < values.size() && value >= 0) values[index] = value;
        ++index;
        value = -1;
        sub = false;
    };
    for (char c : text) {
        if (c == ';') {
            store();
        } else if (c == ':') {
            sub = true;
        } else if (c >= '0' && c <= '9' && !sub) {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            if (value > 9999) value = 9999;
        }
    }
    store();
    return values;
}

// ESC [ ... : bytes[0] is ESC, bytes[1] is '['.
Step csiStep(std::string_view bytes, bool final) {
    const std::size_t n = bytes.size();
    if (n < 3) return final ? keyStep(2, *altKey('[')) : waitStep();
    unsigned char first = bytes[2];
    if (first == '[') {  // Linux console F1-F5: ESC [ [ A .. E
        if (n < 4) return final ? dropStep(3) : waitStep();
        char c = bytes[3];
        if (c >= 'A' && c <= 'E') return keyStep(4, PcKey::extended(static_cast<unsigned char>(key::f1.scanCode() + (c - 'A'))));
        return dropStep(4);
    }
    if (first < 0x20 || first > 0x7e) return keyStep(2, *altKey('['));  // ALT-[ then this byte

    if (first == 'M') return x10MouseStep(bytes, final);

    std::size_t j = 2;
    while (j < n && static_cast<unsigned char>(bytes[j]) >= 0x30 && static_cast<unsigned char>(bytes[j]) <= 0x3f) ++j;
    const std::size_t paramsEnd = j;
    // '$' ends rxvt's shifted keys (ESC [ 2 $); other intermediates continue.
    while (j < n && bytes[j] != '$' && static_cast<unsigned char>(bytes[j]) >= 0x20 &&
           static_cast<unsigned char>(bytes[j]) <= 0x2f)
        ++j;
    if (j == n) return final ? dropStep(n) : waitStep();
    unsigned char last = bytes[j];
    if (last != '$' && (last < 0x40 || last > 0x7e)) return dropStep(j);  // broken off: drop what came

    const std::size_t length = j + 1;
    std::string_view params = bytes.substr(2, paramsEnd - 2);
    if (!params.empty() && params[0] == '<' && paramsEnd == j) return sgrMouseStep(params, static_cast<char>(last), length);
    if (paramsEnd != j || (!params.empty() && params[0] >= '<')) return dropStep(length);
    auto [number, modifier] = parameters(params);
    std::optional<PcKey> found;
    if (last == '~') {
        found = tildeKey(number, modifier);
    } else if (last == '^') {  // rxvt: CTRL with the n~ keys
        if (number >= 11 && number <= 14) found = tildeKey(number, ctrlModifier);
    } else if (number == 1) {
        found = letterKey(static_cast<char>(last), modifier);
    }
    return found ? keyStep(length, *found) : dropStep(length);
}

// ESC O x, with an old-style modifier digit as in ESC O 5 P.
Step ss3Step(std::string_view bytes, bool final) {
    const std::size_t n = bytes.size();
    std::size_t j = 2;
    int modifier = noModifier;
    if (j < n && bytes[j] >= '1' && bytes[j] <= '9') modifier = bytes[j++] - '0';
    if (j == n) {
        if (!final) return waitStep();
        return j == 2 ? keyStep(2, *altKey('O')) : dropStep(j);
    }
    unsigned char c = bytes[j];
    if (c < 0x40 || c > 0x7e) return j == 2 ? keyStep(2, *altKey('O')) : dropStep(j);
    const std::size_t length = j + 1;
    if (auto found = letterKey(static_cast<char>(c), modifier)) return keyStep(length, *found);
    if (modifier != noModifier) return dropStep(length);
    // The keypad in application mode.
    if (c == 'M') return keyStep(length, key::enter);
    if (c == 'X') return keyStep(length, PcKey::character('='));
    if (c >= 'j' && c <= 'y')
        return keyStep(length, PcKey::character(static_cast<unsigned char>("*+,-./0123456789"[c - 'j'])));
    return dropStep(length);
}

// A byte of 0x80 or more: a UTF-8 character, else a key with the meta bit.
Step highStep(std::string_view bytes, bool final) {
    const auto [length, codePoint] = readUtf8Char(bytes);
    if (length < 0 && !final) return waitStep();
    if (length > 0) {
        auto code = unicodeToCp437(codePoint);
        // The glyphs of codes 1-31 are not typed: as keys they would be commands.
        if (!code || *code < 32) return {Step::bell, static_cast<std::size_t>(length)};
        return keyStep(static_cast<std::size_t>(length), PcKey::character(static_cast<unsigned char>(*code)));
    }
    if (auto alt = altKey(static_cast<unsigned char>(bytes[0]) & 0x7f)) return keyStep(1, *alt);
    return dropStep(1);
}

Step escapeStep(std::string_view bytes, bool final);

// Whatever key starts the input.
Step nextStep(std::string_view bytes, bool final) {
    auto b = static_cast<unsigned char>(bytes[0]);
    if (b == esc) return escapeStep(bytes, final);
    if (b == 0) return dropStep(1);
    if (b == 0x7f || b == 0x08) return keyStep(1, key::backspace);
    if (b < 0x80) return keyStep(1, PcKey::character(b));
    return highStep(bytes, final);
}

Step escapeStep(std::string_view bytes, bool final) {
    if (bytes.size() == 1) return final ? keyStep(1, key::esc) : waitStep();
    auto next = static_cast<unsigned char>(bytes[1]);
    if (next == '[') return csiStep(bytes, final);
    if (next == 'O') return ss3Step(bytes, final);
    if (next == esc) {
        // ESC ESC [ ... is ALT with a cursor or function key: no PC key.
        if (bytes.size() == 2) return final ? keyStep(1, key::esc) : waitStep();
        if (bytes[2] != '[' && bytes[2] != 'O') return keyStep(1, key::esc);
        Step inner = escapeStep(bytes.substr(1), final);
        if (inner.kind == Step::incomplete) return inner;
        return dropStep(1 + inner.length);
    }
    if (next >= 0x80) {  // ALT with a character outside ASCII: no PC key
        Step inner = highStep(bytes.substr(1), final);
        if (inner.kind == Step::incomplete) return inner;
        return dropStep(1 + inner.length);
    }
    if (auto alt = altKey(next)) return keyStep(2, *alt);
    return dropStep(2);
}

// A key string of the terminal's own at the front of the input; waiting
// while the input may still become one.
std::optional<Step> terminalKeyStep(std::string_view bytes, bool final, const KeyTable& terminalKeys) {
    const KeyTable::Match found = terminalKeys.match(bytes);
    if (found.mayGrow && !final) return waitStep();
    if (found.length > 0) return keyStep(found.length, found.key);
    return std::nullopt;
}

}  // namespace

PastedBytes appendPasted(std::string& text, std::string_view bytes, bool final) {
    PastedBytes pasted;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const Utf8Char ch = readUtf8Char(bytes.substr(i));
        if (ch.length == 1) {
            text += bytes[i];
            ++i;
            continue;
        }
        if (ch.length < 0 && !final) break;
        const std::optional<std::string> form = ch.length > 0 ? cp437Form(ch.codePoint) : std::nullopt;
        if (form) {
            text += *form;
        } else {
            text += '?';
            pasted.lacking = true;
        }
        // A character cut off at the end is one "?", not one for each byte.
        i = ch.length > 0 ? i + static_cast<std::size_t>(ch.length) : ch.length < 0 ? bytes.size() : i + 1;
    }
    pasted.used = i;
    return pasted;
}

KeyTable::KeyTable(const std::vector<KeyString>& keys) {
    for (const KeyString& k : keys) {
        if (k.bytes.size() < 2 || static_cast<unsigned char>(k.bytes[0]) >= 0x20) continue;
        std::size_t node = 0;
        for (char c : k.bytes) {
            const auto b = static_cast<unsigned char>(c);
            auto& next = nodes_[node].next;
            auto at = std::lower_bound(next.begin(), next.end(), b, [](const auto& n, unsigned char v) { return n.first < v; });
            if (at != next.end() && at->first == b) {
                node = at->second;
                continue;
            }
            node = nodes_.size();
            next.insert(at, {b, node});
            nodes_.emplace_back();  // last: it moves the node that `next` belongs to
        }
        if (!nodes_[node].key) nodes_[node].key = k.key;
    }
}

KeyTable::Match KeyTable::match(std::string_view bytes) const {
    Match found;
    std::size_t node = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const auto& next = nodes_[node].next;
        auto at = std::lower_bound(next.begin(), next.end(), b, [](const auto& n, unsigned char v) { return n.first < v; });
        if (at == next.end() || at->first != b) return found;
        node = at->second;
        if (nodes_[node].key) {
            found.length = i + 1;
            found.key = *nodes_[node].key;
        }
    }
    found.mayGrow = !nodes_[node].next.empty();
    return found;
}

DecodedKeys decodeKeys(std::string_view bytes, bool final, const KeyTable& terminalKeys) {
    DecodedKeys result;
    while (result.consumed < bytes.size()) {
        const auto first = static_cast<unsigned char>(bytes[result.consumed]);
        // A printable ASCII byte is that character: the terminal's own key
        // strings and the paste bracket all begin with a control character.
        if (first >= 0x20 && first < 0x7f) {
            result.keys.push_back(PcKey::character(first));
            ++result.consumed;
            continue;
        }
        const std::string_view rest = bytes.substr(result.consumed);
        if (rest.substr(0, pasteStart.size()) == pasteStart) {
            std::size_t end = rest.find(pasteEnd, pasteStart.size());
            if (end == std::string_view::npos && !final) break;
            const bool open = end == std::string_view::npos;
            const std::size_t stop = open ? rest.size() : end;
            std::string text;
            text.reserve(stop - pasteStart.size());
            const PastedBytes pasted = appendPasted(text, rest.substr(pasteStart.size(), stop - pasteStart.size()), true);
            if (!text.empty()) {
                result.keys.push_back(PcKey::paste());
                result.pastes.push_back(std::move(text));
            }
            if (pasted.lacking) ++result.bells;
            result.consumed += open ? stop : end + pasteEnd.size();
            continue;
        }
        const std::optional<Step> own = terminalKeyStep(rest, final, terminalKeys);
        const Step step = own ? *own : nextStep(rest, final);
        if (step.kind == Step::incomplete) break;
        if (step.kind == Step::key) result.keys.push_back(step.pcKey);
        if (step.kind == Step::key && step.pcKey.isMouse()) result.mice.push_back(step.mouse);
        if (step.kind == Step::bell) ++result.bells;
        result.consumed += step.length;
    }
    return result;
}

}  // namespace okupad
