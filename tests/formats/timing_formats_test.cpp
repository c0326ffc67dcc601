#include "formats/mode2.h"
#include "formats/raw_timings.h"

#include "codegen/rc5_timing.h"
#include "format_io.h"
#include "support/code_rows.h"
#include "support/expect_throw_msg.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

namespace tovelka::formats {
namespace {

using test::Frame;
using test::ReadRows;
using test::Row;
using test::WithoutPlaces;
using test::WriteText;

std::vector<TDecodedRow> DecodeRaw(const std::string& text) {
    return ReadRows(RawTimingsFormat, text);
}

std::vector<TDecodedRow> DecodeMode2(const std::string& text) {
    return ReadRows(Mode2Format, text);
}

struct RoundTrip {
    const char* Name;
    std::vector<TCodeRow> Rows;
    std::vector<TDecodedRow> Expected;
};

const RoundTrip RoundTrips[] = {
    {"ToggleOff", {Row(0, 12, 25)}, {Frame(0, 12, 25)}},
    {"ToggleOn", {Row(5, 12, 100, true)}, {Frame(5, 12, 100, true)}},
    {"CommandOf64AndMore", {Row(31, 64, 25), Row(31, 127, 25)}, {Frame(31, 64, 25), Frame(31, 127, 25)}},
    {"NoDelay", {Row(1, 2, 0), Row(3, 4, 0, true)}, {Frame(1, 2, 0), Frame(3, 4, 0, true)}},
    // The lead-out is the Pronto word FFFF in microseconds: the longest
    // delay that fits comes back, marked.
    {"SaturatedLeadOut", {Row(0, 1, 2000)}, {Frame(0, 1, 1770, false, true)}},
    {"LongestUnsaturatedDelay", {Row(0, 1, 1770)}, {Frame(0, 1, 1770)}},
    // A rejected row has no frame in a timing format at all.
    {"RejectedRowLeavesNoTrace", {Row(0, 0, 6000), Row(3, 3, 25)}, {Frame(3, 3, 25)}},
    {"SeveralFrames",
     {Row(0, 0, 25), Row(17, 63, 1, true), Row(31, 127, 5000)},
     {Frame(0, 0, 25), Frame(17, 63, 1, true), Frame(31, 127, 1770, false, true)}},
};

TEST(TimingText, RowsComeBackFromEveryFormat) {
    for (const TFormat* format : {&RawTimingsFormat, &Mode2Format})
        for (const RoundTrip& trip : RoundTrips)
            EXPECT_EQ(WithoutPlaces(ReadRows(*format, WriteText(*format, trip.Rows))), trip.Expected)
                << format->Name << ' ' << trip.Name;
}

// Every delay the encoder accepts comes back exactly, saturated ones as the
// longest that fits.
TEST(TimingText, EveryDelayComesBack) {
    for (std::uint16_t delay = 0; delay <= 5000; ++delay) {
        const std::vector<TDecodedRow> rows =
            DecodeRaw(WriteText(RawTimingsFormat, std::vector{Row(0, 0, delay)}));
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].Delay, std::min<std::uint32_t>(delay, MaxProntoDelay)) << delay;
    }
}

TEST(TimingText, ExactText) {
    const std::vector rows{Row(0, 12, 25)};
    EXPECT_EQ(WriteText(RawTimingsFormat, rows),
              "+892 -892 +1783 -892 +892 -892 +892 -892 +892 -892 +892 -892 +892 -892 +892 -892 +892 -1783 +892 -892 "
              "+1783 -892 +892 -24993\n");
    EXPECT_TRUE(WriteText(Mode2Format, rows).starts_with("pulse 892\nspace 892\npulse 1783\n"));
    EXPECT_TRUE(WriteText(Mode2Format, rows).ends_with("pulse 892\nspace 24993\n"));
}

// Real remotes are not ours: half-bits of 800 to 1,100 us, a longer first
// mark, a capture tool's header, split pulses and timeouts.
TEST(TimingText, ReadsWhatRealRemotesSend) {
    EXPECT_EQ(WithoutPlaces(DecodeRaw("+1100 -800 +1650 -900 +950 -850 +800 -1000 +900 -880 +900 -890 +860 -900 "
                                             "+870 -920 +890 -1850 +890 -870 +1700 -880 +900 -90000")),
              std::vector{Frame(0, 12, 90)});
    const std::string capture =
        "Using driver devinput on device /dev/input/event5\n"
        "Trying device: /dev/input/event5\n"
        "space 16777215\n"
        "pulse 500\npulse 400\n"  // one mark in two lines
        + WriteText(Mode2Format, std::vector{Row(0, 12, 25)}).substr(10) + "timeout 120000\n" +
        WriteText(Mode2Format, std::vector{Row(0, 12, 0, true)});
    const std::vector<TDecodedRow> rows = DecodeMode2(capture);
    EXPECT_EQ(WithoutPlaces(rows), (std::vector{Frame(0, 12, 25), Frame(0, 12, 0, true)}));
    EXPECT_EQ(rows[0].Token, 4u);  // the line of the first pulse
}

// A capture that stops at a frame's last mark has no pause after it.
TEST(TimingText, CaptureEndingWithAMarkGivesNoDelay) {
    std::string text = WriteText(Mode2Format, std::vector{Row(0, 1, 25)});
    text.erase(text.rfind("space"));
    EXPECT_EQ(WithoutPlaces(DecodeMode2(text)), std::vector{Frame(0, 1, 0)});
}

struct InvalidText {
    const char* Name;
    std::function<std::vector<TDecodedRow>(const std::string&)> Read;
    std::string Text;
    std::string Message;
};

void PrintTo(const InvalidText& c, std::ostream* out) {
    *out << c.Name;
}

class TimingTextErrors : public ::testing::TestWithParam<InvalidText> {};

TEST_P(TimingTextErrors, NameThePlaceAndWhatWasExpected) {
    EXPECT_THROW_MSG(GetParam().Read(GetParam().Text), EDecodeError, GetParam().Message);
}

const auto Raw = DecodeRaw;

INSTANTIATE_TEST_SUITE_P(
    Messages, TimingTextErrors,
    ::testing::Values(
        InvalidText{"RawStartsWithASpace", Raw, "-892 +892",
                    "line 1: token 1: expected a mark in microseconds (\"+\" and digits), found \"-892\""},
        InvalidText{"RawSignsDoNotAlternate", Raw, "+892 +892",
                    "line 1: token 2: expected a space in microseconds (\"-\" and digits), found \"+892\""},
        InvalidText{"RawNotANumber", Raw, "+892 -8x2",
                    "line 1: token 2: expected a space in microseconds (\"-\" and digits), found \"-8x2\""},
        InvalidText{"RawBetweenOneAndTwoHalfBits", Raw, "+1200 -892",
                    "line 1: token 1: expected a mark of 1 or 2 RC5 half-bits (623 to 1155 or 1245 to 2311 us), found 1200 us"},
        InvalidText{
            "RawSpaceTooLong", Raw, "+892 -2400",
            "line 1: token 2: expected a space of 1 or 2 RC5 half-bits (623 to 1155 or 1245 to 2311 us), found 2400 us"},
        InvalidText{"RawCutShort", Raw, "+892 -892 +1783",
                    "line 1: token 4: expected the rest of the 14-bit frame that began at token 1, found the end of the line"},
        InvalidText{"RawEmpty", Raw, "  ", "line 1: token 1: expected raw timings, found an empty line"},
        InvalidText{"Mode2UnknownLineAfterTheStart", DecodeMode2, "pulse 892\nspace 892\ncode: 0x1234",
                    "line 3: expected \"pulse N\", \"space N\" or \"timeout N\", found \"code: 0x1234\""},
        InvalidText{"Mode2NoPulse", DecodeMode2, "Using driver default\nspace 100000",
                    "line 3: expected a pulse, found the end of the capture"},
        InvalidText{
            "Mode2CutShort", DecodeMode2, "pulse 892\nspace 892\npulse 1783",
            "line 4: expected the rest of the 14-bit frame that began at line 1, found the end of the capture"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The edges of the one run rule: 30% of 889 and 1,778 us (the 100 us floor
// is narrower for both), each at the limit and one microsecond either side;
// read strictly, as a first mark found by scanning may be shorter.
TEST(TimingText, RunLengthsAtTheEdgesOfTheTolerance) {
    struct TEdge {
        std::uint32_t Microseconds;
        int HalfBits;
    };
    const TEdge edges[] = {{622, 0}, {623, 1}, {624, 1}, {1154, 1}, {1155, 1}, {1156, 0},
                           {1244, 0}, {1245, 2}, {1246, 2}, {2310, 2}, {2311, 2}, {2312, 0}};
    for (const TEdge& edge : edges) {
        EXPECT_EQ(HalfBitsOfMicroseconds(edge.Microseconds), edge.HalfBits) << edge.Microseconds;
        // The first mark of a frame of system 0, command 0 is one half-bit.
        std::string text = "+" + std::to_string(edge.Microseconds) + WriteText(RawTimingsFormat, std::vector{Row(0, 0, 25)}).substr(4);
        const auto strict = [](const std::string& raw) { return ReadRows(RawTimingsFormat, raw, {.Strict = true}); };
        if (edge.HalfBits == 1)
            EXPECT_EQ(WithoutPlaces(strict(text)), std::vector{Frame(0, 0, 25)}) << edge.Microseconds;
        else
            EXPECT_THROW(strict(text), EDecodeError) << edge.Microseconds;
    }
}

// Pulses that add up past 32 bits stay at the longest duration instead of
// wrapping round to a short one that might read as a half-bit.
TEST(TimingText, Mode2SumsStopAtTheLongestDuration) {
    const std::string frame = WriteText(Mode2Format, std::vector{Row(0, 12, 25)});
    EXPECT_THROW_MSG(DecodeMode2("pulse 4294967295\npulse 890\n" + frame), EDecodeError,
                     "line 1: expected a mark of 1 or 2 RC5 half-bits (623 to 1155 or 1245 to 2311 us), found "
                     "4294967295 us");
    EXPECT_THROW_MSG(DecodeMode2("pulse 4294966406\npulse 889\n" + frame), EDecodeError,
                     "line 1: expected a mark of 1 or 2 RC5 half-bits (623 to 1155 or 1245 to 2311 us), found "
                     "4294967295 us");
}

// A blank line inside a capture is passed over, as before the first pulse.
TEST(TimingText, Mode2BlankLinesAreSkippedEverywhere) {
    std::string text = WriteText(Mode2Format, std::vector{Row(0, 12, 25), Row(1, 1, 0)});
    text.insert(text.find("pulse 1783"), "\n  \t\n");
    EXPECT_EQ(WithoutPlaces(DecodeMode2("\n" + text + "\n")), (std::vector{Frame(0, 12, 25), Frame(1, 1, 0)}));
}

// A capture is read as it comes: each frame is given once the space after
// it ends, before the capture does, so a capture of any length passes.
TEST(TimingText, Mode2GivesEachFrameBeforeTheCaptureEnds) {
    const std::string text = WriteText(Mode2Format, std::vector{Row(0, 12, 25), Row(5, 12, 0, true)});
    const std::unique_ptr<TCodeReader> reader = Mode2Format.MakeReader({});
    std::vector<std::size_t> givenAt;
    std::vector<TReadCode> codes;
    std::size_t number = 0;
    const TReadSink sink = [&](TReadCode&& code) {
        givenAt.push_back(number);
        codes.push_back(std::move(code));
    };
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        reader->Line(std::string_view(text).substr(start, end - start), ++number, sink);
        start = end + 1;
    }
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(givenAt[0], 25u);  // the first pulse after the first frame's lead-out
    reader->End(number, sink);
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[1].RowsBefore, 1u);
    EXPECT_EQ(WithoutPlaces(codes[1].Rows), std::vector{Frame(5, 12, 0, true)});
}

}  // namespace
}  // namespace tovelka::formats
