// tovelka-gen --batch: many codes in one call, and -o.
#include "run_tool.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovelka::test {
namespace {

std::string Generated(const std::vector<std::string>& args) {
    return RunTovelkaGenInProcess(args).Out;
}

const std::string Batch =
    "# living room\n"
    "\n"
    "POWER: 0,12\n"
    "  0,16 0,16,25,1\n"
    "VOL-: 0,17,100\n";

TEST(TovelkaGenBatch, OneCodePerLineInInputOrder) {
    for (const char* format : {"pronto", "internal", "raw", "mode2"}) {
        SCOPED_TRACE(format);
        const ToolRun run = RunTovelkaGenInProcess({"--format", format, "--batch", "-"}, Batch);
        EXPECT_EQ(run.ExitStatus, 0) << run.Err;
        EXPECT_EQ(run.Out, Generated({"--format", format, "0,12"}) +
                               Generated({"--format", format, "0,16", "0,16,25,1"}) +
                               Generated({"--format", format, "0,17,100"}));
    }
}

// lirc and flipper are one file of every code, named by the line or CODE_N
// (N counts the codes of the batch).
TEST(TovelkaGenBatch, FilesOfNamedCodesReadBack) {
    for (const char* format : {"lirc", "flipper"}) {
        SCOPED_TRACE(format);
        const ToolRun run = RunTovelkaGenInProcess({"--format", format, "--batch", "-"}, Batch);
        EXPECT_EQ(run.ExitStatus, 0) << run.Err;
        const ToolRun read = RunTovelkaGenInProcess({"--decode", "--from", "-"}, run.Out);
        EXPECT_EQ(read.ExitStatus, 0) << read.Err;
        EXPECT_EQ(read.Out, std::string(format) == "lirc"
                                ? "POWER: 0,12,25,0\nCODE_2: 0,16,25,0 0,16,25,1\nVOL-: 0,17,100,0\n"
                                : "POWER: 0,12,0,0\nCODE_2: 0,16,25,0 0,16,25,1\nVOL-: 0,17,0,0\n");
    }
}

// CODE_N counts every code line, those that fail included, so a name does
// not change when a line before it is mended.
TEST(TovelkaGenBatch, DefaultNamesCountEveryCodeLine) {
    const ToolRun run = RunTovelkaGenInProcess({"--format", "lirc", "--batch", "-"}, "bad name: 0,1\n# note\n0,2\n");
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(RunTovelkaGenInProcess({"--decode", "--from", "-"}, run.Out).Out, "CODE_2: 0,2,25,0\n");
}

TEST(TovelkaGenBatch, FailingLinesGiveNothingAndTheOthersGoOn) {
    const ToolRun run = RunTovelkaGenInProcess({"--format", "raw", "--batch", "-"},
                                               "0,1\n"
                                               "0,x\n"
                                               "A: 0,2\n"
                                               "\"unclosed: 0,3\n"
                                               "bad\x01name: 0,4\n"
                                               "0,5,6000 0,6\n"
                                               "1\n");
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Out, Generated({"--format", "raw", "0,1"}) + Generated({"--format", "raw", "0,2"}) +
                           Generated({"--format", "raw", "0,6"}));
    EXPECT_EQ(run.Err,
              "tovelka-gen: line 2: 'x' is not a valid integer value.\n"
              "tovelka-gen: line 4: name \"unclosed: 0,3 has no closing quote\n"
              "tovelka-gen: line 5: name 'bad\\x01name' is not a code name (text without control characters and "
              "without blanks at either end)\n"
              "tovelka-gen: line 6: warning: row 1: delay 6000 is out of range (0 to 5000); the row gives no code\n"
              "tovelka-gen: line 7: row '1' is not SYSTEM,COMMAND[,DELAY[,TOGGLE]]\n");
}

// A name is any text without control characters and without blanks at
// either end; a format that cannot carry it refuses that line, naming its
// rule, and the other lines go on.
TEST(TovelkaGenBatch, NamesFollowTheRuleOfTheFormat) {
    const std::string batch =
        "Power Off: 0,12\n"
        "\"16:9\": 0,13\n"
        "\"say \"\"hi\"\"\" : 0,14\n"
        "Power Off: 0,15\n"
        "\"\": 0,16\n"
        "\" padded\": 0,17\n";
    struct TCase {
        const char* Format;
        int Status;
        const char* Err;
    };
    const TCase cases[] = {
        {"raw", 2,
         "tovelka-gen: line 6: name ' padded' is not a code name (text without control characters and without "
         "blanks at either end)\n"},
        {"flipper", 2,
         "tovelka-gen: line 5: name '' cannot be written in flipper: a Flipper signal name is printable text without "
         "a blank at either end\n"
         "tovelka-gen: line 6: name ' padded' is not a code name (text without control characters and without "
         "blanks at either end)\n"},
        {"lirc", 2,
         "tovelka-gen: line 1: name 'Power Off' cannot be written in lirc: a LIRC code name is one word, without "
         "blanks, not beginning with \"#\"\n"
         "tovelka-gen: line 3: name 'say \"hi\"' cannot be written in lirc: a LIRC code name is one word, without "
         "blanks, not beginning with \"#\"\n"
         "tovelka-gen: line 4: name 'Power Off' cannot be written in lirc: a LIRC code name is one word, without "
         "blanks, not beginning with \"#\"\n"
         "tovelka-gen: line 5: name '' cannot be written in lirc: a LIRC code name is one word, without blanks, not "
         "beginning with \"#\"\n"
         "tovelka-gen: line 6: name ' padded' is not a code name (text without control characters and without "
         "blanks at either end)\n"},
        {"esphome", 2,
         "tovelka-gen: line 4: name 'Power Off' is already used on line 1; an esphome file holds each name once\n"
         "tovelka-gen: line 6: name ' padded' is not a code name (text without control characters and without "
         "blanks at either end)\n"},
        // Every name becomes an identifier of its own ("", "say \"hi\"": _, say__hi_).
        {"arduino", 2,
         "tovelka-gen: line 4: name 'Power Off' is already used on line 1; an arduino file holds each name once\n"
         "tovelka-gen: line 6: name ' padded' is not a code name (text without control characters and without "
         "blanks at either end)\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Format);
        const ToolRun run = RunTovelkaGenInProcess({"--format", c.Format, "--batch", "-"}, batch);
        EXPECT_EQ(run.ExitStatus, c.Status);
        EXPECT_EQ(run.Err, c.Err);
    }
    // Flipper's libraries repeat names; a lircd.conf holds each once.
    EXPECT_EQ(RunTovelkaGenInProcess({"--format", "lirc", "--batch", "-"}, "A: 0,1\nB: 0,2\nA: 0,3\n").Err,
              "tovelka-gen: line 3: name 'A' is already used on line 1; a lirc file holds each name once\n");
    EXPECT_EQ(RunTovelkaGenInProcess({"--format", "flipper", "--batch", "-"}, "A: 0,1\nA: 0,3\n").ExitStatus, 0);
    // A line the format refuses takes no name: the next one may have it.
    EXPECT_EQ(RunTovelkaGenInProcess({"--format", "lirc", "--batch", "-"}, "A: 0,1 0,x\nA: 0,3\n").Err,
              "tovelka-gen: line 1: 'x' is not a valid integer value.\n");
}

// Every named code --decode prints reads back with --batch as the same
// name and rows, whatever the name: quoted where it must be, and the
// bytes a batch name cannot hold shown as \xHH.
TEST(TovelkaGenBatch, DecodedNamesReadBackAsTheSameNames) {
    const std::string flipper =
        "Filetype: IR signals file\nVersion: 1\n"
        "name: Power Off\ntype: parsed\nprotocol: RC5\naddress: 00 00 00 00\ncommand: 0C 00 00 00\n"
        "name: 16:9\ntype: parsed\nprotocol: RC5\naddress: 00 00 00 00\ncommand: 0D 00 00 00\n"
        "name: \"quoted\"\ntype: parsed\nprotocol: RC5\naddress: 00 00 00 00\ncommand: 0E 00 00 00\n"
        "name: #1\ntype: parsed\nprotocol: RC5\naddress: 00 00 00 00\ncommand: 0F 00 00 00\n"
        "name: Power Off\ntype: parsed\nprotocol: RC5\naddress: 00 00 00 00\ncommand: 10 00 00 00\n"
        "name: bell\x07\x1B[2J\ntype: parsed\nprotocol: RC5\naddress: 00 00 00 00\ncommand: 11 00 00 00\n";
    const ToolRun decoded = RunTovelkaGenInProcess({"--decode", "--from", "-"}, flipper);
    EXPECT_EQ(decoded.ExitStatus, 0) << decoded.Err;
    EXPECT_EQ(decoded.Out,
              "Power Off: 0,12,0,0\n"
              "\"16:9\": 0,13,0,0\n"
              "\"\"\"quoted\"\"\": 0,14,0,0\n"
              "\"#1\": 0,15,0,0\n"
              "Power Off: 0,16,0,0\n"
              "bell\\x07\\x1B[2J: 0,17,0,0\n");
    const ToolRun again = RunTovelkaGenInProcess({"--format", "flipper", "--batch", "-"}, decoded.Out);
    EXPECT_EQ(again.ExitStatus, 0) << again.Err;
    EXPECT_EQ(RunTovelkaGenInProcess({"--decode", "--from", "-"}, again.Out).Out, decoded.Out);
}

TEST(TovelkaGenBatch, WarningsAloneExitWithFour) {
    const ToolRun run = RunTovelkaGenInProcess({"--batch", "-"}, "0,1\n0,2,3000\n");
    EXPECT_EQ(run.ExitStatus, 4);
    EXPECT_EQ(run.Err,
              "tovelka-gen: line 2: warning: row 1: delay 3000 ms is longer than a lead-out holds; it is saturated at "
              "FFFF, 1770 ms\n");
}

TEST(TovelkaGenBatch, OutputFileGetsTheTextAndReplacesTheOldOneWhole) {
    TTempFolder folder;
    const std::string path = folder.File("codes.ir");
    WriteFileBytes(path, "old");
    const ToolRun run = RunTovelkaGenInProcess({"--format", "flipper", "--batch", "-", "-o", path}, Batch);
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(ReadFileBytes(path), RunTovelkaGenInProcess({"--format", "flipper", "--batch", "-"}, Batch).Out);

    // A file that cannot be read fails before the output is touched.
    const ToolRun missing =
        RunTovelkaGenInProcess({"--format", "flipper", "--batch", folder.File("none.txt"), "-o", path});
    EXPECT_EQ(missing.ExitStatus, 1);
    EXPECT_EQ(ReadFileBytes(path), RunTovelkaGenInProcess({"--format", "flipper", "--batch", "-"}, Batch).Out);

    // -o serves the layouts too: the line and its newline.
    EXPECT_EQ(RunTovelkaGenInProcess({"-o", path, "0,12"}).ExitStatus, 0);
    EXPECT_EQ(ReadFileBytes(path), Generated({"0,12"}));
}

}  // namespace
}  // namespace tovelka::test
