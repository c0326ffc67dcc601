#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovelka {

// The value of a token that a binary code file takes: hexadecimal digits
// only (either case, any number of leading zeros) worth at most FFFFFFFF.
// Any other token (a sign, a "0x" or "$" prefix, a tab inside, 2^32 or more)
// has no value and is skipped by the binary file.
std::optional<std::uint32_t> AcceptedTokenValue(std::string_view token);

// The content of a binary code file: for each accepted token, in the order
// of the tokens within each line and of the lines, its low 16 bits high byte
// first (cfPronto) or its low 8 bits (cfInternal); any other format gives
// nothing. Tokens are separated by the space character alone and never run
// across a line end.
std::string BinaryCodeBytes(const std::vector<std::string>& lines, int format);

// The content of an ASCII code file: the lines' characters with nothing
// between the lines and nothing after the last.
std::string ASCIICodeBytes(const std::vector<std::string>& lines);

}  // namespace tovelka
