/*
 * Checks that BuildRC5Code turns a toggle, system, command and delay into the same RC5 frame in
 * each layout. The Pronto layout gives hex words: 0021 for one half-bit, 0042 for two, and a final
 * lead-out word. The internal layout gives a fixed 896 words, each written as two hex bytes with
 * the low byte first. Both layouts report the same PairCount. The lead-out helpers are tested on
 * their own, and out-of-range input must give an empty TRowCode in every layout.
 */
#include "codegen/rc5_encoder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace tovelka {
namespace {

// Splits on any run of whitespace, so counts and sums do not depend on how the words are spaced.
std::vector<std::string> Tokens(const std::string& code) {
    std::vector<std::string> tokens;
    std::istringstream in(code);
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

// Joins with single spaces and no leading or trailing one; zero times gives an empty string.
std::string Repeat(const std::string& token, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += (out.empty() ? "" : " ") + token;
    return out;
}

// pairs is the expected PairCount, and code is the whole expected Pronto text.
struct ProntoCase {
    const char* name;
    bool toggle;
    std::uint16_t system, command, delay;
    int pairs;
    std::string code;
};

// Shows the case name instead of gtest's byte dump when a case fails.
void PrintTo(const ProntoCase& c, std::ostream* out) {
    *out << c.name;
}

class ProntoRowCode : public ::testing::TestWithParam<ProntoCase> {};

TEST_P(ProntoRowCode, MatchesTheWorkedExample) {
    const ProntoCase& c = GetParam();
    const TRowCode row = BuildRC5Code(cfPronto, c.toggle, c.system, c.command, c.delay);
    EXPECT_EQ(row.Code, c.code);
    EXPECT_EQ(row.PairCount, c.pairs);
}

// Delay 25 gives lead-out 039D, which is 925. In the 0,64 case the second start bit carries
// command bit 6 inverted, so it turns 0 and its mark joins the first start bit's mark into one
// 0042. Delays 0 and 1 give 0021 and 0025; from 1771 the word saturates at FFFF.
INSTANTIATE_TEST_SUITE_P(
    Examples, ProntoRowCode,
    ::testing::Values(
        ProntoCase{"System0Command0", false, 0, 0, 25, 13, "0021 0021 0042 0021 " + Repeat("0021", 21) + " 039D"},
        ProntoCase{"System5Command12Toggle", true, 5, 12, 100, 10,
                   "0021 0021 0021 0021 0042 0021 0021 0042 0042 0042 0042 0021 0021 0042 0021 0021 0042 0021 0021 "
                   "0E75"},
        ProntoCase{"ExtendedCommandJoinsStartAndFieldMarks", false, 0, 64, 25, 13,
                   "0042 0021 0021 0021 " + Repeat("0021", 21) + " 039D"},
        ProntoCase{"LargestValuesLongestFittingDelay", true, 31, 127, 1770, 13,
                   "0042 0042 " + Repeat("0021 0021", 11) + " 0021 FFE4"},
        ProntoCase{"DelayZeroGivesTheFloor", false, 0, 0, 0, 13, "0021 0021 0042 0021 " + Repeat("0021", 21) + " 0021"},
        ProntoCase{"DelayOneMillisecond", false, 0, 0, 1, 13, "0021 0021 0042 0021 " + Repeat("0021", 21) + " 0025"},
        ProntoCase{"LongDelaySaturates", false, 0, 0, 1771, 13, "0021 0021 0042 0021 " + Repeat("0021", 21) + " FFFF"},
        ProntoCase{"LongestAcceptedDelaySaturates", false, 0, 0, 5000, 13,
                   "0021 0021 0042 0021 " + Repeat("0021", 21) + " FFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

// delay is in milliseconds; pronto and internal are the expected lead-out word values.
struct LeadOut {
    std::uint16_t delay;
    int pronto;
    int internal;
};

void PrintTo(const LeadOut& c, std::ostream* out) {
    *out << "delay " << c.delay;
}

class LeadOuts : public ::testing::TestWithParam<LeadOut> {};

TEST_P(LeadOuts, RoundHalvesToEvenAndFloorAtZero) {
    EXPECT_EQ(ProntoLeadOut(GetParam().delay), GetParam().pronto);
    EXPECT_EQ(InternalLeadOut(GetParam().delay), GetParam().internal);
}

// 25 ms gives 25 × 37.01 = 925.25, which rounds to 925. 50 ms gives 1850.5, which rounds to 1850,
// and 150 ms gives 5551.5, which rounds to 5552: halves go to even. The internal value saturates
// from 879 and the Pronto value from 1771.
INSTANTIATE_TEST_SUITE_P(TellingValues, LeadOuts,
                         ::testing::Values(LeadOut{0, 33, 66}, LeadOut{1, 37, 75}, LeadOut{25, 925, 1865},
                                           LeadOut{50, 1850, 3729}, LeadOut{85, 3146, 6339}, LeadOut{100, 3701, 7458},
                                           LeadOut{150, 5552, 11187}, LeadOut{250, 9252, 18646},
                                           LeadOut{878, 32495, 65483}, LeadOut{879, 32532, 65535},
                                           LeadOut{1770, 65508, 65535}, LeadOut{1771, 65535, 65535},
                                           LeadOut{5000, 65535, 65535}));

// Covers every delay from 1 up to the last one before saturation, so the integer rounding rule has
// no gap.
TEST(LeadOuts, ProntoIntegerRuleAgreesWithDoubleRoundingForEveryAcceptedDelay) {
    for (int delay = 1; delay <= 1770; ++delay) {
        const double exact = delay / 1000.0 * 37010.0;
        const double nearest = std::nearbyint(exact);  // default rounding mode: halves to even
        ASSERT_EQ(ProntoLeadOut(static_cast<std::uint16_t>(delay)), static_cast<int>(nearest)) << delay;
    }
}

TEST(InternalRowCode, SystemZeroCommandZero) {
    const TRowCode row = BuildRC5Code(cfInternal, false, 0, 0, 25);
    EXPECT_EQ(row.PairCount, 13);
    // Each pair is a run of 01 00 words, 63 for a one-half-bit mark and 127 for a two-half-bit
    // mark, closed by the word 42 00. That gives 1 + 1 + 10 + 1 = 13 pairs and 64 + 128 + 640 + 64
    // = 896 words, with 49 07 (1865) as the lead-out.
    const std::string mark1 = Repeat("01 00", 63), mark2 = Repeat("01 00", 127);
    std::string expected = mark1 + " 42 00 " + mark2 + " 42 00";
    for (int i = 0; i < 10; ++i) expected += " " + mark1 + " 42 00";
    expected += " " + mark1 + " 49 07";
    EXPECT_EQ(row.Code, expected);
}

TEST(InternalRowCode, AlwaysHolds896WordsAndEndsWithTheLeadOut) {
    struct Case {
        bool toggle;
        std::uint16_t system, command, delay;
        const char* leadOut;
    };
    for (const Case& c :
         {Case{true, 31, 127, 0, "42 00"}, Case{false, 5, 12, 100, "22 1D"}, Case{true, 21, 85, 878, "CB FF"},
          Case{false, 0, 64, 879, "FF FF"}, Case{false, 10, 42, 5000, "FF FF"}}) {
        const TRowCode row = BuildRC5Code(cfInternal, c.toggle, c.system, c.command, c.delay);
        EXPECT_EQ(Tokens(row.Code).size(), 1792u);
        // 1792 two-digit tokens joined by single spaces take 1792 × 3 − 1 characters.
        EXPECT_EQ(row.Code.size(), 5375u);
        // Low byte first: 7458 is 0x1D22, so the code ends with "22 1D".
        EXPECT_TRUE(row.Code.ends_with(c.leadOut)) << row.Code.substr(row.Code.size() - 5);
        EXPECT_EQ(row.PairCount, BuildRC5Code(cfPronto, c.toggle, c.system, c.command, c.delay).PairCount);
    }
}

TEST(RowCode, ValuesOutOfRangeGiveNothing) {
    struct Case {
        std::uint16_t system, command, delay;
    };
    for (const Case& c : {Case{32, 0, 25}, Case{0, 128, 25}, Case{0, 0, 5001}, Case{65535, 65535, 65535}}) {
        // Out-of-range values must win over the layout, whether it is known or not.
        for (int format : {0, 1, -1}) {
            const TRowCode row = BuildRC5Code(static_cast<TCodeFormat>(format), false, c.system, c.command, c.delay);
            EXPECT_EQ(row, TRowCode{}) << c.system << "," << c.command << "," << c.delay << " format " << format;
        }
    }
    // The largest accepted system, command and delay are not rejected.
    EXPECT_EQ(BuildRC5Code(cfPronto, true, 31, 127, 5000).PairCount, 13);
}

// A layout the encoder does not know still yields the pair count.
TEST(RowCode, NoLayoutCountsPairsButWritesNothing) {
    const TRowCode row = BuildRC5Code(static_cast<TCodeFormat>(-1), false, 0, 0, 25);
    EXPECT_EQ(row.Code, "");
    EXPECT_EQ(row.PairCount, 13);
    EXPECT_EQ(BuildRC5Code(static_cast<TCodeFormat>(7), true, 5, 12, 100).PairCount, 10);
}

// Exhaustive over all 32 × 128 × 2 frames.
TEST(RowCode, PairCountIsTheNumberOfMarkRunsForEveryFrame) {
    for (unsigned system = 0; system <= 31; ++system) {
        for (unsigned command = 0; command <= 127; ++command) {
            for (bool toggle : {false, true}) {
                const TRowCode row = BuildRC5Code(cfPronto, toggle, system, command, 25);
                const auto tokens = Tokens(row.Code);
                ASSERT_EQ(tokens.size(), 2u * row.PairCount);
                ASSERT_GE(row.PairCount, 7);
                ASSERT_LE(row.PairCount, 14);
                int halfBits = 0;
                // Each word except the lead-out is 33 or 66, so dividing by 33 counts its
                // half-bits.
                for (std::size_t i = 0; i + 1 < tokens.size(); ++i) halfBits += std::stoi(tokens[i], nullptr, 16) / 33;
                // 28 half-bits less the start bit's leading space, plus one closing space after a final 1 bit.
                ASSERT_EQ(halfBits + 1, 27 + static_cast<int>(command & 1u)) << system << "," << command;
            }
        }
    }
}

}  // namespace
}  // namespace tovelka
