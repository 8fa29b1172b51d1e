#include "platform/modifier_query.hpp"

#include <sys/ioctl.h>

#include <algorithm>
#include <array>

#if defined(__linux__)
#include <linux/keyboard.h>
#include <linux/tiocl.h>
#endif

namespace okupad {

namespace {

#if defined(__linux__)
class LinuxConsoleModifiers : public ModifierQuery {
public:
    explicit LinuxConsoleModifiers(int fd) : fd_(fd) {}

    // The console's default keymap gives CTRL with F1-F4 no string of its
    // own, so the key arrives as the plain F-key.
    static bool shiftState(int fd, unsigned char& state) {
        // The console reads and writes the first byte only; memory checkers
        // look at a pointer's width of the argument, so all of it is set.
        std::array<char, sizeof(char*)> request{};
        request[0] = TIOCL_GETSHIFTSTATE;
        if (::ioctl(fd, TIOCLINUX, request.data()) != 0) return false;
        state = static_cast<unsigned char>(request[0]);
        return true;
    }

    bool controlHeld() const override {
        unsigned char state = 0;
        if (!shiftState(fd_, state)) return false;
        constexpr unsigned control = (1U << KG_CTRL) | (1U << KG_CTRLL) | (1U << KG_CTRLR);
        return (state & control) != 0;
    }

private:
    int fd_;
};
#endif

constexpr std::array<PcKey, 4> plainKeys = {key::f1, key::f2, key::f3, key::f4};
constexpr std::array<PcKey, 4> controlKeys = {key::ctrlF1, key::ctrlF2, key::ctrlF3, key::ctrlF4};

}  // namespace

std::unique_ptr<ModifierQuery> linuxConsoleModifiers([[maybe_unused]] int fd) {
#if defined(__linux__)
    unsigned char state = 0;
    if (LinuxConsoleModifiers::shiftState(fd, state)) return std::make_unique<LinuxConsoleModifiers>(fd);
#endif
    return nullptr;
}

std::vector<PcKey> withHeldControl(std::vector<PcKey> keys, const ModifierQuery& modifiers) {
    auto isPlain = [](PcKey k) { return std::find(plainKeys.begin(), plainKeys.end(), k) != plainKeys.end(); };
    if (std::none_of(keys.begin(), keys.end(), isPlain) || !modifiers.controlHeld()) return keys;
    for (PcKey& k : keys) {
        const auto* plain = std::find(plainKeys.begin(), plainKeys.end(), k);
        if (plain != plainKeys.end()) k = controlKeys[static_cast<std::size_t>(plain - plainKeys.begin())];
    }
    return keys;
}

}  // namespace okupad
