#pragma once

// Whole files as bytes, for tests that check what was written.

#include <string>

namespace tovelka::test {

// Every byte of the file. Throws std::runtime_error naming the path when it
// cannot be opened or read, so a missing file never passes for an empty one.
std::string ReadFileBytes(const std::string& path);

// Makes or replaces the file with exactly these bytes. Throws
// std::runtime_error naming the path when that fails.
void WriteFileBytes(const std::string& path, const std::string& bytes);

// "00 21 03 9D" -> those four bytes: two hexadecimal digits and a separator
// per byte.
std::string HexBytes(const std::string& hex);

}  // namespace tovelka::test
