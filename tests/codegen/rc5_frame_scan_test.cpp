#include "codegen/rc5_frame_scan.h"

#include "codegen/rc5_timing.h"
#include "support/code_rows.h"
#include "support/expect_throw_msg.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tovelka {

// A failing warning prints as text.
static void PrintTo(const TScanWarning& warning, std::ostream* out) {
    *out << static_cast<int>(warning.Reason) << " @" << warning.Place << ' ' << warning.Microseconds << " us \""
         << warning.Message << '"';
}

namespace {

using test::Row;

// ---- Captures, made of our own frames and of made-up runs

TDurations Own(std::initializer_list<TCodeRow> rows) {
    return CodeDurations(std::vector<TCodeRow>(rows));
}

TDurations Join(std::initializer_list<TDurations> parts) {
    TDurations joined;
    for (const TDurations& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// The durations with the one at place (from 1) replaced by several.
TDurations Replaced(TDurations durations, std::size_t place, std::initializer_list<std::uint32_t> with) {
    const auto at = durations.begin() + static_cast<std::ptrdiff_t>(place - 1);
    durations.insert(durations.erase(at), with);
    return durations;
}

TDurations FirstOf(const TDurations& durations, std::size_t count) {
    return TDurations(durations.begin(), durations.begin() + static_cast<std::ptrdiff_t>(count));
}

// Marks and spaces given as half-bits of any length; neighbours of one
// kind join into one run, and a capture begins at its first mark.
class THalves {
public:
    THalves& Add(bool mark, std::uint32_t microseconds) {
        if (runs_.empty() && !mark) return *this;
        if (!runs_.empty() && (runs_.size() % 2 == 1) == mark)
            runs_.back() += microseconds;
        else
            runs_.push_back(microseconds);
        return *this;
    }
    // Manchester bits, first to last: a 1 as first and second half.
    THalves& Bits(const char* bits, std::uint32_t half, bool oneFirst, bool oneSecond) {
        for (const char* bit = bits; *bit != '\0'; ++bit) {
            Add(*bit == '1' ? oneFirst : !oneFirst, half);
            Add(*bit == '1' ? oneSecond : !oneSecond, half);
        }
        return *this;
    }
    THalves& RC5Bits(const char* bits) { return Bits(bits, 889, false, true); }
    TDurations Durations() const { return runs_; }

private:
    TDurations runs_;
};

// NEC: a 9 ms leader, 32 bits as 562 us marks and spaces of 562 or 1687 us.
TDurations NecFrame() {
    TDurations durations{9000, 4500};
    const char* bits = "00000000111111110011000011001111";
    for (const char* bit = bits; *bit != '\0'; ++bit)
        durations.insert(durations.end(), {562, *bit == '1' ? 1687u : 562u});
    durations.push_back(562);
    return durations;
}

// RC6 mode 0: a leader, then bits of 444 us halves (a 1 is mark-space), the
// trailer bit twice as long.
TDurations RC6Frame() {
    THalves halves;
    halves.Add(true, 2666).Add(false, 889);
    halves.Bits("1000", 444, true, false);
    halves.Bits("0", 889, true, false);
    halves.Bits("0000000000001100", 444, true, false);
    return halves.Durations();
}

// Philips' extended RC5: start bits, toggle and five address bits, a pause
// of two bit times, then six command and six data bits.
TDurations ExtendedRC5Frame() {
    THalves halves;
    halves.RC5Bits("11000101").Add(false, 4 * 889).RC5Bits("001100000001");
    return halves.Durations();
}

const TDurations ManchesterStream = THalves().RC5Bits("11010011101000101101").Durations();

// One frame of the Pronto repeat pattern: 0,12 with a lead-out of 100 ms.
const TDurations Frame = Own({Row(0, 12, 100)});

// Frame 0,12 with a lead-out of this many microseconds.
TDurations FrameWithLeadOut(std::uint32_t microseconds) {
    TDurations durations = Frame;
    durations.back() = microseconds;
    return durations;
}

// Rows as text, "0,12,100,0@1 ...", so that a failing row reads as one: a
// printer of TDecodedRow here would clash with the other tests' byte dumps.
std::string RowsText(const std::vector<TDecodedRow>& rows) {
    std::string text;
    for (const TDecodedRow& row : rows)
        text += std::to_string(row.System) + ',' + std::to_string(row.Command) + ',' + std::to_string(row.Delay) + ',' +
                (row.Toggle ? '1' : '0') + (row.Saturated ? "s" : "") + '@' + std::to_string(row.Token) + ' ';
    return text;
}

TDecodedRow At(std::size_t place, TDecodedRow row) {
    row.Token = place;
    return row;
}

TScanWarning Warning(TScanReason reason, std::size_t place, std::uint64_t microseconds, std::string message) {
    return TScanWarning{reason, place, microseconds, std::move(message)};
}

TScanWarning Glitch(std::size_t place, std::uint32_t microseconds, bool mark) {
    return Warning(TScanReason::GlitchMerged, place, microseconds,
                   "value " + std::to_string(place) + ": merged a glitch, a " + (mark ? "mark" : "space") + " of " +
                       std::to_string(microseconds) + " us, with the " + (mark ? "space" : "mark") +
                       "s on either side");
}

std::string RunError(const char* kind, std::size_t place, std::uint32_t microseconds) {
    return "value " + std::to_string(place) + ": expected a " + kind +
           " of 1 or 2 RC5 half-bits (623 to 1155 or 1245 to 2311 us), found " + std::to_string(microseconds) + " us";
}

struct TScanCase {
    const char* Name;
    TDurations Capture;
    std::vector<TDecodedRow> Rows;
    std::vector<TScanWarning> Warnings;
    std::string Error;  // the EDecodeError instead, when not empty
};

void PrintTo(const TScanCase& scan, std::ostream* out) {
    *out << scan.Name << ':';
    for (const std::uint32_t microseconds : scan.Capture) *out << ' ' << microseconds;
}

const TDecodedRow Frame0_12 = test::Frame(0, 12, 100);

// Frame is 24 durations: 0,12 has 14 bits in 24 runs.
const TScanCase ScanCases[] = {
    {"CleanFrame", Frame, {At(1, Frame0_12)}, {}, ""},
    {"FrameAndCutOffRepeat",
     Join({Frame, FirstOf(Frame, 10)}),
     {At(1, Frame0_12)},
     {Warning(TScanReason::CutOffFrame, 25, 9 * 892 + 1783,
              "value 25: skipped 10 durations (9811 us): a cut-off frame (6 of 14 bits before the end of the "
              "durations)")},
     ""},

    // A glitch is merged below 200 us only.
    {"SpaceGlitchInAMark", Replaced(Frame, 3, {400, 55, 1328}), {At(1, Frame0_12)}, {Glitch(4, 55, false)}, ""},
    {"MarkGlitchInASpace", Replaced(Frame, 4, {600, 28, 264}), {At(1, Frame0_12)}, {Glitch(5, 28, true)}, ""},
    {"GlitchJustUnderTheLimit", Replaced(Frame, 3, {400, 199, 1184}), {At(1, Frame0_12)}, {Glitch(4, 199, false)}, ""},
    {"GlitchAtTheLimit", Replaced(Frame, 3, {400, 200, 1183}), {}, {}, RunError("mark", 3, 400)},
    {"GlitchOverTheLimit", Replaced(Frame, 3, {400, 201, 1182}), {}, {}, RunError("mark", 3, 400)},
    {"GlitchInTheLeadOut",
     Replaced(Frame, 24, {50000, 150, 40000}),
     {At(1, test::Frame(0, 12, 90))},
     {Glitch(25, 150, true)},
     ""},
    // Durations that read wholly as frames read strictly, a lead-out short
    // as a glitch or a silence included.
    {"FramesJoinedByAGlitch",
     Join({FrameWithLeadOut(150), Frame}),
     {At(1, test::Frame(0, 12, 0)), At(25, Frame0_12)},
     {},
     ""},
    {"FramesJoinedByAHalfBit",
     Join({FrameWithLeadOut(892), Frame}),
     {At(1, test::Frame(0, 12, 0)), At(25, Frame0_12)},
     {},
     ""},
    // A glitch in a stretch that is skipped comes after the stretch's own
    // warning; the sums of runs go past 32 bits.
    {"GlitchInASkippedStretch",
     Join({Frame, {892, 892, 1783, 100, 892, 5000}, Frame}),
     {At(1, Frame0_12), At(31, Frame0_12)},
     {Warning(TScanReason::NotRC5Timing, 25, 9559,
              "value 25: skipped 6 durations (9559 us): not RC5 timing (a mark of 2775 us at value 27)"),
      Glitch(28, 100, false)},
     ""},
    {"GlitchBeforeTheLongestSpace",
     Join({{5537, 658, 54, 4294967295}, Frame}),
     {At(5, Frame0_12)},
     {Warning(TScanReason::NotRC5Timing, 1, 4294973544,
              "value 1: skipped 4 durations (4294973544 us): not RC5 timing (a mark of 5537 us at value 1)"),
      Glitch(3, 54, true)},
     ""},

    {"LeadingNoise",
     Join({{5537, 10000}, Frame}),
     {At(3, Frame0_12)},
     {Warning(TScanReason::NotRC5Timing, 1, 15537,
              "value 1: skipped 2 durations (15537 us): not RC5 timing (a mark of 5537 us at value 1)")},
     ""},
    // A frame needs a silence of 2700 us before it...
    {"SilenceBeforeJustTooShort", Join({{5537, 2699}, Frame}), {}, {}, RunError("mark", 1, 5537)},
    {"SilenceBeforeAtTheLimit",
     Join({{5537, 2700}, Frame}),
     {At(3, Frame0_12)},
     {Warning(TScanReason::NotRC5Timing, 1, 8237,
              "value 1: skipped 2 durations (8237 us): not RC5 timing (a mark of 5537 us at value 1)")},
     ""},
    {"SilenceBeforeLonger",
     Join({{5537, 2701}, Frame}),
     {At(3, Frame0_12)},
     {Warning(TScanReason::NotRC5Timing, 1, 8238,
              "value 1: skipped 2 durations (8238 us): not RC5 timing (a mark of 5537 us at value 1)")},
     ""},
    // ... and one after it, unless the durations end.
    {"SilenceAfterJustTooShort", Join({FrameWithLeadOut(2699), {5537}}), {}, {}, RunError("mark", 25, 5537)},
    {"SilenceAfterAtTheLimit",
     Join({FrameWithLeadOut(2700), {5537}}),
     {At(1, test::Frame(0, 12, 3))},
     {Warning(TScanReason::NotRC5Timing, 25, 5537,
              "value 25: skipped 1 duration (5537 us): not RC5 timing (a mark of 5537 us at value 25)")},
     ""},
    {"SilenceAfterLonger",
     Join({FrameWithLeadOut(2701), {5537}}),
     {At(1, test::Frame(0, 12, 3))},
     {Warning(TScanReason::NotRC5Timing, 25, 5537,
              "value 25: skipped 1 duration (5537 us): not RC5 timing (a mark of 5537 us at value 25)")},
     ""},
    {"ShortLeadOutEndsTheDurations",
     Join({{5537, 3000}, FrameWithLeadOut(892)}),
     {At(3, test::Frame(0, 12, 0))},
     {Warning(TScanReason::NotRC5Timing, 1, 8537,
              "value 1: skipped 2 durations (8537 us): not RC5 timing (a mark of 5537 us at value 1)")},
     ""},
    {"FrameEndsTheDurations",
     Join({{5537, 3000}, FirstOf(Frame, 23)}),
     {At(3, test::Frame(0, 12, 0))},
     {Warning(TScanReason::NotRC5Timing, 1, 8537,
              "value 1: skipped 2 durations (8537 us): not RC5 timing (a mark of 5537 us at value 1)")},
     ""},

    // The first mark after a silence may be as short as 445 us.
    {"ShortFirstMark", Replaced(Frame, 1, {608}), {At(1, Frame0_12)}, {}, ""},
    {"FirstMarkJustTooShort", Replaced(Frame, 1, {444}), {}, {}, RunError("mark", 1, 444)},
    {"FirstMarkAtTheLimit", Replaced(Frame, 1, {445}), {At(1, Frame0_12)}, {}, ""},
    {"FirstMarkOverTheLimit", Replaced(Frame, 1, {446}), {At(1, Frame0_12)}, {}, ""},
    {"ShortMarkInsideAFrame", Replaced(Frame, 3, {608}), {}, {}, RunError("mark", 3, 608)},

    {"TwoFramesWithJunkBetween",
     Join({Frame, {300, 700, 3000, 889, 9000, 4500}, Own({Row(31, 127, 25, true)})}),
     {At(1, Frame0_12), At(31, test::Frame(31, 127, 25, true))},
     {Warning(TScanReason::NotRC5Timing, 25, 18389,
              "value 25: skipped 6 durations (18389 us): not RC5 timing (a mark of 300 us at value 25)")},
     ""},
    {"BrokenFrameThenAFrame",
     Join({Replaced(Frame, 2, {1783}), Frame}),
     {At(25, Frame0_12)},
     {Warning(TScanReason::NotRC5Timing, 1, 124079,
              "value 1: skipped 24 durations (124079 us): not RC5 timing (two spaces in frame bit 12 at value 2)")},
     ""},
    {"PauseEndsAnAttempt",
     Join({FirstOf(Frame, 9), {5000}, Frame}),
     {At(11, Frame0_12)},
     {Warning(TScanReason::TooShortForAFrame, 1, 8 * 892 + 1783 + 5000,
              "value 1: skipped 10 durations (13919 us): too short for a frame (5 of 14 bits before a pause, a space "
              "of 5000 us at value 10)")},
     ""},

    // Other protocols give no frame.
    {"NecFrame", NecFrame(), {}, {}, RunError("mark", 1, 9000)},
    {"RC6Frame", RC6Frame(), {}, {}, RunError("mark", 1, 2666)},
    {"ExtendedRC5Frame", ExtendedRC5Frame(), {}, {}, RunError("space", 12, 3556)},
    // A stream of 20 bits is no frame, though it has 14 within the tolerance.
    {"LongerManchesterStream",
     ManchesterStream,
     {},
     {},
     "value 28: expected the rest of the 14-bit frame that began at value 21, found the end of the durations"},
    {"LongerManchesterStreamThenAFrame",
     Join({ManchesterStream, {20000}, Frame}),
     {At(29, Frame0_12)},
     {Warning(TScanReason::LongerThanAFrame, 1, 54671,
              "value 1: skipped 28 durations (54671 us): longer than a frame (no pause after 14 bits: a space of 1778 "
              "us at value 20)")},
     ""},
};

class ScanTest : public testing::TestWithParam<TScanCase> {};

TEST_P(ScanTest, FindsTheFramesAndNamesWhatItSkips) {
    const TScanCase& scan = GetParam();
    std::vector<TPlacedDuration> placed;
    for (const std::uint32_t microseconds : scan.Capture) placed.push_back({microseconds, placed.size() + 1});
    if (!scan.Error.empty()) {
        EXPECT_THROW_MSG(ScanDurations(placed, "value"), EDecodeError, scan.Error);
        return;
    }
    const TScanResult result = ScanDurations(placed, "value");
    EXPECT_EQ(RowsText(result.Rows), RowsText(scan.Rows));
    EXPECT_EQ(result.Warnings, scan.Warnings);
}

INSTANTIATE_TEST_SUITE_P(Captures, ScanTest, testing::ValuesIn(ScanCases),
                         [](const testing::TestParamInfo<TScanCase>& info) { return info.param.Name; });

// Our own codes read as DecodeDurations reads them, whatever their delays.
TEST(ScanDurations, ReadsOwnCodesAsTheStrictReading) {
    const std::vector<std::vector<TCodeRow>> codes = {
        {Row(0, 0, 0), Row(31, 127, 0, true), Row(17, 64, 0)},
        {Row(1, 1, 1), Row(2, 2, 2), Row(3, 3, 3), Row(4, 4, 5000)},
    };
    for (const std::vector<TCodeRow>& code : codes) {
        std::vector<TPlacedDuration> placed;
        for (const std::uint32_t microseconds : CodeDurations(code))
            placed.push_back({microseconds, placed.size() + 1});
        const TScanResult result = ScanDurations(placed, "line", "the end of the capture");
        EXPECT_EQ(RowsText(result.Rows), RowsText(DecodeDurations(placed, "line", "the end of the capture")));
        EXPECT_TRUE(result.Warnings.empty());
    }
}

TEST(ScanDurations, NothingIsNoFrame) {
    EXPECT_THROW_MSG(ScanDurations({}, "token", "the end of the line"), EDecodeError,
                     "token 1: expected a mark, found the end of the line");
}

TScanResult ScanAsReadersDo(const std::vector<TPlacedDuration>& capture, bool strict = false) {
    TCaptureScanner scanner("value", strict);
    for (const TPlacedDuration& duration : capture) scanner.Add(duration);
    scanner.Finish(capture.empty() ? 1 : capture.back().Place + 1, "the end of the durations");
    return scanner.Take();
}

std::vector<TPlacedDuration> PlacedOf(const TDurations& durations) {
    std::vector<TPlacedDuration> placed;
    for (const std::uint32_t microseconds : durations) placed.push_back({microseconds, placed.size() + 1});
    return placed;
}

// A capture read a duration at a time, in pieces between silences, gives
// the frames the whole capture gives at once. Junk that spans a silence is
// a stretch on either side of it, each with its warning.
TEST(CaptureScanner, ReadsAsTheWholeCaptureIsScanned) {
    std::vector<TCodeRow> rows = {Row(0, 12, 25), Row(5, 70, 100, true), Row(1, 2, 0), Row(3, 4, 3)};
    TDurations durations = {5537, 6000};  // noise, then a silence
    for (const TCodeRow& row : rows) {
        const TDurations frame = CodeDurations(std::vector{row});
        durations.insert(durations.end(), frame.begin(), frame.end());
        durations.insert(durations.end(), {900, 3000});  // a cut-off repeat
    }
    const std::vector<TPlacedDuration> capture = PlacedOf(durations);
    const TScanResult whole = ScanDurations(capture, "value");
    const TScanResult pieces = ScanAsReadersDo(capture);
    EXPECT_EQ(RowsText(pieces.Rows), RowsText(whole.Rows));
    EXPECT_GE(pieces.Warnings.size(), whole.Warnings.size());
    EXPECT_EQ(pieces.Warnings.front(), whole.Warnings.front());
    EXPECT_EQ(ScanAsReadersDo({}).Rows.size(), 0u);  // no durations: no frame, no error
}

// Frames back to back (no delay) have no silence to cut at: a piece as long
// as MaxPieceDurations has its whole frames read strictly, and the rest
// begins the next piece. Frames of 0,0 have 26 durations: 10,082 of them
// stop short of the limit (262,132), 10,083 and 10,084 pass it at
// different places in a frame.
TEST(CaptureScanner, FramesBackToBackPastTheLongestPiece) {
    ASSERT_EQ(TCaptureScanner::MaxPieceDurations, 262144u);
    for (const std::size_t frames : {10082u, 10083u, 10084u, 10100u}) {
        const std::vector<TPlacedDuration> capture = PlacedOf(CodeDurations(std::vector<TCodeRow>(frames, Row(0, 0, 0))));
        const TScanResult found = ScanAsReadersDo(capture);
        EXPECT_EQ(found.Rows.size(), frames);
        EXPECT_EQ(RowsText(found.Rows), RowsText(DecodeDurations(capture, "value"))) << frames;
        EXPECT_TRUE(found.Warnings.empty());
    }
    // Junk as long, with no silence, is no frame at all.
    std::vector<TPlacedDuration> junk = PlacedOf(TDurations(TCaptureScanner::MaxPieceDurations + 2, 300));
    EXPECT_THROW(ScanAsReadersDo(junk), EDecodeError);
    // Read strictly, the capture must be frames from end to end.
    EXPECT_THROW(ScanAsReadersDo(PlacedOf({5537, 6000, 892, 892}), true), EDecodeError);
}

}  // namespace
}  // namespace tovelka
