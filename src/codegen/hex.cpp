/*
 * Writes upper-case hex from a digit table; a word gets at least four digits, widening up to eight
 * as needed, so 0x70 gives "0070" and 0x12345 gives "12345".
 */
#include "codegen/hex.h"

namespace tovelka {
namespace {
constexpr char Digits[] = "0123456789ABCDEF";
}

void AppendHexByte(std::string& out, unsigned value) {
    out += Digits[(value >> 4) & 0xF];
    out += Digits[value & 0xF];
}

void AppendHexWord(std::string& out, unsigned value) {
    int digits = 4;
    while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
    for (int d = digits - 1; d >= 0; --d) out += Digits[(value >> (4 * d)) & 0xF];
}

}  // namespace tovelka
