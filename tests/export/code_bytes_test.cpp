/*
 * Tests the conversion of code text into file bytes. AcceptedTokenValue decides which
 * space-separated tokens count and what value each has. BinaryCodeBytes writes each accepted token
 * as two big-endian bytes for cfPronto and one byte for cfInternal. ASCIICodeBytes only joins the
 * lines.
 */
#include "export/code_bytes.h"

#include "codegen/code_format.h"
#include "codegen/parse_integer.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovelka {
namespace {

using test::HexBytes;

// Leading zeros never count against the limit: the 12-digit "000000000001" is accepted, while
// "100000000" (2^32) is not. A prefix, a sign, a blank or a byte outside the hex digits rejects
// the whole token.
TEST(AcceptedTokenValue, TakesHexadecimalDigitsUpToFFFFFFFF) {
    const struct {
        std::string token;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"039D", 0x039D},
        {"039d", 0x039D},
        {"aBcD", 0xABCD},
        {"0", 0},
        {"FFFFFFFF", 0xFFFFFFFFu},
        {"000000000001", 1},
        {"00000000FFFFFFFF", 0xFFFFFFFFu},
        {"100000000", std::nullopt},  // 2^32
        {"FFFFFFFFF", std::nullopt},
        {"0x12", std::nullopt},
        {"x12", std::nullopt},
        {"$12", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1G", std::nullopt},
        {"XYZ", std::nullopt},
        {"1A\t2B", std::nullopt},
        {"\t1A", std::nullopt},
        {"1A\r", std::nullopt},
        {"\xC4", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AcceptedTokenValue(c.token), c.value) << c.token;
        // The same tokens as the shared conversion of "$" and the token.
        EXPECT_EQ(AcceptedTokenValue(c.token).has_value(), TryParseInteger("$" + c.token).has_value()) << c.token;
    }
}

TEST(BinaryCodeBytes, KeepsTheLowBitsOfTheFormat) {
    // cfPronto keeps the low 16 bits, high byte first: 0x2D2DA keeps 0xD2DA and gives D2 DA, and 7
    // gives 00 07. cfInternal keeps the low 8 bits: 0x1234 gives 34.
    EXPECT_EQ(BinaryCodeBytes({"FFFFFFFF"}, cfPronto), HexBytes("FF FF"));
    EXPECT_EQ(BinaryCodeBytes({"FFFFFFFF"}, cfInternal), HexBytes("FF"));
    EXPECT_EQ(BinaryCodeBytes({"2D2DA"}, cfPronto), HexBytes("D2 DA"));
    EXPECT_EQ(BinaryCodeBytes({"1234"}, cfInternal), HexBytes("34"));
    EXPECT_EQ(BinaryCodeBytes({"7"}, cfPronto), HexBytes("00 07"));
}

TEST(BinaryCodeBytes, LowerAndUpperCaseGiveTheSameBytes) {
    EXPECT_EQ(BinaryCodeBytes({"039d ab"}, cfPronto), BinaryCodeBytes({"039D AB"}, cfPronto));
}

TEST(BinaryCodeBytes, OnlyTheSpaceSeparatesTokens) {
    // A tab is part of a token, so "1A\t2B" is one rejected token and only 3C is written. Runs of
    // spaces make no empty tokens.
    EXPECT_EQ(BinaryCodeBytes({"1A\t2B 3C"}, cfInternal), HexBytes("3C"));
    EXPECT_EQ(BinaryCodeBytes({"  11   22  "}, cfInternal), HexBytes("11 22"));
}

TEST(BinaryCodeBytes, NoTokenRunsAcrossALineEnd) {
    // Joined, "1" and "2" would be the one token "12".
    EXPECT_EQ(BinaryCodeBytes({"1", "2", "", "34 5"}, cfInternal), HexBytes("01 02 34 05"));
    EXPECT_EQ(BinaryCodeBytes({"1", "2"}, cfPronto), HexBytes("00 01 00 02"));
}

TEST(BinaryCodeBytes, TextsWithoutAcceptedTokensGiveNothing) {
    EXPECT_EQ(BinaryCodeBytes({}, cfPronto), "");
    EXPECT_EQ(BinaryCodeBytes({""}, cfPronto), "");
    EXPECT_EQ(BinaryCodeBytes({"   ", " "}, cfInternal), "");
    // Rejected tokens are skipped, not reported, so a line made only of them gives no bytes.
    EXPECT_EQ(BinaryCodeBytes({"XYZ 0x10 -1"}, cfPronto), "");
}

TEST(BinaryCodeBytes, AnyOtherFormatGivesNothing) {
    // The format is a plain int, and only cfPronto and cfInternal produce bytes.
    for (const int format : {-1, 2, 100}) EXPECT_EQ(BinaryCodeBytes({"0021 039D"}, format), "") << format;
}

TEST(ASCIICodeBytes, JoinsTheLinesWithNothingBetweenOrAfter) {
    // No separator is added, so the trailing blank of "CD " and the leading blank of " EF" become
    // two adjacent spaces.
    EXPECT_EQ(ASCIICodeBytes({"AB", "CD ", " EF"}), "ABCD  EF");
    EXPECT_EQ(ASCIICodeBytes({"   "}), "   ");
    EXPECT_EQ(ASCIICodeBytes({""}), "");
    EXPECT_EQ(ASCIICodeBytes({}), "");
}

}  // namespace
}  // namespace tovelka
