#include "export/code_file_writers.h"

#include "codegen/code_format.h"
#include "codegen/code_line.h"
#include "export/in_out_error.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tovelka {
namespace {

using test_files::Bytes;
using test_files::ReadFileBytes;
using test_files::TempFolder;
using test_files::WriteFileBytes;
using Lines = std::vector<std::string>;

const Lines ThreeLines{"0021 XYZ 039d", "", "  7  "};

struct WorkedExample {
    const char* name;
    std::function<void(const std::string& path)> write;
    std::string bytes;
};

TEST(CodeFileWriters, WorkedExamples) {
    const WorkedExample examples[] = {
        {"pronto header and row end",
         [](auto& p) { WriteBinaryCodeFile({"0000 0070 0001 0000 0021 039D"}, cfPronto, p); },
         Bytes("00 00 00 70 00 01 00 00 00 21 03 9D")},
        {"pronto keeps the low 16 bits",
         [](auto& p) { WriteBinaryCodeFile({"0000 0070 0001 0000 0021 2D2DA"}, cfPronto, p); },
         Bytes("00 00 00 70 00 01 00 00 00 21 D2 DA")},
        {"internal header",
         [](auto& p) { WriteBinaryCodeFile({"02 00 00 00 80 3E 00 00 E8 03 00 00 46 03 00 00"}, cfInternal, p); },
         Bytes("02 00 00 00 80 3E 00 00 E8 03 00 00 46 03 00 00")},
        {"pronto, three lines", [](auto& p) { WriteBinaryCodeFile(ThreeLines, cfPronto, p); },
         Bytes("00 21 03 9D 00 07")},
        {"internal, three lines", [](auto& p) { WriteBinaryCodeFile(ThreeLines, cfInternal, p); },
         Bytes("21 9D 07")},
        {"internal, rejected tokens",
         [](auto& p) { WriteBinaryCodeFile({"0x12 $12 -1 +1 1A\t2B 3C"}, cfInternal, p); }, Bytes("3C")},
        {"no format", [](auto& p) { WriteBinaryCodeFile({"0021 039D"}, -1, p); }, ""},
        {"ascii, one line", [](auto& p) { WriteASCIICodeFile({"0000 0070 0001 0000 0021 039D"}, p); },
         "0000 0070 0001 0000 0021 039D"},
        {"ascii, three lines", [](auto& p) { WriteASCIICodeFile({"AB", "CD ", " EF"}, p); },
         Bytes("41 42 43 44 20 20 45 46")},
    };
    TempFolder folder;
    for (const WorkedExample& example : examples) {
        const std::string path = folder.File("code");
        example.write(path);
        EXPECT_EQ(ReadFileBytes(path), example.bytes) << example.name;
    }
}

TEST(CodeFileWriters, AGeneratedProntoLine) {
    const std::vector<TCodeRow> rows{TCodeRow{true, false, 0, 0, 25}};
    const std::string line = BuildCodeLine(cfPronto, rows).Line;
    TempFolder folder;
    WriteBinaryCodeFile({line}, cfPronto, folder.File("code.bin"));
    WriteASCIICodeFile({line}, folder.File("code.txt"));

    const std::string binary = ReadFileBytes(folder.File("code.bin"));
    EXPECT_EQ(binary.size(), 60u);
    EXPECT_TRUE(binary.starts_with(Bytes("00 00 00 70 00 0D 00 00 00 21 00 21 00 42")));
    EXPECT_TRUE(binary.ends_with(Bytes("00 21 03 9D")));
    EXPECT_EQ(ReadFileBytes(folder.File("code.txt")), line);
    EXPECT_EQ(line.size(), 149u);
}

TEST(CodeFileWriters, OneEmptyLineGivesAnEmptyFile) {
    TempFolder folder;
    WriteBinaryCodeFile({""}, cfPronto, folder.File("code.bin"));
    WriteASCIICodeFile({""}, folder.File("code.txt"));
    EXPECT_EQ(std::filesystem::file_size(folder.File("code.bin")), 0u);
    EXPECT_EQ(std::filesystem::file_size(folder.File("code.txt")), 0u);
}

TEST(CodeFileWriters, ReplaceAnExistingFile) {
    TempFolder folder;
    const std::string path = folder.File("code");
    const std::string oldContent(100, 'x');

    WriteFileBytes(path, oldContent);
    WriteBinaryCodeFile({"0021"}, cfInternal, path);
    EXPECT_EQ(ReadFileBytes(path), Bytes("21"));

    WriteFileBytes(path, oldContent);
    WriteASCIICodeFile({"AB"}, path);
    EXPECT_EQ(ReadFileBytes(path), "AB");
}

TEST(CodeFileWriters, EmptyContentStillEmptiesAnExistingFile) {
    TempFolder folder;
    const std::string path = folder.File("code");

    WriteFileBytes(path, "old");
    WriteBinaryCodeFile({"XYZ"}, cfPronto, path);
    EXPECT_EQ(ReadFileBytes(path), "");

    WriteFileBytes(path, "old");
    WriteBinaryCodeFile({"0021"}, -1, path);
    EXPECT_EQ(ReadFileBytes(path), "");

    WriteFileBytes(path, "old");
    WriteASCIICodeFile({""}, path);
    EXPECT_EQ(ReadFileBytes(path), "");
}

// Runs a write that must fail and gives its error.
EInOutError FailureOf(const std::function<void()>& write) {
    try {
        write();
    } catch (const EInOutError& error) {
        return error;
    }
    ADD_FAILURE() << "no EInOutError";
    return EInOutError(0);
}

void ExpectError(const EInOutError& error, int code, const std::string& message) {
    EXPECT_EQ(error.ErrorCode, code);
    EXPECT_EQ(error.what(), message);
}

TEST(CodeFileWriters, AMissingFolderIsAnInvalidFilenameAndCreatesNothing) {
    TempFolder folder;
    const std::string path = folder.File("missing/code.bin");
    ExpectError(FailureOf([&] { WriteBinaryCodeFile({"0021"}, cfPronto, path); }), 3, "Invalid filename");
    ExpectError(FailureOf([&] { WriteASCIICodeFile({"0021"}, path); }), 3, "Invalid filename");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(CodeFileWriters, AFileInsteadOfAFolderIsAnInvalidFilename) {
    TempFolder folder;
    WriteFileBytes(folder.File("plain"), "old");
    ExpectError(FailureOf([&] { WriteASCIICodeFile({"AB"}, folder.File("plain/code.txt")); }), 3,
                "Invalid filename");
    EXPECT_EQ(ReadFileBytes(folder.File("plain")), "old");
}

TEST(CodeFileWriters, AnExistingFolderIsAccessDenied) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("sub"));
    WriteFileBytes(folder.File("sub/keep"), "kept");
    ExpectError(FailureOf([&] { WriteBinaryCodeFile({"0021"}, cfPronto, folder.File("sub")); }), 5,
                "File access denied");
    ExpectError(FailureOf([&] { WriteASCIICodeFile({"AB"}, folder.File("sub")); }), 5, "File access denied");
    EXPECT_EQ(ReadFileBytes(folder.File("sub/keep")), "kept");
}

TEST(CodeFileWriters, AFullDeviceIsDiskFull) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ExpectError(FailureOf([] { WriteBinaryCodeFile({"0021"}, cfPronto, "/dev/full"); }), 101, "Disk full");
    ExpectError(FailureOf([] { WriteASCIICodeFile({"AB"}, "/dev/full"); }), 101, "Disk full");
}

TEST(CodeFileWriters, NothingToWriteOnAFullDeviceIsNoFailure) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    EXPECT_NO_THROW(WriteBinaryCodeFile({"XYZ"}, cfPronto, "/dev/full"));
    EXPECT_NO_THROW(WriteASCIICodeFile({""}, "/dev/full"));
}

TEST(CodeFileWriters, APipeWithoutAReaderIsAnErrorAtOnce) {
    TempFolder folder;
    const std::string pipe = folder.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ExpectError(FailureOf([&] { WriteBinaryCodeFile({"0021"}, cfPronto, pipe); }), 6, "I/O error 6");
    ExpectError(FailureOf([&] { WriteASCIICodeFile({"AB"}, pipe); }), 6, "I/O error 6");
}

}  // namespace
}  // namespace tovelka
