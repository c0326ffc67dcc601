// tovelka-gen reads, prints and writes as it goes: however long its input or
// output, it holds little more than a line at a time.
#include "cli/tovelka_gen.h"
#include "codegen/code_line.h"
#include "heap_use.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace tovelka::test {
namespace {

constexpr std::size_t MiB = 1024 * 1024;

// The same line again and again, made as it is read.
class TRepeatedLine : public std::streambuf {
public:
    // count is how many times the line is served; an empty line must not be given, since underflow
    // reads its first character.
    TRepeatedLine(std::string line, std::size_t count) : line_(std::move(line)), left_(count) {}

protected:
    int_type underflow() override {
        if (left_ == 0) return traits_type::eof();
        --left_;
        // Each refill points the get area at the same stored line, so the input never takes more
        // memory than one copy of the line, whatever count is.
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(line_[0]);
    }

private:
    std::string line_;
    std::size_t left_;
};

// Counts what is printed and keeps none of it.
class TCountingSink : public std::streambuf {
public:
    std::size_t Count() const { return count_; }

protected:
    // Bulk writes are counted and dropped. Returning n tells the stream all of them went through.
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count_ += static_cast<std::size_t>(n);
        return n;
    }
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) ++count_;
        // not_eof keeps a flush of eof from being taken as a failed write.
        return traits_type::not_eof(c);
    }

private:
    std::size_t count_ = 0;
};

std::size_t FileSize(const std::string& path) {
    // file_size throws on a missing file; a case that writes no files counts 0.
    return std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0;
}

TEST(TovelkaGenStreaming, HoldsLittleMoreThanALine) {
    const TCodeRow row{true, true, 31, 127, 878};
    // One input line is the pronto code of two equal rows plus CRLF, and lines is chosen so the
    // input adds up to about 4 MiB.
    const std::string code = BuildCodeLine(cfPronto, std::vector<TCodeRow>(2, row)).Line + "\r\n";
    const std::size_t lines = 4 * MiB / code.size();
    TTempFolder folder;
    const std::string binary = folder.File("code.bin"), ascii = folder.File("code.txt");
    std::vector<std::string> manyRows{"--format", "internal", "--binary", binary, "--ascii", ascii};
    manyRows.insert(manyRows.end(), 1000, "31,127,878,1");  // a line of 5 MiB

    const struct {
        const char* name;
        std::vector<std::string> args;
        std::size_t bytesOut;  // printed and written, to show it all went through
    } cases[] = {
        {"many rows", manyRows, 5 * MiB},
        {"--from", {"--from", "-", "--binary", binary, "--ascii", ascii}, 4 * MiB},
        {"--decode", {"--decode", "--from", "-"}, lines * 2 * std::string("31,127,878,1\n").size()},
    };
    for (const auto& c : cases) {
        TRepeatedLine text(code, lines);
        std::istream in(&text);
        TCountingSink printed;
        std::ostream out(&printed);
        std::ostringstream err;
        // The peak is measured from here on, so the input and argument vectors built above do not
        // count.
        const THeapPeak peak;
        const int status = cli::RunTovelkaGen(c.args, in, out, err);
        EXPECT_EQ(status, 0) << c.name << ": " << err.str();
        EXPECT_GE(printed.Count() + FileSize(binary) + FileSize(ascii), c.bytesOut) << c.name;
        EXPECT_LT(peak.Bytes(), 1 * MiB) << c.name;
        // Removing the files makes the next case's FileSize sum start from zero.
        std::filesystem::remove(binary);
        std::filesystem::remove(ascii);
    }
}

TEST(TovelkaGenStreaming, RunningOutOfMemoryIsAMessageAndKeepsTheOldFile) {
    TTempFolder folder;
    const std::string binary = folder.File("code.bin");
    WriteFileBytes(binary, "old");
    // A single megabyte line must be held whole, and the cap below it makes the allocation fail.
    std::istringstream in(std::string(MiB, '0'));  // one line, well within the limit
    std::ostringstream out, err;
    int status = -1;
    {
        // The cap lives only in this block, so the checks that follow may allocate freely.
        const THeapCap cap(MiB / 4);
        status = cli::RunTovelkaGen({"--from", "-", "--binary", binary}, in, out, err);
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "tovelka-gen: out of memory\n");
    // The failure leaves the existing file unchanged.
    EXPECT_EQ(ReadFileBytes(binary), "old");
}

}  // namespace
}  // namespace tovelka::test
