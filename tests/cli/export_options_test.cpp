/*
 * Runs tovelka-gen in process to check its export options: --binary and --ascii write the code to
 * files, --from reads code lines from a file or, given "-", from standard input, and --format
 * picks the layout of the binary file. Each test gets its own temporary folder and runs the tool
 * with an argument list. It then compares the written bytes with the library's BinaryCodeBytes,
 * with fixed byte prefixes, or with the file written by a second run.
 */
#include "codegen/code_format.h"
#include "export/code_bytes.h"
#include "run_tool.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tovelka::test {
namespace {

// When the output has no line break, find returns npos, so substr keeps the whole output.
std::string FirstLine(const std::string& out) {
    return out.substr(0, out.find('\n'));
}

TEST(TovelkaGenExport, WritesTheGeneratedLineAsTheWindowsButtonsWould) {
    TTempFolder folder;
    const ToolRun run = RunTovelkaGenInProcess(
        {"--format", "internal", "--binary", folder.File("code.bin"), "--ascii", folder.File("code.txt"), "0,12"});
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    // The ASCII file must hold exactly the printed line, without its trailing line break.
    const std::string line = FirstLine(run.Out);
    EXPECT_EQ(ReadFileBytes(folder.File("code.txt")), line);
    const std::string binary = ReadFileBytes(folder.File("code.bin"));
    EXPECT_EQ(binary, BinaryCodeBytes({line}, cfInternal));
    EXPECT_TRUE(binary.starts_with(HexBytes("02 00 00 00 80 3E 00 00 E8 03 00 00 46 03 00 00")));
}

TEST(TovelkaGenExport, BinaryFileFollowsTheDefaultProntoFormat) {
    TTempFolder folder;
    // No --format is given, so the binary file takes the default Pronto layout.
    const ToolRun run = RunTovelkaGenInProcess({"--binary", folder.File("code.bin"), "0,0"});
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    const std::string binary = ReadFileBytes(folder.File("code.bin"));
    // One row of 0,0 gives a 60-byte file in this layout.
    EXPECT_EQ(binary.size(), 60u);
    EXPECT_TRUE(binary.starts_with(HexBytes("00 00 00 70 00 0D 00 00 00 21 00 21 00 42")));
    EXPECT_TRUE(binary.ends_with(HexBytes("00 21 03 9D")));
}

// The same three lines with each kind of line end, a break after the last.
TEST(TovelkaGenExport, FromTakesTheLinesOfAText) {
    for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
        TTempFolder folder;
        const std::string text = "0021 XYZ 039d" + lineEnd + lineEnd + "  7  " + lineEnd;
        WriteFileBytes(folder.File("code.txt"), text);
        // Every run reads the same text file but writes one output; with --from given, nothing may
        // appear on standard output.
        const auto run = [&](const std::vector<std::string>& args) {
            std::vector<std::string> all{"--from", folder.File("code.txt")};
            all.insert(all.end(), args.begin(), args.end());
            const ToolRun result = RunTovelkaGenInProcess(all);
            EXPECT_EQ(result.ExitStatus, 0) << result.Err;
            EXPECT_EQ(result.Out, "");
        };
        run({"--format", "internal", "--binary", folder.File("internal.bin")});
        run({"--binary", folder.File("pronto.bin")});
        run({"--ascii", folder.File("copy.txt")});
        // The empty line and the token XYZ add no bytes, so four tokens give three bytes here.
        EXPECT_EQ(ReadFileBytes(folder.File("internal.bin")), HexBytes("21 9D 07"));
        EXPECT_EQ(ReadFileBytes(folder.File("pronto.bin")), HexBytes("00 21 03 9D 00 07"));
        // The ASCII copy joins the kept lines with no line ends, whichever line end the input
        // used.
        EXPECT_EQ(ReadFileBytes(folder.File("copy.txt")), "0021 XYZ 039d  7  ");
    }
}

TEST(TovelkaGenExport, FromStandardInput) {
    TTempFolder folder;
    const ToolRun run = RunTovelkaGenInProcess(
        {"--from", "-", "--format", "internal", "--binary", folder.File("code.bin")}, "0021 039d\n");
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(ReadFileBytes(folder.File("code.bin")), HexBytes("21 9D"));
}

TEST(TovelkaGenExport, OneLineBreakAloneGivesEmptyFiles) {
    TTempFolder folder;
    // The file already has content, so an empty result must shrink it to zero bytes rather than
    // leave "old" in place.
    WriteFileBytes(folder.File("code.bin"), "old");
    const ToolRun run = RunTovelkaGenInProcess(
        {"--from", "-", "--binary", folder.File("code.bin"), "--ascii", folder.File("code.txt")}, "\n");
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    // Both files exist afterwards but are empty: a lone line break yields no code.
    EXPECT_EQ(ReadFileBytes(folder.File("code.bin")), "");
    EXPECT_EQ(ReadFileBytes(folder.File("code.txt")), "");
}

TEST(TovelkaGenExport, AnASCIICodeFileTurnsIntoTheSameBinaryFile) {
    TTempFolder folder;
    const std::vector<std::string> rows{"0,12", "5,12,100,1"};
    auto withRows = [&](std::vector<std::string> args) {
        args.insert(args.end(), rows.begin(), rows.end());
        return args;
    };
    // The first run writes the ASCII file and, as the reference, the binary made directly from the
    // rows; the second run rebuilds the binary from the ASCII file alone.
    ASSERT_EQ(RunTovelkaGenInProcess(withRows({"--format", "internal", "--ascii", folder.File("code.txt"), "--binary",
                                               folder.File("direct.bin")}))
                  .ExitStatus,
              0);
    const ToolRun run = RunTovelkaGenInProcess(
        {"--from", folder.File("code.txt"), "--format", "internal", "--binary", folder.File("converted.bin")});
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(ReadFileBytes(folder.File("converted.bin")), ReadFileBytes(folder.File("direct.bin")));
}

// Which failure gives which message is the writers' own matter; here it
// arrives, with status 1 and nothing created.
TEST(TovelkaGenExport, AFailedWriteExitsWithStatusOneAndTheMessage) {
    TTempFolder folder;
    // The subfolder "missing" does not exist, so the binary file cannot be created.
    const ToolRun run = RunTovelkaGenInProcess({"--binary", folder.File("missing/code.bin"), "0,0"});
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Err, "tovelka-gen: Invalid filename.\n");
    // Neither the subfolder nor a partial file may be left behind after the failure.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(TovelkaGenExport, ReplacesAnExistingFile) {
    TTempFolder folder;
    // The 500 bytes are far longer than the one byte written next, so any leftover bytes would
    // make the comparison fail.
    WriteFileBytes(folder.File("code.bin"), std::string(500, 'x'));
    const ToolRun run =
        RunTovelkaGenInProcess({"--from", "-", "--format", "internal", "--binary", folder.File("code.bin")}, "7F");
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(ReadFileBytes(folder.File("code.bin")), HexBytes("7F"));
}

}  // namespace
}  // namespace tovelka::test
