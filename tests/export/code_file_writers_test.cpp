/*
 * Tests the two whole-file writers. WriteBinaryCodeFile takes lines, a format and a path, and
 * WriteASCIICodeFile takes lines and a path. The tests cover the exact bytes each produces, the
 * replacing and emptying of existing files, and the EInOutError code and message each failure
 * becomes.
 */
#include "export/code_file_writers.h"

#include "codegen/code_format.h"
#include "codegen/code_line.h"
#include "export/in_out_error.h"
#include "support/caught.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tovelka::test {
namespace {

using Lines = std::vector<std::string>;

// These lines mix a rejected token, a lowercase token, an empty line and a token padded with
// blanks.
const Lines ThreeLines{"0021 XYZ 039d", "", "  7  "};

struct WorkedExample {
    const char* name;
    std::function<void(const std::string& path)> write;
    std::string bytes;
};

// Pronto examples give two bytes per token ("0000 0070" gives 00 00 00 70) and internal ones give
// one byte. The three lines give 00 21 03 9D 00 07 as pronto and 21 9D 07 as internal.
TEST(CodeFileWriters, WorkedExamples) {
    const WorkedExample examples[] = {
        {"pronto header and row end",
         [](auto& p) { WriteBinaryCodeFile({"0000 0070 0001 0000 0021 039D"}, cfPronto, p); },
         HexBytes("00 00 00 70 00 01 00 00 00 21 03 9D")},
        {"pronto keeps the low 16 bits",
         [](auto& p) { WriteBinaryCodeFile({"0000 0070 0001 0000 0021 2D2DA"}, cfPronto, p); },
         HexBytes("00 00 00 70 00 01 00 00 00 21 D2 DA")},
        {"internal header",
         [](auto& p) { WriteBinaryCodeFile({"02 00 00 00 80 3E 00 00 E8 03 00 00 46 03 00 00"}, cfInternal, p); },
         HexBytes("02 00 00 00 80 3E 00 00 E8 03 00 00 46 03 00 00")},
        {"pronto, three lines", [](auto& p) { WriteBinaryCodeFile(ThreeLines, cfPronto, p); },
         HexBytes("00 21 03 9D 00 07")},
        {"internal, three lines", [](auto& p) { WriteBinaryCodeFile(ThreeLines, cfInternal, p); },
         HexBytes("21 9D 07")},
        {"internal, rejected tokens", [](auto& p) { WriteBinaryCodeFile({"0x12 $12 -1 +1 1A\t2B 3C"}, cfInternal, p); },
         HexBytes("3C")},
        {"no format", [](auto& p) { WriteBinaryCodeFile({"0021 039D"}, -1, p); }, ""},
        {"ascii, one line", [](auto& p) { WriteASCIICodeFile({"0000 0070 0001 0000 0021 039D"}, p); },
         "0000 0070 0001 0000 0021 039D"},
        {"ascii, three lines",
         [](auto& p) {
             // The joined text is "ABCD  EF", eight bytes with two spaces in the middle.
             WriteASCIICodeFile({"AB", "CD ", " EF"}, p);
         },
         HexBytes("41 42 43 44 20 20 45 46")},
    };
    TTempFolder folder;
    // Every example writes the same path, so each write must fully replace the previous example's
    // content.
    for (const WorkedExample& example : examples) {
        const std::string path = folder.File("code");
        example.write(path);
        EXPECT_EQ(ReadFileBytes(path), example.bytes) << example.name;
    }
}

TEST(CodeFileWriters, AGeneratedProntoLine) {
    // The line is built by BuildCodeLine for cfPronto rather than written by hand.
    const std::vector<TCodeRow> rows{TCodeRow{true, false, 0, 0, 25}};
    const std::string line = BuildCodeLine(cfPronto, rows).Line;
    TTempFolder folder;
    WriteBinaryCodeFile({line}, cfPronto, folder.File("code.bin"));
    WriteASCIICodeFile({line}, folder.File("code.txt"));

    const std::string binary = ReadFileBytes(folder.File("code.bin"));
    // 60 bytes means 30 tokens at two bytes each. The text is 30 four-digit tokens plus 29 single
    // spaces: 120 + 29 = 149 characters.
    EXPECT_EQ(binary.size(), 60u);
    EXPECT_TRUE(binary.starts_with(HexBytes("00 00 00 70 00 0D 00 00 00 21 00 21 00 42")));
    EXPECT_TRUE(binary.ends_with(HexBytes("00 21 03 9D")));
    EXPECT_EQ(ReadFileBytes(folder.File("code.txt")), line);
    EXPECT_EQ(line.size(), 149u);
}

// Both writers still create the file, with zero bytes.
TEST(CodeFileWriters, OneEmptyLineGivesAnEmptyFile) {
    TTempFolder folder;
    WriteBinaryCodeFile({""}, cfPronto, folder.File("code.bin"));
    WriteASCIICodeFile({""}, folder.File("code.txt"));
    EXPECT_EQ(std::filesystem::file_size(folder.File("code.bin")), 0u);
    EXPECT_EQ(std::filesystem::file_size(folder.File("code.txt")), 0u);
}

TEST(CodeFileWriters, ReplaceAnExistingFile) {
    TTempFolder folder;
    const std::string path = folder.File("code");
    const std::string oldContent(100, 'x');

    WriteFileBytes(path, oldContent);
    WriteBinaryCodeFile({"0021"}, cfInternal, path);
    EXPECT_EQ(ReadFileBytes(path), HexBytes("21"));

    WriteFileBytes(path, oldContent);
    WriteASCIICodeFile({"AB"}, path);
    EXPECT_EQ(ReadFileBytes(path), "AB");
}

// An existing file is emptied, not kept, when nothing is written: no accepted token, an unknown
// format, or an empty text.
TEST(CodeFileWriters, EmptyContentStillEmptiesAnExistingFile) {
    TTempFolder folder;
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

// Where each failure of the writers is turned into its error; the command
// line and the window show these messages as they are.
TEST(CodeFileWriters, EachFailureHasItsCodeAndMessage) {
    TTempFolder folder;
    WriteFileBytes(folder.File("plain"), "old");
    std::filesystem::create_directory(folder.File("sub"));
    WriteFileBytes(folder.File("sub/keep"), "kept");
    const std::string pipe = folder.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string path;
        int code;
        const char* message;
    } cases[] = {
        {"a missing folder", folder.File("missing/code.bin"), 3, "Invalid filename"},
        {"a file in the folder's place", folder.File("plain/code.txt"), 3, "Invalid filename"},
        {"a folder in the file's place", folder.File("sub"), 5, "File access denied"},
        {"a full device", "/dev/full", 101, "Disk full"},
        {"a pipe without a reader, at once", pipe, 6, "I/O error 6"},
    };
    for (const auto& c : cases) {
        // Both writers must report the same code and message for each case.
        const std::function<void()> writers[] = {
            [&] { WriteBinaryCodeFile({"0021"}, cfPronto, c.path); },
            [&] { WriteASCIICodeFile({"AB"}, c.path); },
        };
        for (const auto& write : writers) {
            const std::optional<EInOutError> error = Caught<EInOutError>(write);
            ASSERT_TRUE(error) << c.name;
            EXPECT_EQ(error->ErrorCode, c.code) << c.name;
            EXPECT_STREQ(error->what(), c.message) << c.name;
        }
    }
    // Nothing made, nothing changed.
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
    EXPECT_EQ(ReadFileBytes(folder.File("plain")), "old");
    EXPECT_EQ(ReadFileBytes(folder.File("sub/keep")), "kept");
    // Only plain, sub and pipe remain: no failure left a temporary file in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 3);
}

TEST(CodeFileWriters, NothingToWriteOnAFullDeviceIsNoFailure) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // With no bytes to write, /dev/full is never written to, so its ENOSPC cannot occur.
    EXPECT_NO_THROW(WriteBinaryCodeFile({"XYZ"}, cfPronto, "/dev/full"));
    EXPECT_NO_THROW(WriteASCIICodeFile({""}, "/dev/full"));
}

}  // namespace
}  // namespace tovelka::test
