#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tovelka {

// Converts a text to a 32-bit signed integer: leading spaces, then either a
// decimal number with an optional sign, or hexadecimal digits after "$",
// "x", "X", "0x" or "0X" (up to FFFFFFFF, the upper half read as negative).
// Nothing may follow the digits. Throws EConvertError with the message
// "'<text>' is not a valid integer value" for any other text.
std::int32_t ParseInteger(std::string_view text);

// The same rules, answering "not a number" instead of throwing.
std::optional<std::int32_t> TryParseInteger(std::string_view text);

}  // namespace tovelka
