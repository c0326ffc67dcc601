#include "../export/temp_folder.h"
#include "codegen/code_format.h"
#include "export/code_bytes.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tovelka {
namespace {

using testing::RunTovelkaGenProcess;
using testing::ToolRun;
using test_files::Bytes;
using test_files::ReadFileBytes;
using test_files::TempFolder;
using test_files::WriteFileBytes;

std::string FirstLine(const std::string& out) { return out.substr(0, out.find('\n')); }

TEST(TovelkaGenExport, WritesTheGeneratedLineAsTheWindowsButtonsWould) {
    TempFolder folder;
    const ToolRun run = RunTovelkaGenProcess(
        {"--format", "internal", "--binary", folder.File("code.bin"), "--ascii", folder.File("code.txt"), "0,12"});
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    const std::string line = FirstLine(run.Out);
    EXPECT_EQ(ReadFileBytes(folder.File("code.txt")), line);
    const std::string binary = ReadFileBytes(folder.File("code.bin"));
    EXPECT_EQ(binary, BinaryCodeBytes({line}, cfInternal));
    EXPECT_TRUE(binary.starts_with(Bytes("02 00 00 00 80 3E 00 00 E8 03 00 00 46 03 00 00")));
}

TEST(TovelkaGenExport, BinaryFileFollowsTheDefaultProntoFormat) {
    TempFolder folder;
    const ToolRun run = RunTovelkaGenProcess({"--binary", folder.File("code.bin"), "0,0"});
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    const std::string binary = ReadFileBytes(folder.File("code.bin"));
    EXPECT_EQ(binary.size(), 60u);
    EXPECT_TRUE(binary.starts_with(Bytes("00 00 00 70 00 0D 00 00 00 21 00 21 00 42")));
    EXPECT_TRUE(binary.ends_with(Bytes("00 21 03 9D")));
}

// The same three lines with each kind of line end, a break after the last.
TEST(TovelkaGenExport, FromTakesTheLinesOfAText) {
    for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
        TempFolder folder;
        const std::string text = "0021 XYZ 039d" + lineEnd + lineEnd + "  7  " + lineEnd;
        WriteFileBytes(folder.File("code.txt"), text);
        const auto run = [&](const std::vector<std::string>& args) {
            std::vector<std::string> all{"--from", folder.File("code.txt")};
            all.insert(all.end(), args.begin(), args.end());
            const ToolRun result = RunTovelkaGenProcess(all);
            EXPECT_EQ(result.ExitStatus, 0) << result.Err;
            EXPECT_EQ(result.Out, "");
        };
        run({"--format", "internal", "--binary", folder.File("internal.bin")});
        run({"--binary", folder.File("pronto.bin")});
        run({"--ascii", folder.File("copy.txt")});
        EXPECT_EQ(ReadFileBytes(folder.File("internal.bin")), Bytes("21 9D 07"));
        EXPECT_EQ(ReadFileBytes(folder.File("pronto.bin")), Bytes("00 21 03 9D 00 07"));
        EXPECT_EQ(ReadFileBytes(folder.File("copy.txt")), "0021 XYZ 039d  7  ");
    }
}

TEST(TovelkaGenExport, FromStandardInput) {
    TempFolder folder;
    const ToolRun run =
        RunTovelkaGenProcess({"--from", "-", "--format", "internal", "--binary", folder.File("code.bin")}, "0021 039d\n");
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(ReadFileBytes(folder.File("code.bin")), Bytes("21 9D"));
}

TEST(TovelkaGenExport, OneLineBreakAloneGivesEmptyFiles) {
    TempFolder folder;
    WriteFileBytes(folder.File("code.bin"), "old");
    const ToolRun run = RunTovelkaGenProcess(
        {"--from", "-", "--binary", folder.File("code.bin"), "--ascii", folder.File("code.txt")}, "\n");
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(ReadFileBytes(folder.File("code.bin")), "");
    EXPECT_EQ(ReadFileBytes(folder.File("code.txt")), "");
}

TEST(TovelkaGenExport, AnASCIICodeFileTurnsIntoTheSameBinaryFile) {
    TempFolder folder;
    const std::vector<std::string> rows{"0,12", "5,12,100,1"};
    auto withRows = [&](std::vector<std::string> args) {
        args.insert(args.end(), rows.begin(), rows.end());
        return args;
    };
    ASSERT_EQ(RunTovelkaGenProcess(withRows({"--format", "internal", "--ascii", folder.File("code.txt"),
                                             "--binary", folder.File("direct.bin")}))
                  .ExitStatus,
              0);
    const ToolRun run = RunTovelkaGenProcess(
        {"--from", folder.File("code.txt"), "--format", "internal", "--binary", folder.File("converted.bin")});
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(ReadFileBytes(folder.File("converted.bin")), ReadFileBytes(folder.File("direct.bin")));
}

TEST(TovelkaGenExport, FileErrorsExitWithStatusOneAndTheMessage) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("sub"));
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--binary", folder.File("missing/code.bin"), "0,0"}, "tovelka-gen: Invalid filename.\n"},
        {{"--ascii", folder.File("missing/code.txt"), "0,0"}, "tovelka-gen: Invalid filename.\n"},
        {{"--binary", folder.File("sub"), "0,0"}, "tovelka-gen: File access denied.\n"},
        {{"--from", "-", "--ascii", folder.File("sub")}, "tovelka-gen: File access denied.\n"},
        {{"--from", "-", "--binary", "/dev/full"}, "tovelka-gen: Disk full.\n"},
        {{"--ascii", "/dev/full", "0,0"}, "tovelka-gen: Disk full.\n"},
        // An endless line: refused at the limit instead of filling the memory.
        {{"--from", "/dev/zero", "--binary", folder.File("zero.bin")},
         "tovelka-gen: cannot read '/dev/zero': line 1 is longer than 64 MiB\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTovelkaGenProcess(c.args, "0021\n");
        EXPECT_EQ(run.ExitStatus, 1) << c.args[1];
        EXPECT_EQ(run.Err, c.err) << c.args[1];
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("zero.bin")));
}

TEST(TovelkaGenExport, ReplacesAnExistingFile) {
    TempFolder folder;
    WriteFileBytes(folder.File("code.bin"), std::string(500, 'x'));
    const ToolRun run =
        RunTovelkaGenProcess({"--from", "-", "--format", "internal", "--binary", folder.File("code.bin")}, "7F");
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(ReadFileBytes(folder.File("code.bin")), Bytes("7F"));
}

}  // namespace
}  // namespace tovelka
