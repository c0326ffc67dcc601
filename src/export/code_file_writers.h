#pragma once

#include <string>
#include <vector>

namespace tovelka {

// Writes the hexadecimal tokens of the lines as bytes: two per token (low 16
// bits, high byte first) for cfPronto, one (low 8 bits) for cfInternal, none
// for any other format. Throws EInOutError.
void WriteBinaryCodeFile(const std::vector<std::string>& lines, int format, const std::string& path);

// Writes the characters of the lines, with nothing between or after them.
// Throws EInOutError.
void WriteASCIICodeFile(const std::vector<std::string>& lines, const std::string& path);

}  // namespace tovelka
