// The binary and ASCII code file writers on any lines. The first byte picks
// the format (Pronto, internal, no selection, or some other number), the rest
// is the text area's content, split into lines as the text area splits it.
// The binary file must hold 2 (Pronto) or 1 (internal) bytes for every
// accepted token, as a scan written here independently finds them, and the
// ASCII file the lines joined with nothing between them. The binary file
// replaces an older one, and nothing else is left in the folder.

#include "codegen/code_format.h"
#include "export/code_file_writers.h"
#include "text/text_lines.h"
#include "fuzz_check.h"
#include "fuzz_temp_dir.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tovelka::cfInternal;
using tovelka::cfPronto;

int FormatFromByte(std::uint8_t byte) {
    switch (byte % 4) {
        case 0: return cfPronto;
        case 1: return cfInternal;
        case 2: return -1;  // no item of the format group selected
        default: return 2 + byte;
    }
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// Every run of characters other than the space, line by line.
std::vector<std::string_view> Tokens(const std::vector<std::string>& lines) {
    std::vector<std::string_view> tokens;
    for (const std::string_view line : lines) {
        std::size_t start = 0;
        while (start <= line.size()) {
            const std::size_t end = std::min(line.find(' ', start), line.size());
            if (end > start) tokens.push_back(line.substr(start, end - start));
            start = end + 1;
        }
    }
    return tokens;
}

// Hexadecimal digits only, with a value that fits 32 bits: at most eight
// digits once the leading zeros are gone.
bool IsAccepted(std::string_view token) {
    for (char c : token)
        if (!IsHexDigit(c)) return false;
    const std::size_t significant = token.find_first_not_of('0');
    return significant == std::string_view::npos || token.size() - significant <= 8;
}

// The file keeps the token's last four (Pronto) or two (internal) digits.
void AppendExpectedBytes(std::string& bytes, std::string_view token, int format) {
    const std::string padded = std::string(4, '0') + std::string(token);
    auto byteEndingAt = [&](std::size_t fromEnd) {
        const std::size_t high = padded.size() - fromEnd;
        return static_cast<char>(HexValue(padded[high]) * 16 + HexValue(padded[high + 1]));
    };
    if (format == cfPronto) {
        bytes += byteEndingAt(4);
        bytes += byteEndingAt(2);
    } else if (format == cfInternal) {
        bytes += byteEndingAt(2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    using namespace tovelka::fuzz;
    const int format = FormatFromByte(data[0]);
    const std::vector<std::string> lines =
        tovelka::SplitIntoLines(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    const std::string binaryPath = FuzzTempDir() + "/code.bin";
    const std::string asciiPath = FuzzTempDir() + "/code.txt";
    std::ofstream(binaryPath, std::ios::binary) << "an older file, longer than some of the new ones";
    tovelka::WriteBinaryCodeFile(lines, format, binaryPath);
    tovelka::WriteASCIICodeFile(lines, asciiPath);
    const std::string binary = ReadWholeFile(binaryPath);
    const std::string ascii = ReadWholeFile(asciiPath);
    const auto files = std::distance(std::filesystem::directory_iterator(FuzzTempDir()), {});
    FUZZ_CHECK(files == 2, "%td files in the folder after writing two", files);
    std::remove(binaryPath.c_str());
    std::remove(asciiPath.c_str());

    std::size_t accepted = 0;
    std::string expected;
    for (const std::string_view token : Tokens(lines)) {
        if (!IsAccepted(token)) continue;
        ++accepted;
        AppendExpectedBytes(expected, token, format);
    }
    const std::size_t bytesPerToken = format == cfPronto ? 2 : format == cfInternal ? 1 : 0;
    FUZZ_CHECK(binary.size() == bytesPerToken * accepted, "format %d, %zu accepted tokens, %zu bytes", format, accepted,
               binary.size());
    FUZZ_CHECK(binary == expected, "format %d: the bytes differ", format);

    std::string joined;
    for (const std::string& line : lines) joined += line;
    FUZZ_CHECK(ascii == joined, "ASCII file of %zu bytes, lines of %zu characters", ascii.size(), joined.size());
    return 0;
}
