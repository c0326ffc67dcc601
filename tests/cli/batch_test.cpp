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
                                               "A: 0,3\n"
                                               "bad name: 0,4\n"
                                               "0,5,6000 0,6\n"
                                               "1\n");
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Out, Generated({"--format", "raw", "0,1"}) + Generated({"--format", "raw", "0,2"}) +
                           Generated({"--format", "raw", "0,6"}));
    EXPECT_EQ(run.Err,
              "tovelka-gen: line 2: 'x' is not a valid integer value.\n"
              "tovelka-gen: line 4: name 'A' is already used on line 3\n"
              "tovelka-gen: line 5: name 'bad name' is not a code name (letters, digits and \"_.+-\", at least one)\n"
              "tovelka-gen: line 6: warning: row 1: delay 6000 is out of range (0 to 5000); the row gives no code\n"
              "tovelka-gen: line 7: row '1' is not SYSTEM,COMMAND[,DELAY[,TOGGLE]]\n");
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
