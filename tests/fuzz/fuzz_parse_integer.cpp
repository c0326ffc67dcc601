// ParseInteger on any text: a value, or EConvertError with exactly
// "'<text>' is not a valid integer value". A value formatted back (decimal
// and "$" hexadecimal) parses to itself, and a reference reading of the
// same rules, built on std::from_chars, agrees on every text.

#include "codegen/errors.h"
#include "codegen/parse_integer.h"
#include "fuzz_check.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

using tovelka::EConvertError;
using tovelka::ParseInteger;
using tovelka::TryParseInteger;

// Digits only, all of them consumed, at most maxValue.
std::optional<std::uint64_t> ReadDigits(std::string_view digits, int base, std::uint64_t maxValue) {
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error != std::errc() || end != digits.data() + digits.size() || value > maxValue) return std::nullopt;
    return value;
}

std::optional<std::int32_t> ReferenceParse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::size_t prefix = 0;
    if (text.starts_with("0x") || text.starts_with("0X"))
        prefix = 2;
    else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        prefix = 1;
    if (prefix > 0) {
        const auto value = ReadDigits(text.substr(prefix), 16, 0xFFFFFFFFu);
        if (!value) return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
    }
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    const auto magnitude = ReadDigits(text, 10, negative ? 2147483648u : 2147483647u);
    if (!magnitude) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*magnitude)
                                              : static_cast<std::int64_t>(*magnitude));
}

std::string Hex(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "$%X", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::optional<std::int32_t> parsed;
    try {
        parsed = ParseInteger(text);
    } catch (const EConvertError& error) {
        // what() is a C string: a text with a NUL byte shows up to it.
        const std::string expected = "'" + text + "' is not a valid integer value";
        FUZZ_CHECK(error.what() == expected.substr(0, expected.find('\0')), "message \"%s\"", error.what());
    }

    FUZZ_CHECK(TryParseInteger(text) == parsed, "TryParseInteger disagrees with ParseInteger");
    const std::optional<std::int32_t> reference = ReferenceParse(text);
    FUZZ_CHECK(reference == parsed, "reference %s, ParseInteger %s",
               reference ? std::to_string(*reference).c_str() : "invalid",
               parsed ? std::to_string(*parsed).c_str() : "invalid");

    if (parsed) {
        const std::string decimal = std::to_string(*parsed);
        FUZZ_CHECK(ParseInteger(decimal) == *parsed, "%s does not read back", decimal.c_str());
        FUZZ_CHECK(ParseInteger(Hex(*parsed)) == *parsed, "%s does not read back", Hex(*parsed).c_str());
    }
    return 0;
}
