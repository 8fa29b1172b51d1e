/*
 * Reads the terminal's terminfo entry through the curses library, once for the display's
 * capabilities and once for the byte strings of its special keys. Each reader loads the entry with
 * setupterm and copies what it needs into its own strings and numbers before freeing it. The
 * lookup helpers ask the library's current terminal, so they work only between those two steps.
 * Strings with parameters are kept as templates, which formatCapability fills in.
 */
#include "platform/terminfo.hpp"

#include <term.h>

#include <array>
#include <stdexcept>

namespace okupad {

namespace {

// Padding ("$<5>") matters only to terminals slower than any in use today.
std::string withoutPadding(const char* text) {
    std::string result;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = p + 2;
            while (*close != '\0' && *close != '>') ++close;
            // "ab$<5>c" gives "abc": p is left on the '>' and the loop steps past it. A "$<" that
            // is never closed stays as ordinary text.
            if (*close == '>') {
                p = close;
                continue;
            }
        }
        result += *p;
    }
    return result;
}

std::string text(const char* name) {
    // Null means the entry lacks the capability; both failure results become an empty string,
    // which callers test for.
    const char* value = tigetstr(name);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): tigetstr's mark for a capability that is no string.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return withoutPadding(value);
}

int number(const char* name) {
    // tigetnum reports an absent or non-numeric capability as a negative number.
    int value = tigetnum(name);
    return value < 0 ? 0 : value;
}

bool flag(const char* name) { return tigetflag(name) > 0; }

struct KeyCapability {
    const char* name;
    PcKey key;
};
// Function keys 25 to 28 count as CTRL-F1 to CTRL-F4, as xterm numbers them: twelve plain, twelve
// shifted, then the control ones.
constexpr std::array<KeyCapability, 24> keyCapabilities = {{
    {"kf1", key::f1},      {"kf2", key::f2},      {"kf3", key::f3},      {"kf4", key::f4},
    {"kf5", key::f5},      {"kf6", key::f6},      {"kf7", key::f7},      {"kf8", key::f8},
    {"kf9", key::f9},      {"kf10", key::f10},    {"kf25", key::ctrlF1}, {"kf26", key::ctrlF2},
    {"kf27", key::ctrlF3}, {"kf28", key::ctrlF4}, {"kcuu1", key::up},    {"kcud1", key::down},
    {"kcub1", key::left},  {"kcuf1", key::right}, {"khome", key::home},  {"kend", key::end},
    {"kpp", key::pgUp},    {"knp", key::pgDn},    {"kich1", key::ins},   {"kdch1", key::del},
}};

}  // namespace

std::vector<KeyString> readTerminalKeys(int fd) {
    int status = 0;
    // Given a status pointer, setupterm returns an error instead of ending the program. Failure
    // here only means no key strings.
    if (setupterm(nullptr, fd, &status) != 0) return {};
    std::vector<KeyString> keys;
    for (const KeyCapability& capability : keyCapabilities) {
        std::string bytes = text(capability.name);
        if (!bytes.empty()) keys.push_back({std::move(bytes), capability.key});
    }
    del_curterm(cur_term);
    return keys;
}

TerminalCapabilities readTerminfo(int fd) {
    int status = 0;
    if (setupterm(nullptr, fd, &status) != 0) throw std::runtime_error("unknown terminal type: set TERM");
    TerminalCapabilities caps;
    caps.clearScreen = text("clear");
    caps.clearToLineEnd = text("el");
    caps.clearToScreenEnd = text("ed");
    caps.resetAttributes = text("sgr0");
    caps.bold = text("bold");
    caps.blink = text("blink");
    caps.reverse = text("rev");
    caps.cursorInvisible = text("civis");
    caps.cursorVisible = text("cnorm");
    caps.carriageReturn = text("cr");
    caps.cursorDown = text("cud1");
    caps.cursorUp = text("cuu1");
    caps.cursorLeft = text("cub1");
    caps.saveCursor = text("sc");
    caps.restoreCursor = text("rc");
    caps.scrollForward = text("ind");
    caps.scrollReverse = text("ri");
    caps.insertCharacter = text("ich1");
    caps.deleteCharacter = text("dch1");
    caps.audibleBell = text("bel");
    caps.enterFullScreen = text("smcup");
    caps.exitFullScreen = text("rmcup");
    caps.cursorAddress = text("cup");
    caps.columnAddress = text("hpa");
    caps.rowAddress = text("vpa");
    caps.cursorRight = text("cuf");
    caps.scrollRegion = text("csr");
    caps.scrollForwardBy = text("indn");
    caps.scrollReverseBy = text("rin");
    caps.insertCharacters = text("ich");
    caps.deleteCharacters = text("dch");
    caps.foreground = text("setaf");
    caps.background = text("setab");
    caps.colours = number("colors");
    caps.pairs = number("pairs");
    caps.backColourErase = flag("bce");
    caps.autoMargin = flag("am");
    caps.eatsNewline = flag("xenl");
    del_curterm(cur_term);
    // Checked after the entry is freed, so that the throw does not leak it.
    if (caps.cursorAddress.empty()) throw std::runtime_error("the terminal cannot place its cursor: set TERM");
    return caps;
}

std::string formatCapability(const std::string& capability, int first, int second) {
    // The result lies in the library's own buffer, so it is copied before another call can
    // overwrite it. A template "\x1b[%i%p1%d;%p2%dH" with 4 and 9 gives "\x1b[5;10H", since %i
    // makes both count from 1.
    const char* result = tiparm(capability.c_str(), first, second);
    return result == nullptr ? std::string() : withoutPadding(result);
}

}  // namespace okupad
