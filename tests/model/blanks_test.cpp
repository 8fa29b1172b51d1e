/*
 * Checks that the trimming helpers remove blanks only, at the end or at both ends.
 */
#include "model/blanks.hpp"

#include <gtest/gtest.h>

#include <string>

namespace okupad::test {
namespace {

TEST(Blanks, OnlyBlanksAtTheEndsGo) {
    struct Case {
        std::string text;
        std::string withoutTrailing;
        std::string withoutAround;
    };
    // Tabs, zero bytes and bytes above 127 count as text. The strings with zero bytes need an
    // explicit length, or they would end at the first one.
    const Case cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"a", "a", "a"},
        {"  two  words  ", "  two  words", "two  words"},
        {"tab\t ", "tab\t", "tab\t"},
        {std::string("\0 x \0 ", 6), std::string("\0 x \0", 5), std::string("\0 x \0", 5)},
        {"\xff\xb0 ", "\xff\xb0", "\xff\xb0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(withoutTrailingBlanks(c.text), c.withoutTrailing);
        EXPECT_EQ(lengthWithoutTrailingBlanks(c.text), c.withoutTrailing.size());
        EXPECT_EQ(withoutBlanksAround(c.text), c.withoutAround);
    }
}

}  // namespace
}  // namespace okupad::test
