/*
 * Sends encoded rows through CodeDurations and then through the raw ("+892 -892") and mode2
 * ("pulse", "space") text writers, and decodes them back to rows. Besides these round trips, the
 * file checks exact output text, tolerance for real remote timings and capture tool lines, and the
 * wording and place of each decode error.
 */
#include "codegen/timing_text.h"

#include "codegen/rc5_decoder.h"
#include "support/code_rows.h"
#include "support/expect_throw_msg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tovelka {
namespace {

using test::Frame;
using test::Row;
using test::WithoutPlaces;

std::vector<TDecodedRow> DecodeMode2(const std::string& text) {
    TMode2Reader reader;
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size(); ++number) {
        const std::size_t end = text.find('\n', start);
        reader.AddLine(std::string_view(text).substr(start, end - start), number + 1);
        // With no newline left, end is npos: substr takes the rest of the text and start jumps to
        // the end.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return reader.Finish(number);
}

struct TimingFormat {
    const char* Name;
    std::function<std::string(const TDurations&)> Write;
    std::function<std::vector<TDecodedRow>(const std::string&)> Read;
};

// Each writer must be read back by its matching reader.
const TimingFormat Formats[] = {
    {"raw", RawTimingsText, [](const std::string& text) { return DecodeRawTimings(text); }},
    {"mode2", Mode2Text, DecodeMode2},
};

struct RoundTrip {
    const char* Name;
    std::vector<TCodeRow> Rows;
    std::vector<TDecodedRow> Expected;
};

// Delays above the largest Pronto lead-out come back as that largest delay with the saturated flag
// set. A delay over 5000 is rejected by the encoder and gives no durations.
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
    for (const TimingFormat& format : Formats)
        for (const RoundTrip& trip : RoundTrips)
            EXPECT_EQ(WithoutPlaces(format.Read(format.Write(CodeDurations(trip.Rows)))), trip.Expected)
                << format.Name << ' ' << trip.Name;
}

// Every delay the encoder accepts comes back exactly, saturated ones as the
// longest that fits.
TEST(TimingText, EveryDelayComesBack) {
    // Takes every delay up to the encoder's limit, including the range where the lead-out
    // saturates.
    for (std::uint16_t delay = 0; delay <= 5000; ++delay) {
        const std::vector<TDecodedRow> rows =
            DecodeRawTimings(RawTimingsText(CodeDurations(std::vector{Row(0, 0, delay)})));
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].Delay, std::min<std::uint32_t>(delay, MaxProntoDelay)) << delay;
    }
}

TEST(TimingText, ExactText) {
    const TDurations durations = CodeDurations(std::vector{Row(0, 12, 25)});
    // The values match Pronto words converted at 37010 per second: 33 gives 892 us, 66 gives 1783
    // us, and the lead-out 925 gives 24993 us.
    EXPECT_EQ(RawTimingsText(durations),
              "+892 -892 +1783 -892 +892 -892 +892 -892 +892 -892 +892 -892 +892 -892 +892 -892 +892 -1783 +892 -892 "
              "+1783 -892 +892 -24993");
    EXPECT_TRUE(Mode2Text(durations).starts_with("pulse 892\nspace 892\npulse 1783\n"));
    EXPECT_TRUE(Mode2Text(durations).ends_with("pulse 892\nspace 24993\n"));
}

// Real remotes are not ours: half-bits of 800 to 1,100 us, a longer first
// mark, a capture tool's header, split pulses and timeouts.
TEST(TimingText, ReadsWhatRealRemotesSend) {
    // The first mark is 1100 us and the other half-bits run from 800 to 1000 us. The 90000 us
    // lead-out reads as a delay of 90.
    EXPECT_EQ(WithoutPlaces(DecodeRawTimings("+1100 -800 +1650 -900 +950 -850 +800 -1000 +900 -880 +900 -890 +860 -900 "
                                             "+870 -920 +890 -1850 +890 -870 +1700 -880 +900 -90000")),
              std::vector{Frame(0, 12, 90)});
    // The header lines and the space before any pulse are skipped. The two pulse lines, 500 + 400
    // us, form one mark that replaces the first "pulse 892\n" (10 characters) cut off by substr. A
    // timeout line ends the first frame.
    const std::string capture =
        "Using driver devinput on device /dev/input/event5\n"
        "Trying device: /dev/input/event5\n"
        "space 16777215\n"
        "pulse 500\npulse 400\n"  // one mark in two lines
        + Mode2Text(CodeDurations(std::vector{Row(0, 12, 25)})).substr(10) + "timeout 120000\n" +
        Mode2Text(CodeDurations(std::vector{Row(0, 12, 0, true)}));
    const std::vector<TDecodedRow> rows = DecodeMode2(capture);
    EXPECT_EQ(WithoutPlaces(rows), (std::vector{Frame(0, 12, 25), Frame(0, 12, 0, true)}));
    EXPECT_EQ(rows[0].Token, 4u);  // the line of the first pulse
}

// A capture that stops at a frame's last mark has no pause after it.
TEST(TimingText, CaptureEndingWithAMarkGivesNoDelay) {
    std::string text = Mode2Text(CodeDurations(std::vector{Row(0, 1, 25)}));
    // Cuts the text from the last "space" line, which holds the lead-out, so the final pulse ends
    // the text.
    text.erase(text.rfind("space"));
    EXPECT_EQ(WithoutPlaces(DecodeMode2(text)), std::vector{Frame(0, 1, 0)});
}

struct InvalidText {
    const char* Name;
    std::function<std::vector<TDecodedRow>(const std::string&)> Read;
    std::string Text;
    std::string Message;
};

class TimingTextErrors : public ::testing::TestWithParam<InvalidText> {};

TEST_P(TimingTextErrors, NameThePlaceAndWhatWasExpected) {
    EXPECT_THROW_MSG(GetParam().Read(GetParam().Text), EDecodeError, GetParam().Message);
}

const auto Raw = [](const std::string& text) { return DecodeRawTimings(text); };

// 1200 us lies between the one-half-bit and two-half-bit ranges. In mode2, lines a reader does not
// know are tolerated only before the first pulse. A header followed by only a space has no pulse,
// so the error names the line after the last.
INSTANTIATE_TEST_SUITE_P(
    Messages, TimingTextErrors,
    ::testing::Values(
        InvalidText{"RawStartsWithASpace", Raw, "-892 +892",
                    "token 1: expected a mark in microseconds (\"+\" and digits), found \"-892\""},
        InvalidText{"RawSignsDoNotAlternate", Raw, "+892 +892",
                    "token 2: expected a space in microseconds (\"-\" and digits), found \"+892\""},
        InvalidText{"RawNotANumber", Raw, "+892 -8x2",
                    "token 2: expected a space in microseconds (\"-\" and digits), found \"-8x2\""},
        InvalidText{"RawBetweenOneAndTwoHalfBits", Raw, "+1200 -892",
                    "token 1: expected a mark of 1 or 2 RC5 half-bits (623 to 1155 or 1245 to 2311 us), found 1200 us"},
        InvalidText{
            "RawSpaceTooLong", Raw, "+892 -2400",
            "token 2: expected a space of 1 or 2 RC5 half-bits (623 to 1155 or 1245 to 2311 us), found 2400 us"},
        InvalidText{"RawCutShort", Raw, "+892 -892 +1783",
                    "token 4: expected the rest of the 14-bit frame that began at token 1, found the end of the line"},
        InvalidText{"RawEmpty", Raw, "  ", "token 1: expected raw timings, found an empty line"},
        InvalidText{"Mode2UnknownLineAfterTheStart", DecodeMode2, "pulse 892\nspace 892\ncode: 0x1234",
                    "line 3: expected \"pulse N\", \"space N\" or \"timeout N\", found \"code: 0x1234\""},
        InvalidText{"Mode2NoPulse", DecodeMode2, "Using driver default\nspace 100000",
                    "line 3: expected a pulse, found the end of the capture"},
        InvalidText{
            "Mode2CutShort", DecodeMode2, "pulse 892\nspace 892\npulse 1783",
            "line 4: expected the rest of the 14-bit frame that began at line 1, found the end of the capture"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tovelka
