/*
 * Compares the built-in table of Alt keys, entry by entry, with the expected key names and scan
 * codes.
 */
#include "model/editor_state.hpp"

#include <gtest/gtest.h>

#include <string>

namespace okupad::test {
namespace {

TEST(AltKeyTable, NamesTheMainBlockKeysWithTheScanCodesOfAlt) {
    const std::string names = "`1234567890-=QWERTYUIOP[]\\ASDFGHJKL;'ZXCVBNM,./";
    const int scanCodes[] = {41, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 16, 17, 18,
                             19, 20,  21,  22,  23,  24,  25,  26,  27,  43,  30,  31,  32,  33, 34, 35,
                             36, 37,  38,  39,  40,  44,  45,  46,  47,  48,  49,  50,  51,  52, 53};
    const auto table = builtInAltKeys();
    // A different size has to stop the test, because the loop uses the table's index on both
    // lists. Entry 0 pairs the backquote with 41, and no key starts with a character assigned.
    ASSERT_EQ(table.size(), names.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(table[i].keyName, names[i]);
        EXPECT_EQ(table[i].scanCode, scanCodes[i]);
        EXPECT_EQ(table[i].assignedChar, 0);
    }
}

}  // namespace
}  // namespace okupad::test
