#pragma once

#include <string_view>

namespace tovelka {

// Compares two names with the letters A to Z equal to a to z and every other
// byte compared as it is: the rule for control names, INI sections and keys.
inline bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace tovelka
