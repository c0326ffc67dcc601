#pragma once

#include <string>
#include <string_view>

namespace tovelka {

// The text with every byte a terminal could take as a command written as
// "\xHH" (two upper-case hexadecimal digits per byte): bytes below 0x20
// (line feeds too), 0x7F, each byte of a C1 control U+0080..U+009F, and each
// byte that is not part of well-formed UTF-8. Everything else, a backslash
// included, stays as it is. Never fails.
std::string QuotedForTerminal(std::string_view text);

// Whether QuotedForTerminal leaves the text as it is: no control byte and
// nothing that is not well-formed UTF-8.
bool IsPrintableText(std::string_view text);

}  // namespace tovelka
