#pragma once

// What tovelka-gen prints on stderr must never act on a terminal: no control
// byte but the line feed that ends each message, no C1 control, nothing
// that is not UTF-8.

#include "text/printable_text.h"
#include "fuzz_check.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tovelka::fuzz {

inline void CheckPrintableMessages(std::string_view err) {
    for (std::size_t at = 0; at < err.size(); ++at) {
        const auto byte = static_cast<unsigned char>(err[at]);
        FUZZ_CHECK((byte >= 0x20 || byte == '\n') && byte != 0x7F, "byte %02X at %zu of stderr", byte, at);
        FUZZ_CHECK(!(byte == 0xC2 && at + 1 < err.size() && static_cast<unsigned char>(err[at + 1]) <= 0x9F),
                   "a C1 control at %zu of stderr", at);
    }
    // A line with anything left to quote holds a byte outside UTF-8.
    for (std::size_t start = 0; start < err.size();) {
        const std::size_t end = std::min(err.find('\n', start), err.size());
        const std::string_view line = err.substr(start, end - start);
        FUZZ_CHECK(tovelka::QuotedForTerminal(line) == line, "stderr line \"%s\" is not UTF-8",
                   tovelka::QuotedForTerminal(line).c_str());
        start = end + 1;
    }
}

}  // namespace tovelka::fuzz
