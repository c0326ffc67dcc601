#pragma once

#include <string>

namespace tovelka {

// Upper-case, zero-padded hexadecimal, appended to out.
void AppendHexByte(std::string& out, unsigned value);  // two digits, value < 0x100
void AppendHexWord(std::string& out, unsigned value);  // four digits or more

}  // namespace tovelka
