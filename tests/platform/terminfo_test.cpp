/*
 * Checks the key strings that readTerminalKeys yields for several terminal types. Each lookup
 * switches TERM for the length of one call, and the tests then search the returned list by key.
 * Results depend on the terminfo entries installed on the machine.
 */
#include "platform/terminfo.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pc_key.hpp"
#include "support/pc_key_print.hpp"

namespace okupad {
namespace {

// The key strings of a terminal type as its installed terminfo entry gives them.
std::vector<KeyString> keysOf(const char* terminalType) {
    // Copied into a string because setenv may invalidate the pointer getenv returned. A TERM that
    // was unset comes back as an empty string, not unset.
    std::string before = getenv("TERM") != nullptr ? getenv("TERM") : "";
    setenv("TERM", terminalType, 1);
    int fd = open("/dev/null", O_RDONLY);
    std::vector<KeyString> keys = readTerminalKeys(fd);
    close(fd);
    setenv("TERM", before.c_str(), 1);
    return keys;
}

std::string bytesFor(const std::vector<KeyString>& keys, PcKey key) {
    auto found = std::find_if(keys.begin(), keys.end(), [key](const KeyString& k) { return k.key == key; });
    return found == keys.end() ? std::string() : found->bytes;
}

TEST(TerminfoKeys, ComeFromTheTerminfoEntryOfTerm) {
    const std::vector<KeyString> xterm = keysOf("xterm");
    ASSERT_FALSE(xterm.empty()) << "no terminfo entry for xterm";
    EXPECT_EQ(bytesFor(xterm, key::f1), "\x1bOP");
    EXPECT_EQ(bytesFor(xterm, key::ctrlF4), "\x1b[1;5S");
    EXPECT_EQ(bytesFor(xterm, key::del), "\x1b[3~");

    const std::vector<KeyString> sco = keysOf("xterm-sco");
    // The skip leaves the test here, so wy60 goes unchecked too; the xterm checks have already
    // run.
    if (sco.empty()) GTEST_SKIP() << "no terminfo entry for xterm-sco (ncurses-term)";
    EXPECT_EQ(bytesFor(sco, key::f4), "\x1b[P");
    EXPECT_EQ(bytesFor(sco, key::ctrlF1), "\x1b[k");
    EXPECT_EQ(bytesFor(keysOf("wy60"), key::f1), "\x01@\r");
}

TEST(TerminfoKeys, AnUnknownTerminalHasNone) { EXPECT_TRUE(keysOf("no-such-terminal").empty()); }

}  // namespace
}  // namespace okupad
