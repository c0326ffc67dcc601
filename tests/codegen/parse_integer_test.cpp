/*
 * Checks which texts ParseInteger accepts and the value each gives. Every rejected text must throw
 * EConvertError with the message "'<text>' is not a valid integer value", and TryParseInteger must
 * return no value for it. Accepted forms allow leading spaces, a sign on decimal numbers only,
 * leading zeros, and hexadecimal after $, x, X, 0x or 0X in either digit case. A hexadecimal value
 * of up to 32 bits is read as its two's-complement int32, so $FFFFFFFF is -1.
 */
#include "codegen/errors.h"
#include "codegen/parse_integer.h"
#include "support/expect_throw_msg.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace tovelka {
namespace {

struct Accepted {
    const char* text;
    std::int32_t value;
};

// Quotes the text so that leading spaces show in the test output.
void PrintTo(const Accepted& c, std::ostream* out) {
    *out << "\"" << c.text << "\"";
}

class ParseIntegerAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(ParseIntegerAccepts, GivesTheValue) {
    EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value) << "text: '" << GetParam().text << "'";
}

// -2147483647 - 1 spells the int32 minimum, because the literal 2147483648 does not fit in int.
INSTANTIATE_TEST_SUITE_P(Texts, ParseIntegerAccepts,
                         ::testing::Values(Accepted{"0", 0}, Accepted{"25", 25}, Accepted{"0025", 25},
                                           Accepted{"  25", 25}, Accepted{" -25", -25}, Accepted{"+7", 7},
                                           Accepted{"-0", 0}, Accepted{"2147483647", 2147483647},
                                           Accepted{"-2147483648", -2147483647 - 1}, Accepted{"000000000000012", 12},
                                           Accepted{"$1F", 31}, Accepted{"$1f", 31}, Accepted{"x1F", 31},
                                           Accepted{"X1f", 31}, Accepted{"0x1F", 31}, Accepted{"0X1F", 31},
                                           Accepted{"  $10", 16}, Accepted{"$FFFFFFFF", -1},
                                           Accepted{"$80000000", -2147483647 - 1}, Accepted{"$7FFFFFFF", 2147483647},
                                           Accepted{"$0000000000FF", 255}, Accepted{"65536", 65536}));

class ParseIntegerRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(ParseIntegerRejects, WithTheExactMessage) {
    const std::string text = GetParam();
    EXPECT_THROW_MSG(ParseInteger(text), EConvertError, "'" + text + "' is not a valid integer value");
    EXPECT_FALSE(TryParseInteger(text).has_value());
}

// Rejected: trailing spaces, tabs anywhere, a sign before a hexadecimal prefix, a 33-bit
// hexadecimal value and decimals one past either int32 bound.
INSTANTIATE_TEST_SUITE_P(Texts, ParseIntegerRejects,
                         ::testing::Values("", " ", "   ", "25  ", "25 ", "abc", "def", "1.0", "+", "-", "$", "x", "0x",
                                           "-$1F", "+$1F", "$-1", "$100000000", "2147483648", "-2147483649",
                                           "99999999999999999999", "\t25", "25\t", "1e3", "0b1", "$1G", "12abc", "0 25",
                                           "--1", "0xx1"));

}  // namespace
}  // namespace tovelka
