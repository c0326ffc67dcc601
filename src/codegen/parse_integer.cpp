/*
 * Converts text to a 32-bit signed integer in two layers. TryParseInteger skips leading spaces,
 * picks hexadecimal or decimal from the prefix and hands the remaining digits to a helper that
 * answers nullopt for a bad character, missing digits or overflow. ParseInteger turns that nullopt
 * into EConvertError.
 */
#include "codegen/parse_integer.h"

#include "codegen/errors.h"

#include <string>

namespace tovelka {
namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::int32_t> ParseHexDigits(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        // Checking the bound after every digit keeps value at most 0xFFFFFFFF before the next
        // multiply, so the 64-bit accumulator cannot overflow.
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu) return std::nullopt;  // leading zeros never get here
    }
    // Values above 7FFFFFFF wrap into the negatives: "FFFFFFFF" gives -1 and "80000000" gives
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // The negative limit is one larger, so "-2147483648" is accepted while "2147483648" is not.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit) return std::nullopt;
    }
    // Negating in 64 bits keeps a magnitude of 2147483648 from overflowing before it narrows to
    // the int32 minimum.
    const std::int64_t signedValue = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(signedValue);
}

}  // namespace

std::optional<std::int32_t> TryParseInteger(std::string_view text) {
    // Only leading spaces are skipped; empty or all-space text gives nullopt, and a trailing space
    // fails in the digit loops.
    const std::size_t firstNonBlank = text.find_first_not_of(' ');
    if (firstNonBlank == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(firstNonBlank);

    // "0x" cannot match these one-character prefixes because it starts with '0'; a prefix with no
    // digits after it gives nullopt.
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) return ParseHexDigits(rest.substr(1));
    if (rest.starts_with("0x") || rest.starts_with("0X")) return ParseHexDigits(rest.substr(2));
    return ParseDecimal(rest);
}

std::int32_t ParseInteger(std::string_view text) {
    if (const auto value = TryParseInteger(text)) return *value;
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace tovelka
