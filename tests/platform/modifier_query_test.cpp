/*
 * Checks that F1 to F4 turn into their Control forms while a modifier query reports Control held,
 * and that the other keys tried come through unchanged. A fake query gives a fixed answer and
 * counts the questions put to it, so those tests need no console. The last test hands a real
 * pseudo-terminal to the code that looks for a Linux console and expects no query back.
 */
#include "platform/modifier_query.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/pc_key.hpp"
#include "support/pc_key_print.hpp"

namespace okupad {
namespace {

// What the console would answer, and how often it was asked.
class HeldControl : public ModifierQuery {
public:
    explicit HeldControl(bool held) : held_(held) {}
    bool controlHeld() const override {
        ++asked;
        return held_;
    }
    // Mutable because controlHeld() is const but still has to count.
    mutable int asked = 0;

private:
    bool held_;
};

TEST(ConsoleModifiers, FOneToFourWithControlHeldAreTheControlKeys) {
    const std::vector<PcKey> keys = {key::f1, key::f2, key::f3, key::f4, key::f5, key::f10, key::up,
                                     PcKey::character('a')};
    HeldControl held(true);
    EXPECT_EQ(withHeldControl(keys, held), (std::vector<PcKey>{key::ctrlF1, key::ctrlF2, key::ctrlF3, key::ctrlF4,
                                                               key::f5, key::f10, key::up, PcKey::character('a')}));
    HeldControl released(false);
    EXPECT_EQ(withHeldControl(keys, released), keys);
}

TEST(ConsoleModifiers, AreAskedOnlyWhenFOneToFourArrive) {
    HeldControl held(true);
    // ctrlF1 is already a Control form, so it must not cause a question.
    const std::vector<PcKey> others = {key::f5, key::ctrlF1, PcKey::character('x'), key::del};
    EXPECT_EQ(withHeldControl(others, held), others);
    EXPECT_EQ(held.asked, 0);
    EXPECT_EQ(withHeldControl({key::f3}, held), std::vector<PcKey>{key::ctrlF3});
    EXPECT_EQ(held.asked, 1);
}

TEST(ConsoleModifiers, APseudoTerminalIsNoLinuxConsole) {
    // O_NOCTTY keeps the pair from becoming the test process's controlling terminal.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    EXPECT_EQ(linuxConsoleModifiers(slave), nullptr);
    close(slave);
    close(master);
}

}  // namespace
}  // namespace okupad
