#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tovelka {

// The letters A to Z as a to z; every other byte as it is.
constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares two names with the letters A to Z equal to a to z and every other
// byte compared as it is: the rule for control names, INI sections and keys.
inline bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// A hash under which names that SameTextIgnoringCase calls equal are equal
// (64-bit FNV-1a over the lowered bytes).
inline std::uint64_t HashIgnoringCase(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(LowerAscii(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace tovelka
