// Inputs are checked before any output is touched, never waited for, and
// never held whole beyond a limit.
#include "codegen/code_line.h"
#include "run_tool.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace tovelka::test {
namespace {

struct Refusal {
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
};

// Each case exits with 1 and leaves the old file, and nothing else, in the folder.
void ExpectRefused(const std::vector<Refusal>& cases, const TTempFolder& folder, const std::string& output,
                   const cli::TInputLimits& limits = {}) {
    const auto entries = [&] { return std::distance(std::filesystem::directory_iterator(folder.Path()), {}); };
    const auto before = entries();
    for (const Refusal& c : cases) {
        const ToolRun run = RunTovelkaGenInProcess(c.args, c.input, limits);
        EXPECT_EQ(run.ExitStatus, 1) << c.args[1];
        EXPECT_EQ(run.Out, c.out) << c.args[1];
        EXPECT_EQ(run.Err, c.err) << c.args[1];
        EXPECT_EQ(ReadFileBytes(output), "old") << c.args[1];
        EXPECT_EQ(entries(), before) << c.args[1];
    }
}

TEST(TovelkaGenInputs, ThatAreNoFilesAreRefusedBeforeAnyOutput) {
    TTempFolder folder;
    const std::string folderPath = folder.Path().string(), output = folder.File("code.bin"), pipe = folder.File("pipe");
    WriteFileBytes(output, "old");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string isAFolder = "tovelka-gen: cannot read '" + folderPath + "': Is a directory\n";
    ExpectRefused(
        {
            {{"--from", folderPath, "--binary", output}, "", "", isAFolder},
            {{"--decode", "--from", folderPath}, "", "", isAFolder},
            {{"--settings", folderPath, "--binary", output}, "", "", isAFolder},
            {{"--settings", "/dev/zero", "--binary", output},
             "",
             "",
             "tovelka-gen: cannot read '/dev/zero': not a regular file\n"},
            // A pipe without a writer: opening it to read would wait for ever.
            {{"--settings", pipe, "--binary", output},
             "",
             "",
             "tovelka-gen: cannot read '" + pipe + "': not a regular file\n"},
        },
        folder, output);
}

TEST(TovelkaGenInputs, LongerThanTheLimitAreRefusedAndKeepTheOldFile) {
    TTempFolder folder;
    const std::string output = folder.File("code.bin"), settings = folder.File("TOVELKA.INI");
    WriteFileBytes(output, "old");
    WriteFileBytes(settings, "[CheckBoxes]\r\nchkEnabled1=1\r\n" + std::string(200, ';'));
    const std::string code = BuildCodeLine(cfPronto, std::vector<TCodeRow>{TCodeRow{true, false, 0, 0, 25}}).Line;
    const std::string longLine = std::string(201, '0');
    ExpectRefused(
        {
            {{"--from", "-", "--binary", output},
             code + "\n" + longLine + "\n",
             "",
             "tovelka-gen: cannot read standard input: line 2 is longer than 200 bytes\n"},
            // The first line's rows are out before the second line is read.
            {{"--decode", "--from", "-"},
             code + "\r\n" + longLine,
             "0,0,25,0\n",
             "tovelka-gen: cannot read standard input: line 2 is longer than 200 bytes\n"},
            // A line of no shape yet is held back; it still gets its error.
            {{"--decode", "--from", "-"},
             "hello\n" + longLine,
             "",
             "tovelka-gen: line 1: token 1: expected a Pronto header (\"0000\") or the internal header (\"02\"), "
             "found \"hello\"\n"
             "tovelka-gen: cannot read standard input: line 2 is longer than 200 bytes\n"},
            {{"--settings", settings, "--binary", output},
             "",
             "",
             "tovelka-gen: cannot read '" + settings + "': larger than 200 bytes\n"},
            // An endless line.
            {{"--from", "/dev/zero", "--binary", output},
             "",
             "",
             "tovelka-gen: cannot read '/dev/zero': line 1 is longer than 200 bytes\n"},
        },
        folder, output, cli::TInputLimits{200});
}

// A lircd.conf or Flipper file is read code by code, but may be only as
// long as the limit in all: at the limit it reads, a byte over it is
// refused after the codes read so far.
TEST(TovelkaGenInputs, FilesOfCodesAreReadUpToTheLimitInAll) {
    const std::string flipper = RunTovelkaGenInProcess({"--format", "flipper", "0,12", "0,13"}).Out;
    const std::string lirc = RunTovelkaGenInProcess({"--format", "lirc", "0,12"}).Out;
    for (const std::string& text : {flipper, lirc}) {
        for (const std::size_t limit : {text.size() - 1, text.size(), text.size() + 1}) {
            SCOPED_TRACE(limit - text.size());
            const ToolRun run = RunTovelkaGenInProcess({"--decode", "--from", "-"}, text, cli::TInputLimits{limit});
            if (limit < text.size()) {
                EXPECT_EQ(run.ExitStatus, 1);
                EXPECT_EQ(run.Err, "tovelka-gen: cannot read standard input: it is longer than " +
                                       std::to_string(limit) + " bytes\n");
            } else {
                EXPECT_EQ(run.ExitStatus, 0) << run.Err;
                EXPECT_NE(run.Out, "");
            }
        }
    }
}

}  // namespace
}  // namespace tovelka::test
