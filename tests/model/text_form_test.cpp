/*
 * Checks how a number is read from the start of a text, in two ways. answerNumber is run over a
 * parameter table in which fractions are rounded and values are held within 16 bits.
 * leadingInteger is run over a local table that compares the value, the count of characters read
 * and two flags, so a missing number can be told from one that is too large.
 */
#include "model/text_form.hpp"

#include <gtest/gtest.h>

#include <string>

namespace okupad::test {
namespace {

struct NumberCase {
    std::string text;
    int value;
};

// GoogleTest finds this function by argument-dependent lookup and names a failing case by its
// quoted, escaped text.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }

class AnswerNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(AnswerNumber, ReadsTheNumberAtTheStart) {
    EXPECT_EQ(answerNumber(GetParam().text), GetParam().value) << "\"" << GetParam().text << "\"";
}

// Halves go to the even neighbour: -0.5 gives 0, -1.5 gives -2 and 7.5 gives 8. Rounding comes
// before the limit, so 32767.5 ends at 32767. Reading stops at the first character that cannot
// continue the number, as in 1e3, which gives 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, AnswerNumber,
    ::testing::Values(NumberCase{"12 34", 12}, NumberCase{"5.", 5}, NumberCase{"  007", 7},
                      NumberCase{"2.50001", 3}, NumberCase{"0.4999", 0}, NumberCase{"-0.5", 0},
                      NumberCase{"-1.5", -2}, NumberCase{"1e3", 1}, NumberCase{"- 5", 0},
                      NumberCase{"32767.5", 32767}, NumberCase{"-32768.5", -32768},
                      NumberCase{"10;20;30", 10}, NumberCase{"4/5", 4},
                      // Many digits are read whole, leading zeros included.
                      NumberCase{std::string(60, '0') + "42", 42},
                      NumberCase{std::string(60, '0') + "7.5", 8},
                      NumberCase{"1" + std::string(60, '0'), 32767},
                      NumberCase{"-" + std::string(60, '9'), -32768},
                      NumberCase{"0." + std::string(60, '0') + "1", 0}));

// When the number does not fit, value is 0 but length still covers every digit: 32768 gives 0, 5
// and fits false. Without digits fits stays true, and a lone sign still counts as one character.
TEST(LeadingInteger, ReadsASignAndDigitsWithinSixteenBits) {
    struct Case {
        std::string text;
        int value;
        std::size_t length;
        bool hasDigits;
        bool fits;
    };
    const Case cases[] = {
        {"12", 12, 2, true, true},
        {"+7,3", 7, 2, true, true},
        {"-32768", -32768, 6, true, true},
        {"32767x", 32767, 5, true, true},
        {"32768", 0, 5, true, false},
        {"-32769", 0, 6, true, false},
        {std::string(30, '9'), 0, 30, true, false},
        {std::string(30, '0') + "5", 5, 31, true, true},
        {"-", 0, 1, false, true},
        {" 5", 0, 0, false, true},
        {"", 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LeadingInteger number = leadingInteger(c.text);
        EXPECT_EQ(number.value, c.value);
        EXPECT_EQ(number.length, c.length);
        EXPECT_EQ(number.hasDigits, c.hasDigits);
        EXPECT_EQ(number.fits, c.fits);
    }
}

}  // namespace
}  // namespace okupad::test
