/*
 * Tests DecodeCodeLine, which reads a Pronto or internal-layout code line back into RC5 rows, and
 * the exact EDecodeError it raises for a malformed line. Round trips through BuildCodeLine cover
 * every system, command and toggle and every delay up to each layout's longest; longer delays read
 * back as the longest, marked saturated. Hand-written Pronto lines check other carriers, the once
 * and repeat parts, and the 30% tolerance on half-bit runs. Decoded rows also carry their token
 * position and a rejected flag; WithoutPlaces drops the positions so rows compare with
 * test::ReadBack's expectation.
 */
#include "codegen/rc5_decoder.h"

#include "codegen/code_line.h"
#include "codegen/rc5_encoder.h"
#include "support/code_rows.h"
#include "support/expect_throw_msg.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace tovelka {
namespace {

using test::Row;
using test::WithoutPlaces;

// What a row should read back as in a layout: a delay too long for its
// lead-out comes back as the longest one that fits, marked saturated.
TDecodedRow Expected(const TCodeRow& row, int format) {
    // Any format other than Pronto gets the internal cap, so callers pass only the two layouts.
    return test::ReadBack(row, format == cfPronto ? MaxProntoDelay : MaxInternalDelay);
}

// Makes enabled rows from decoded ones so a decoded line can be rebuilt; the cast narrows the
// delay, which loses nothing for delays that fit a lead-out.
std::vector<TCodeRow> Rebuildable(const std::vector<TDecodedRow>& rows) {
    std::vector<TCodeRow> result;
    for (const TDecodedRow& row : rows)
        result.push_back(Row(row.System, row.Command, static_cast<std::uint16_t>(row.Delay), row.Toggle));
    return result;
}

// Splits on each single space, so "a  b" gives "a", "", "b" and a trailing space gives a final
// empty token; on the last token find returns npos and substr takes the rest of the line.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = line.find(' ', start);
        tokens.push_back(line.substr(start, space - start));
        if (space == std::string::npos) return tokens;
        start = space + 1;
    }
}

// The inverse of Tokens: one space between tokens, so Join(Tokens(line)) gives back line, empty
// tokens included.
std::string Join(const std::vector<std::string>& tokens) {
    std::string line;
    for (std::size_t i = 0; i < tokens.size(); ++i) line += (i == 0 ? "" : " ") + tokens[i];
    return line;
}

// The line with token `position` (from 1) replaced.
std::string WithToken(const std::string& line, std::size_t position, const std::string& replacement) {
    std::vector<std::string> tokens = Tokens(line);
    // at throws if position is 0 or past the last token, since position - 1 then falls outside the
    // vector.
    tokens.at(position - 1) = replacement;
    return Join(tokens);
}

// The line with a token inserted so that it gets `position`.
std::string WithTokenInserted(const std::string& line, std::size_t position, const std::string& token) {
    std::vector<std::string> tokens = Tokens(line);
    // Inserting before old token 13 pushes it to 14, so the new token becomes number 13.
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(position - 1), token);
    return Join(tokens);
}

// The encoder's longest delays, read from it rather than assumed.
TEST(DecodeCodeLine, LongestDelaysAreTheLastWhoseLeadOutFits) {
    // Each lead-out function returns SaturatedLeadOut from one past the longest delay on, which
    // pins MaxProntoDelay and MaxInternalDelay down exactly.
    EXPECT_LT(ProntoLeadOut(MaxProntoDelay), SaturatedLeadOut);
    EXPECT_EQ(ProntoLeadOut(MaxProntoDelay + 1), SaturatedLeadOut);
    EXPECT_LT(InternalLeadOut(MaxInternalDelay), SaturatedLeadOut);
    EXPECT_EQ(InternalLeadOut(MaxInternalDelay + 1), SaturatedLeadOut);
}

// Every system, command and toggle, each in one line with a spread of
// delays (the last one saturated), in both layouts.
TEST(DecodeCodeLine, RoundTripOverEveryFrame) {
    // Pronto's longest delay is 1770, so only 5000 saturates there; the internal layout's is 878,
    // so 1770 would be a second saturated delay and is skipped.
    const std::vector<std::uint16_t> delays{0, 1, 50, 878, 1770, 5000};
    for (const int format : {cfPronto, cfInternal}) {
        // Bit 0 is the toggle, bits 1 to 5 the system (0 to 31) and bits 6 to 12 the command (0 to
        // 127): 2 x 32 x 128 = 8192 combinations.
        for (unsigned frame = 0; frame < 8192; ++frame) {
            const bool toggle = frame & 1u;
            const auto system = static_cast<std::uint16_t>((frame >> 1) & 0x1Fu);
            const auto command = static_cast<std::uint16_t>(frame >> 6);
            std::vector<TCodeRow> rows;
            std::vector<TDecodedRow> expected;
            for (const std::uint16_t delay : delays) {
                if (format == cfInternal && delay == 1770) continue;  // already saturated there
                rows.push_back(Row(system, command, delay, toggle));
                expected.push_back(Expected(rows.back(), format));
            }
            const std::vector<TDecodedRow> decoded = DecodeCodeLine(BuildCodeLine(format, rows).Line).Rows;
            // ASSERT ends the test at the first bad frame instead of reporting thousands.
            ASSERT_EQ(WithoutPlaces(decoded), expected) << "format " << format << ", frame " << frame;
        }
    }
}

TEST(DecodeCodeLine, EveryDelayThatFitsComesBackAsItself) {
    for (const int format : {cfPronto, cfInternal}) {
        const std::uint32_t longest = format == cfPronto ? MaxProntoDelay : MaxInternalDelay;
        std::vector<TCodeRow> rows;
        for (std::uint32_t delay = 0; delay <= longest; ++delay)
            rows.push_back(Row(17, 42, static_cast<std::uint16_t>(delay), delay % 2 == 1));
        const std::string line = BuildCodeLine(format, rows).Line;
        const std::vector<TDecodedRow> decoded = DecodeCodeLine(line).Rows;
        ASSERT_EQ(decoded.size(), rows.size());
        for (std::uint32_t delay = 0; delay <= longest; ++delay) {
            EXPECT_EQ(decoded[delay].Delay, delay) << "format " << format;
            EXPECT_FALSE(decoded[delay].Saturated);
        }
        // Rebuilding from the decoded rows gives the same line back, so decoding loses nothing
        // below the cap.
        EXPECT_EQ(BuildCodeLine(format, Rebuildable(decoded)).Line, line);
    }
}

TEST(DecodeCodeLine, SaturatedLeadOutReadsAsTheLongestDelayThatFits) {
    // 4000 exceeds both longest delays, so each layout writes its saturated lead-out: FFFF as one
    // Pronto word, FF FF as two internal bytes.
    const std::vector<TCodeRow> rows{Row(3, 9, 4000)};
    const std::string pronto = BuildCodeLine(cfPronto, rows).Line;
    ASSERT_TRUE(pronto.ends_with(" FFFF"));
    EXPECT_EQ(WithoutPlaces(DecodeCodeLine(pronto).Rows), std::vector{Expected(rows[0], cfPronto)});
    EXPECT_EQ(DecodeCodeLine(pronto).Rows[0].Delay, 1770u);

    const std::string internal = BuildCodeLine(cfInternal, rows).Line;
    ASSERT_TRUE(internal.ends_with(" FF FF"));
    const TDecodedRow row = DecodeCodeLine(internal).Rows.at(0);
    EXPECT_TRUE(row.Saturated);
    EXPECT_EQ(row.Delay, 878u);
}

// System 32 needs more than 5 bits and delay 6000 is past both caps, so the builder rejects the
// first and last rows.
TEST(DecodeCodeLine, EmptyRowCodesAreRejectedRowsInTheirPlace) {
    // Rows 1 and 3 out of range: the line starts with two spaces after the
    // header and ends with one.
    const std::vector<TCodeRow> rows{Row(32, 0, 25), Row(5, 12, 100, true), Row(0, 0, 6000)};
    for (const int format : {cfPronto, cfInternal}) {
        const std::string line = BuildCodeLine(format, rows).Line;
        const TDecodedLine decoded = DecodeCodeLine(line);
        EXPECT_EQ(decoded.Format, format);
        ASSERT_EQ(decoded.Rows.size(), 3u);
        EXPECT_TRUE(decoded.Rows[0].Rejected);
        // A Pronto header is 4 tokens and the internal header 16, so the first row's empty token
        // is 5 or 17 and the next row starts right after it.
        EXPECT_EQ(decoded.Rows[0].Token, format == cfPronto ? 5u : 17u);
        EXPECT_FALSE(decoded.Rows[1].Rejected);
        EXPECT_EQ(decoded.Rows[1].Token, format == cfPronto ? 6u : 18u);
        EXPECT_EQ(decoded.Rows[1].Command, 12u);
        EXPECT_TRUE(decoded.Rows[2].Rejected);
        // The last rejected row is the trailing empty token, whose number is the token count.
        EXPECT_EQ(decoded.Rows[2].Token, Tokens(line).size());
    }
    // One trailing space after the header already makes one empty, rejected row.
    EXPECT_EQ(DecodeCodeLine("0000 0070 0000 0000 ").Rows.size(), 1u);
}

TEST(DecodeCodeLine, HeaderAloneHasNoRows) {
    EXPECT_EQ(DecodeCodeLine("0000 0070 0000 0000").Format, cfPronto);
    EXPECT_TRUE(DecodeCodeLine("0000 0070 0000 0000").Rows.empty());
    EXPECT_EQ(DecodeCodeLine(InternalHeader).Format, cfInternal);
    EXPECT_TRUE(DecodeCodeLine(InternalHeader).Rows.empty());
}

TEST(DecodeCodeLine, HexadecimalDigitsInEitherCase) {
    std::string line = BuildCodeLine(cfPronto, std::vector{Row(31, 127, 878, true)}).Line;
    // Lowercases every letter, header and body alike.
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    // Guards the test: without a letter a to f the lowercasing would change nothing.
    ASSERT_NE(line.find_first_of("abcdef"), std::string::npos);
    EXPECT_EQ(WithoutPlaces(DecodeCodeLine(line).Rows), std::vector{Expected(Row(31, 127, 878, true), cfPronto)});
}

// RC5 as other tools write it: carrier 0073 (36 kHz), 32-period half-bits,
// the frame in the repeat part. System 5, command 12, toggle set, and a
// lead-out of 3500 periods = 3500 x 115 x 0.241246 us = 97.1 ms.
TEST(DecodeCodeLine, ProntoLineOfAnotherToolWithItsFrameInTheRepeatPart) {
    // Carrier 0073 with no once pairs and 000A = 10 repeat pairs, matching the 20 body words; the
    // 97.1 ms lead-out reads back as delay 97.
    const std::string line =
        "0000 0073 0000 000A 0020 0020 0020 0020 0040 0020 0020 0040 0040 0040 0040 0020 0020 0040 0020 0020 0040 0020 "
        "0020 0DAC";
    const TDecodedLine decoded = DecodeCodeLine(line);
    EXPECT_EQ(decoded.Format, cfPronto);
    EXPECT_EQ(WithoutPlaces(decoded.Rows), std::vector{Expected(Row(5, 12, 97, true), cfPronto)});
}

// On another carrier a lead-out no longer than one of our half-bits (33
// periods of 0070, 3,696 carrier units) is no pause at all. At carrier 0058
// (88 units a period) that is 42 periods; 43 are 0.91 ms, 1 ms.
TEST(DecodeCodeLine, ALeadOutOfAnotherCarrierUpToOneHalfBitIsNoDelay) {
    const std::string frame =
        "0000 0058 000A 0000 002A 002A 002A 002A 0054 002A 002A 0054 0054 0054 0054 002A 002A 0054 002A 002A 0054 002A "
        "002A ";
    // Each case appends one lead-out word after the frame's trailing space; 002B, one period over
    // a half-bit, is the shortest that counts as a delay.
    for (const auto& [leadOut, delay] : std::vector<std::pair<std::string, std::uint32_t>>{
             {"0029", 0}, {"002A", 0}, {"002B", 1}}) {
        EXPECT_EQ(WithoutPlaces(DecodeCodeLine(frame + leadOut).Rows),
                  std::vector{Expected(Row(5, 12, delay, true), cfPronto)})
            << leadOut;
    }
}

TEST(DecodeCodeLine, OnceAndRepeatPartsAreReadInOrder) {
    // System 0, command 1 (its last bit a 1, so the lead-out pair's mark is
    // bit 0) once, then system 5, command 12 repeated, at 36 kHz.
    const std::string line =
        "0000 0073 000D 000A "
        "0020 0020 0040 0020 0020 0020 0020 0020 0020 0020 0020 0020 0020 0020 0020 0020 0020 0020 0020 0020 0020 0020 "
        "0020 0040 0020 0DAC "
        "0020 0020 0020 0020 0040 0020 0020 0040 0040 0040 0040 0020 0020 0040 0020 0020 0040 0020 0020 0DAC";
    // 000D = 13 once pairs and 000A = 10 repeat pairs match the 26 and 20 words of the two frames;
    // the once part's row comes first.
    EXPECT_EQ(WithoutPlaces(DecodeCodeLine(line).Rows),
              (std::vector{Expected(Row(0, 1, 97), cfPronto), Expected(Row(5, 12, 97, true), cfPronto)}));
}

// Runs are RC5 half-bits within 30% of 889 or 1,778 us: at carrier 0070
// (27.02 us a period) one half-bit is 24 to 42 periods, two are 47 to 85.
TEST(DecodeCodeLine, RunsWithinThirtyPercentOfAHalfBit) {
    const std::string line = BuildCodeLine(cfPronto, std::vector{Row(0, 0, 25)}).Line;  // tokens 5 and 7: 0021, 0042
    // In hexadecimal, one half-bit accepts 0x18 = 24 to 0x2A = 42 periods, so 0017 and 002B fail
    // just outside.
    for (const char* mark : {"0018", "002A"}) EXPECT_NO_THROW(DecodeCodeLine(WithToken(line, 5, mark))) << mark;
    for (const char* mark : {"0017", "002B"}) EXPECT_THROW(DecodeCodeLine(WithToken(line, 5, mark)), EDecodeError);
    // Two half-bits accept 0x2F = 47 to 0x55 = 85 periods.
    for (const char* mark : {"002F", "0055"}) EXPECT_NO_THROW(DecodeCodeLine(WithToken(line, 7, mark))) << mark;
    for (const char* mark : {"002E", "0056"}) EXPECT_THROW(DecodeCodeLine(WithToken(line, 7, mark)), EDecodeError);
}

// One malformed line, its test name and the full message expected.
struct InvalidLine {
    const char* name;
    std::string line;
    std::string message;
};

// Prints only the name, since lines built from InternalLine run to thousands of characters.
void PrintTo(const InvalidLine& c, std::ostream* out) {
    *out << c.name;
}

// System 0, command 0, delay 25: pairs of 0021 0021, then 0042 0021, ...
const std::string ProntoLine = BuildCodeLine(cfPronto, std::vector{Row(0, 0, 25)}).Line;
// The same row in the internal layout, for cases that must change a byte token.
const std::string InternalLine = BuildCodeLine(cfInternal, std::vector{Row(0, 0, 25)}).Line;
// System 0, command 1: the frame ends with a 1 bit.
const std::string EndsWithOne = BuildCodeLine(cfPronto, std::vector{Row(0, 1, 25)}).Line;

std::string InternalWithBody(const std::string& body) {
    return std::string(InternalHeader) + " " + body;
}

// Each word ends in a space, so whatever follows is appended directly, and a body of only mark
// words ends in an empty last token.
std::string MarkWords(int count) {
    std::string words;
    for (int i = 0; i < count; ++i) words += "01 00 ";
    return words;
}

// The internal layout's runs within 30%: 63 mark words (64 with the space
// word's place) accepts 44 to 82, a space word of 66 accepts 47 to 85.
TEST(DecodeCodeLine, InternalRunsWithinThirtyPercentOfAHalfBit) {
    // Skips the header, its space and 63 six-character words "01 00 " to land on the first space
    // word, 0x42 = 66 units.
    const std::string afterFirstMark = InternalLine.substr(InternalHeader.size() + 1 + 63 * 6);  // "42 00 ..."
    // Then drops that six-character space word as well, leaving the rest of the frame.
    const std::string afterFirstSpace = afterFirstMark.substr(6);
    const std::vector expected{Expected(Row(0, 0, 25), cfInternal)};
    // Mark-word counts 44 and 82 are the bounds that still decode; 43 and 83 fall just outside.
    for (const int words : {44, 82})
        EXPECT_EQ(WithoutPlaces(DecodeCodeLine(InternalWithBody(MarkWords(words) + afterFirstMark)).Rows), expected);
    for (const int words : {43, 83})
        EXPECT_THROW(DecodeCodeLine(InternalWithBody(MarkWords(words) + afterFirstMark)), EDecodeError);
    // Space words 0x2F = 47 and 0x55 = 85 are the bounds; 0x2E and 0x56 fail.
    for (const char* space : {"2F 00 ", "55 00 "})
        EXPECT_EQ(WithoutPlaces(DecodeCodeLine(InternalWithBody(MarkWords(63) + space + afterFirstSpace)).Rows),
                  expected);
    for (const char* space : {"2E 00 ", "56 00 "})
        EXPECT_THROW(DecodeCodeLine(InternalWithBody(MarkWords(63) + space + afterFirstSpace)), EDecodeError);
}

class DecodeInvalidLine : public ::testing::TestWithParam<InvalidLine> {};

// The whole message is compared, so both the token number and the wording are pinned.
TEST_P(DecodeInvalidLine, NamesTheTokenAndWhatWasExpected) {
    EXPECT_THROW_MSG(DecodeCodeLine(GetParam().line), EDecodeError, GetParam().message);
}

// Token numbers behind the messages: 000C claims 12 pairs, 24 words, against 26. 16 header tokens
// plus 63 two-token mark words put the space word at token 143, and 0x5A = 90 lies between 85 and
// 93. 16 + 4 x 2 = 24 tokens, so token 25 is the end of the line. Token 30 of EndsWithOne, 4 + 26,
// is its lead-out. A token longer than 16 characters is quoted as its first 16 and "...".
INSTANTIATE_TEST_SUITE_P(
    Messages, DecodeInvalidLine,
    ::testing::Values(
        InvalidLine{
            "EmptyLine", "",
            "token 1: expected a Pronto header (\"0000\") or the internal header (\"02\"), found an empty line"},
        InvalidLine{"UnknownHeader", "0100 0070 0000 0000",
                    "token 1: expected a Pronto header (\"0000\") or the internal header (\"02\"), found \"0100\""},
        InvalidLine{"NotHexadecimal", WithToken(ProntoLine, 6, "00G1"),
                    "token 6: expected a burst word (4 hexadecimal digits), found \"00G1\""},
        InvalidLine{"ProntoTokenTooShort", WithToken(ProntoLine, 6, "021"),
                    "token 6: expected a burst word (4 hexadecimal digits), found \"021\""},
        InvalidLine{"InternalTokenTooWide", WithToken(InternalLine, 17, "0001"),
                    "token 17: expected a byte (2 hexadecimal digits), found \"0001\""},
        InvalidLine{"HugeTokenIsShortened", "0000 0070 0000 0000 00210021002100210021",
                    "token 5: expected a burst word (4 hexadecimal digits), found \"0021002100210021...\""},
        InvalidLine{"HeaderCutShort", "0000 0070",
                    "token 3: expected the pair count of the once sequence (4 hexadecimal digits), found the end of "
                    "the line"},
        InvalidLine{"NoCarrier", "0000 0000 0000 0000",
                    "token 2: expected a carrier word other than 0000, found \"0000\""},
        InvalidLine{"InternalHeaderChanged", WithToken(InternalLine, 6, "3F"),
                    "token 6: expected \"3E\" of the internal header \"02 00 00 00 80 3E 00 00 E8 03 00 00 46 03 00 "
                    "00\", found \"3F\""},
        InvalidLine{"PairCountTooSmall", WithToken(ProntoLine, 3, "000C"),
                    "token 3: expected pair counts that match the body's 26 burst words, found 12 + 0 pairs (24 "
                    "words)"},
        // 44 periods, 1,189 us: between one half-bit and two.
        InvalidLine{"MarkNotAHalfBit", WithToken(ProntoLine, 7, "002C"),
                    "token 7: expected a mark of 1 or 2 RC5 half-bits (24 to 42 or 47 to 85 periods of carrier 0070), "
                    "found \"002C\""},
        InvalidLine{"SpaceNotAHalfBit", WithToken(ProntoLine, 8, "0063"),
                    "token 8: expected a space of 1 or 2 RC5 half-bits (24 to 42 or 47 to 85 periods of carrier "
                    "0070), found \"0063\""},
        InvalidLine{"InternalMarkTooShort", InternalWithBody(MarkWords(40) + "42 00"),
                    "token 17: expected a mark of 1 or 2 RC5 half-bits (44 to 82 or 89 to 165 words \"01 00\" before "
                    "the space word), found 40"},
        InvalidLine{"InternalSpaceNotAHalfBit", InternalWithBody(MarkWords(63) + "5A 00"),
                    "token 143: expected a space word of 1 or 2 RC5 half-bits (47 to 85 or 93 to 171 units), found "
                    "\"5A 00\" (90)"},
        // The first pair's space made two half-bits long: bit 12 has no
        // change in its middle.
        InvalidLine{"ManchesterViolation", WithToken(ProntoLine, 6, "0042"),
                    "token 6: expected a mark and a space in frame bit 12 (Manchester coding), found two spaces"},
        InvalidLine{"FrameCutShortByTheEnd", "0000 0070 0001 0000 0021 0021",
                    "token 7: expected the rest of the 14-bit frame that began at token 5, found the end of the line"},
        // Between the fourth and the fifth pair, and inside the first pair.
        InvalidLine{"FrameCutShortByAnEmptyToken", WithTokenInserted(ProntoLine, 13, ""),
                    "token 13: expected the rest of the 14-bit frame that began at token 5, found an empty token"},
        InvalidLine{"PairCutShortByAnEmptyToken", WithTokenInserted(ProntoLine, 6, ""),
                    "token 6: expected the rest of the 14-bit frame that began at token 5, found an empty token"},
        InvalidLine{"LeadOutMissing", WithToken(EndsWithOne, 30, "") + " 039D",
                    "token 30: expected the lead-out of the frame that began at token 5, found an empty token"},
        InvalidLine{"InternalMarkWordsRunToTheEnd", InternalWithBody(MarkWords(3) + "01 00"),
                    "token 25: expected the rest of the 14-bit frame that began at token 17, found the end of the "
                    "line"},
        InvalidLine{"InternalMarkWordsBeforeAnEmptyToken", InternalWithBody(MarkWords(3)),
                    "token 23: expected the rest of the 14-bit frame that began at token 17, found an empty token"},
        InvalidLine{"InternalByteLeftOver", InternalWithBody("01"),
                    "token 18: expected the rest of the 14-bit frame that began at token 17, found the end of the "
                    "line"},
        // Bit 0 of command 1 is a 1: its mark made two half-bits long runs
        // past the end of the frame.
        InvalidLine{"FrameLongerThan14Bits", WithToken(EndsWithOne, 29, "0042"),
                    "token 29: expected the frame that began at token 5 to end after 14 bits, found a run that goes "
                    "on past bit 0"}),
    [](const ::testing::TestParamInfo<InvalidLine>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovelka
