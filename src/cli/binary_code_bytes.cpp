#include "cli/binary_code_bytes.h"

#include "codegen/code_format.h"
#include "export/code_bytes.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace tovelka::cli {
namespace {

constexpr std::size_t MaxSignificantDigits = 8;  // FFFFFFFF

// AcceptedTokenValue for a token of any length: one with more than eight
// digits has a value only when all but the last eight are leading zeros, and
// then it is the value of those eight.
std::optional<std::uint32_t> TokenValue(std::string_view token) {
    if (token.size() > MaxSignificantDigits) {
        const std::size_t leading = token.size() - MaxSignificantDigits;
        if (token.find_first_not_of('0') < leading) return std::nullopt;
        if (token.find_first_not_of("0123456789ABCDEFabcdef", leading) != std::string_view::npos) return std::nullopt;
        token.remove_prefix(leading);
    }
    return AcceptedTokenValue(token);
}

}  // namespace

void AppendBinaryCodeBytes(std::string& out, std::string_view text, int format) {
    if (!IsKnownFormat(format)) return;
    std::size_t start = text.find_first_not_of(' ');
    while (start != std::string_view::npos) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (const auto value = TokenValue(text.substr(start, end - start))) {
            if (format == cfPronto) out += static_cast<char>((*value >> 8) & 0xFF);
            out += static_cast<char>(*value & 0xFF);
        }
        start = text.find_first_not_of(' ', end);
    }
}

}  // namespace tovelka::cli
