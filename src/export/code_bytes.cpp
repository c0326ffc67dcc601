/*
 * Turns code lines into file contents. The binary form keeps only tokens that read as hexadecimal
 * and packs each one into bytes by format; the ASCII form joins the lines as they are.
 */
#include "export/code_bytes.h"

#include "codegen/code_format.h"
#include "codegen/parse_integer.h"

#include <algorithm>

namespace tovelka {
namespace {

// For cfPronto, 0x1234 gives bytes 0x12 then 0x34, and 0x12345 keeps its low 16 bits as 0x23,
// 0x45. For cfInternal, 0x1FF gives 0xFF.
void AppendTokenBytes(std::string& bytes, std::uint32_t value, int format) {
    if (format == cfPronto) {
        bytes += static_cast<char>((value >> 8) & 0xFF);
        bytes += static_cast<char>(value & 0xFF);
    } else if (format == cfInternal) {
        bytes += static_cast<char>(value & 0xFF);
    }
}

}  // namespace

std::optional<std::uint32_t> AcceptedTokenValue(std::string_view token) {
    // "$" makes the shared conversion read the token as hexadecimal digits
    // and nothing else, up to FFFFFFFF.
    std::string hexadecimal = "$";
    hexadecimal += token;
    const std::optional<std::int32_t> value = TryParseInteger(hexadecimal);
    if (!value) return std::nullopt;
    // Converting the signed result to 32 unsigned bits works modulo 2^32, so any bit pattern the
    // conversion returns comes back as the same 32 bits.
    return static_cast<std::uint32_t>(*value);
}

std::string BinaryCodeBytes(const std::vector<std::string>& lines, int format) {
    std::string bytes;
    for (const std::string& line : lines) {
        const std::string_view text = line;
        std::size_t start = text.find_first_not_of(' ');
        while (start != std::string_view::npos) {
            // find gives npos after the last token, and min turns it into the line's end. A tab is
            // no separator and stays inside the token.
            const std::size_t end = std::min(text.find(' ', start), text.size());
            if (const auto value = AcceptedTokenValue(text.substr(start, end - start)))
                AppendTokenBytes(bytes, *value, format);
            start = text.find_first_not_of(' ', end);
        }
    }
    return bytes;
}

std::string ASCIICodeBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    // Lines are joined with no separator and nothing added at the end.
    for (const std::string& line : lines) bytes += line;
    return bytes;
}

}  // namespace tovelka
