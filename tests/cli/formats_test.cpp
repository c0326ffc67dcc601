// tovelka-gen's output formats, each both ways through the command line:
// rows -> text -> --decode -> rows.
#include "formats/format_table.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovelka::test {
namespace {

struct RoundTrip {
    const char* Name;
    std::vector<std::string> Rows;
    // What --decode prints for the layouts and the plain timing formats, one
    // row per line; the named formats print the same rows as "CODE_1: ...".
    std::string Rows_;
    bool Warns;  // a rejected row or a saturated lead-out: exit 4 both ways
};

const RoundTrip RoundTrips[] = {
    {"ToggleOff", {"0,12"}, "0,12,25,0\n", false},
    {"ToggleOn", {"5,12,100,1"}, "5,12,100,1\n", false},
    {"CommandOf64AndMore", {"31,64,25", "31,127,25,1"}, "31,64,25,0\n31,127,25,1\n", false},
    {"NoDelay", {"1,2,0"}, "1,2,0,0\n", false},
    {"SaturatedLeadOut", {"0,1,2000"}, "0,1,1770,0\n", true},
    {"RejectedRow", {"0,0,6000", "3,3"}, "3,3,25,0\n", true},
    {"SeveralFrames", {"0,0", "17,63,1,1", "31,127,100"}, "0,0,25,0\n17,63,1,1\n31,127,100,0\n", false},
};

// The rows as --decode prints them for a file of named codes.
std::string AsNamedCode(const std::string& rows) {
    std::string line = "CODE_1:";
    for (std::size_t start = 0; start < rows.size();) {
        const std::size_t end = rows.find('\n', start);
        line += ' ' + rows.substr(start, end - start);
        start = end + 1;
    }
    return line + '\n';
}

std::string Expected(const std::string& format, const RoundTrip& trip) {
    std::string rows = trip.Rows_;
    // The internal layout's lead-out saturates at 878 ms.
    if (format == "internal" && std::string(trip.Name) == "SaturatedLeadOut") rows = "0,1,878,0\n";
    if (format == "lirc" || format == "esphome" || format == "arduino") return AsNamedCode(rows);
    if (format == "flipper") {
        // One frame is a parsed signal, which carries no toggle and no delay.
        if (rows.find('\n') + 1 == rows.size()) rows = rows.substr(0, rows.find(',', rows.find(',') + 1)) + ",0,0\n";
        return AsNamedCode(rows);
    }
    return rows;
}

TEST(TovelkaGenFormats, EveryFormatReadsBackToItsRows) {
    for (const formats::TFormat* row : formats::Formats()) {
        const std::string format(row->Name);
        for (const RoundTrip& trip : RoundTrips) {
            SCOPED_TRACE(format + ' ' + trip.Name);
            std::vector<std::string> args{"--format", format};
            args.insert(args.end(), trip.Rows.begin(), trip.Rows.end());
            const ToolRun made = RunTovelkaGenInProcess(args);
            // A rejected row leaves no trace but in the layouts' empty row
            // code, and a parsed Flipper signal has no lead-out to saturate.
            const std::string name = format;
            const bool layout = name == "pronto" || name == "internal";
            const bool oneFlipperFrame = name == "flipper" && Expected("raw", trip).find('\n') + 1 == trip.Rows_.size();
            const bool warnsOnDecode =
                trip.Warns && (layout || (std::string(trip.Name) != "RejectedRow" && !oneFlipperFrame));
            EXPECT_EQ(made.ExitStatus, trip.Warns ? 4 : 0) << made.Err;
            const ToolRun read = RunTovelkaGenInProcess({"--decode", "--from", "-"}, made.Out);
            EXPECT_EQ(read.ExitStatus, warnsOnDecode ? 4 : 0) << read.Err;
            EXPECT_EQ(read.Out, Expected(format, trip));
        }
    }
}

// Every reader's output goes back into --batch of its own format and reads
// as the same names and rows again, for every row of the table.
TEST(TovelkaGenFormats, EveryReadersOutputReadsBackWithBatch) {
    const std::string batch = "POWER: 0,12 5,70,100,1\n\"16:9\": 1,2,0 3,4\nvol+: 31,127,878,1 0,0\n";
    for (const formats::TFormat* format : formats::Formats()) {
        SCOPED_TRACE(format->Name);
        const std::string name(format->Name);
        const ToolRun made = RunTovelkaGenInProcess({"--format", name, "--batch", "-"}, batch);
        ASSERT_EQ(made.ExitStatus, 0) << made.Err;
        const ToolRun decoded = RunTovelkaGenInProcess({"--decode", "--from", "-"}, made.Out);
        ASSERT_EQ(decoded.ExitStatus, 0) << decoded.Err;
        const ToolRun again = RunTovelkaGenInProcess({"--format", name, "--batch", "-"}, decoded.Out);
        ASSERT_EQ(again.ExitStatus, 0) << again.Err;
        EXPECT_EQ(RunTovelkaGenInProcess({"--decode", "--from", "-"}, again.Out).Out, decoded.Out);
        if (decoded.Out.find(':') != std::string::npos) {
            EXPECT_TRUE(decoded.Out.starts_with("POWER: ") && decoded.Out.find("\n\"16:9\": ") != std::string::npos &&
                        decoded.Out.find("\nvol+: ") != std::string::npos)
                << decoded.Out;
        }
    }
}

TEST(TovelkaGenFormats, WarningsNameTheRowAndTheValue) {
    const ToolRun run = RunTovelkaGenInProcess({"--format", "raw", "0,0,6000", "0,1,2000"});
    EXPECT_EQ(run.ExitStatus, 4);
    EXPECT_EQ(run.Err,
              "tovelka-gen: warning: row 1: delay 6000 is out of range (0 to 5000); the row gives no code\n"
              "tovelka-gen: warning: row 2: delay 2000 ms is longer than a lead-out holds; it is saturated at FFFF, "
              "1770 ms\n");
}

TEST(TovelkaGenFormats, RepeatPutsTheFramesInTheRepeatSequence) {
    const ToolRun once = RunTovelkaGenInProcess({"0,12", "5,70,100,1"});
    const ToolRun repeat = RunTovelkaGenInProcess({"--repeat", "0,12", "5,70,100,1"});
    ASSERT_EQ(repeat.ExitStatus, 0) << repeat.Err;
    EXPECT_EQ(repeat.Out.substr(0, 20), "0000 0070 0000 " + once.Out.substr(10, 4) + " ");
    EXPECT_EQ(repeat.Out.substr(20), once.Out.substr(20));
    EXPECT_EQ(RunTovelkaGenInProcess({"--decode", "--from", "-"}, repeat.Out).Out, "0,12,25,0\n5,70,100,1\n");
}

// Row 0,0 has 13 burst pairs: 5,042 of them are 65,546 pairs, more than a
// Pronto code can count.
TEST(TovelkaGenFormats, ProntoCodeOfMoreThanFFFFPairsIsRefused) {
    std::vector<std::string> rows(5041, "0,0");
    EXPECT_EQ(RunTovelkaGenInProcess(rows).Out.substr(0, 20), "0000 0070 FFFD 0000 ");
    rows.push_back("0,0");
    const ToolRun run = RunTovelkaGenInProcess(rows);
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err,
              "tovelka-gen: the code has 65546 burst pairs; a Pronto code counts at most 65535 (FFFF), so no tool "
              "would read it\n");
    rows.insert(rows.begin(), {"--format", "internal"});
    EXPECT_EQ(RunTovelkaGenInProcess(rows).ExitStatus, 0);
}

// Row 0,0 is 28 bytes of a Broadlink packet (25 durations of one byte, a
// lead-out of three): 2,341 of them are more than its length can give.
TEST(TovelkaGenFormats, BroadlinkPacketOfMoreThan65535BytesIsRefused) {
    std::vector<std::string> rows{"--format", "broadlink"};
    rows.insert(rows.end(), 2340, "0,0");
    EXPECT_EQ(RunTovelkaGenInProcess(rows).Out.substr(0, 6), "JgDw/x");  // 26 00 F0 FF: 65520 bytes
    rows.push_back("0,0");
    const ToolRun run = RunTovelkaGenInProcess(rows);
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err,
              "tovelka-gen: the code has 65548 bytes of durations; a Broadlink packet holds at most 65535 (its "
              "length is two bytes)\n");
}

// --decode tells the inputs apart by their shape.
TEST(TovelkaGenFormats, DecodeRecognisesEachShape) {
    const std::string raw = RunTovelkaGenInProcess({"--format", "raw", "1,2"}).Out;
    const std::string pronto = RunTovelkaGenInProcess({"3,4"}).Out;
    const std::string mode2 = RunTovelkaGenInProcess({"--format", "mode2", "5,6", "7,8,0"}).Out;
    // Code lines of any kind mix, each line on its own.
    EXPECT_EQ(RunTovelkaGenInProcess({"--decode", "--from", "-"}, raw + pronto).Out, "1,2,25,0\n3,4,25,0\n");
    // A raw line as arguments, its spaces "-..." included.
    EXPECT_EQ(RunTovelkaGenInProcess({"--decode", "+892", "-892", "+1783"}).ExitStatus, 3);
    // mode2 as its capture tool prints it: its own lines first.
    const ToolRun capture = RunTovelkaGenInProcess(
        {"--decode", "--from", "-"}, "Using driver devinput on device /dev/input/event3\nTrying device\n" + mode2);
    EXPECT_EQ(capture.ExitStatus, 0) << capture.Err;
    EXPECT_EQ(capture.Out, "5,6,25,0\n7,8,0,0\n");
    // Lines of no known shape before code lines are code lines that fail.
    const ToolRun unknown = RunTovelkaGenInProcess({"--decode", "--from", "-"}, "hello\n" + pronto);
    EXPECT_EQ(unknown.ExitStatus, 3);
    EXPECT_EQ(unknown.Out, "3,4,25,0\n");
    EXPECT_EQ(unknown.Err,
              "tovelka-gen: line 1: token 1: expected a Pronto header (\"0000\") or the internal header (\"02\"), "
              "found \"hello\"\n");
}

// The codes of the home-automation hubs as people paste them: Home
// Assistant's "b64:" packet, a packet in hexadecimal, a compressed sendir
// line; a packet cut short says where, and the other lines still print.
TEST(TovelkaGenFormats, DecodeReadsHubCodesAsTheyArePasted) {
    const std::string input =
        "b64:JgAaABsbNhsbGxsbGxsbGxsbGxsbNhsbNhsbAAL5\n"
        "26 00 1A 00 1B 1B 36 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 36 1B 1B 36 1B 1B 00 02 F9 00 00\n"
        "26 00 1A 00 1B 1B 36\n"
        "sendir,1:1,1,37010,1,1,33,33,66,33AAAAAA,33,66AB,33,925\n";
    const ToolRun run = RunTovelkaGenInProcess({"--decode", "--from", "-"}, input);
    EXPECT_EQ(run.ExitStatus, 3);
    EXPECT_EQ(run.Out, "0,12,25,0\n0,12,25,0\n0,12,25,0\n");
    EXPECT_EQ(run.Err,
              "tovelka-gen: line 3: byte 8: expected a duration, found the end of the packet (the length gives 26 "
              "bytes of durations)\n");
}

TEST(TovelkaGenFormats, NamedCodeThatFailsIsAnErrorAndTheOthersPrint) {
    std::string text = RunTovelkaGenInProcess({"--format", "flipper", "--batch", "-"}, "A: 0,1 0,2\nB: 0,3 0,4\n").Out;
    text.replace(text.find("data: 892"), 9, "data: 1200");
    // Read strictly, the signal is broken as a whole.
    const ToolRun run = RunTovelkaGenInProcess({"--decode", "--strict", "--from", "-"}, text);
    EXPECT_EQ(run.ExitStatus, 3);
    EXPECT_EQ(run.Out, "B: 0,3,25,0 0,4,25,0\n");
    EXPECT_EQ(run.Err,
              "tovelka-gen: line 4: signal 'A': value 1: expected a mark of 1 or 2 RC5 half-bits (623 to 1155 or "
              "1245 to 2311 us), found 1200 us\n");
    // As a capture, its second frame is found and the first is skipped.
    const ToolRun scanned = RunTovelkaGenInProcess({"--decode", "--from", "-"}, text);
    EXPECT_EQ(scanned.ExitStatus, 4);
    EXPECT_EQ(scanned.Out, "A: 0,2,25,0\nB: 0,3,25,0 0,4,25,0\n");
    EXPECT_EQ(scanned.Err,
              "tovelka-gen: line 4: signal 'A': warning: value 1: skipped 26 durations (49383 us): not RC5 timing (a "
              "mark of 1200 us at value 1)\n");
}

// --strict reads captures as before the scan; it belongs to --decode.
TEST(TovelkaGenFormats, StrictIsAnOptionOfDecode) {
    const ToolRun run = RunTovelkaGenInProcess({"--strict", "0,1"});
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Err, "tovelka-gen: --strict is an option of --decode\nTry 'tovelka-gen --help' for more information.\n");
    // A frame and a cut-off repeat: found, or refused whole.
    std::string raw = RunTovelkaGenInProcess({"--format", "raw", "0,12"}).Out;
    raw.pop_back();
    const std::string capture = raw + " " + raw.substr(0, 30) + "\n";
    const ToolRun scanned = RunTovelkaGenInProcess({"--decode", "--from", "-"}, capture);
    EXPECT_EQ(scanned.ExitStatus, 4);
    EXPECT_EQ(scanned.Out, "0,12,25,0\n");
    const ToolRun strict = RunTovelkaGenInProcess({"--decode", "--strict", "--from", "-"}, capture);
    EXPECT_EQ(strict.ExitStatus, 3);
    EXPECT_EQ(strict.Out, "");
}

}  // namespace
}  // namespace tovelka::test
