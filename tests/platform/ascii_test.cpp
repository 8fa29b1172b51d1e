#include "platform/ascii.hpp"

#include <gtest/gtest.h>

#include <string>

namespace okupad::test {
namespace {

TEST(Ascii, UpperCasesTheLettersAToZOnly) {
    std::string all;
    for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
    std::string expected = all;
    for (int code = 'a'; code <= 'z'; ++code) expected[code] = static_cast<char>(code - 32);
    EXPECT_EQ(upperAscii(all), expected);
    EXPECT_EQ(upperAscii('\x82'), '\x82');  // é stays: code page 437 has no case here
}

TEST(Ascii, ComparesIgnoringTheCaseOfAToZ) {
    EXPECT_TRUE(equalIgnoringCase("Lesson1.oku", "LESSON1.OKU"));
    EXPECT_FALSE(equalIgnoringCase("\x82.OKU", "\x90.OKU"));  // é and É differ
    EXPECT_FALSE(equalIgnoringCase("A.OKU", "A.OKUX"));
    EXPECT_TRUE(equalIgnoringCase("", ""));
}

}  // namespace
}  // namespace okupad::test
