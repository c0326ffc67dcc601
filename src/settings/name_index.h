#pragma once

#include "settings/ascii_case.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tovelka {

// The first item of a list for each name, A to Z in either case, found by
// one hash of the name whatever the list's length. The list is seen through
// nameOf(i), which gives item i's name; the index keeps only item numbers, so
// the same list (and nameOf) must be passed to Find. Never fails but for
// std::bad_alloc.
class TNameIndex {
public:
    TNameIndex() = default;

    template <typename TNameOf>
    TNameIndex(std::size_t count, const TNameOf& nameOf) {
        if (count == 0) return;
        if (count >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many names to index");
        slots_.assign(std::bit_ceil(2 * count), 0);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t item = 0; item < count; ++item) {
            const std::string_view name = nameOf(item);
            std::size_t slot = HashIgnoringCase(name) & mask;
            while (slots_[slot] != 0 && !SameTextIgnoringCase(nameOf(slots_[slot] - 1), name)) slot = (slot + 1) & mask;
            if (slots_[slot] == 0) slots_[slot] = static_cast<std::uint32_t>(item + 1);  // a later one stays unseen
        }
    }

    // The first item named so, or std::string::npos.
    template <typename TNameOf>
    std::size_t Find(std::string_view name, const TNameOf& nameOf) const {
        if (slots_.empty()) return std::string::npos;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = HashIgnoringCase(name) & mask; slots_[slot] != 0; slot = (slot + 1) & mask)
            if (SameTextIgnoringCase(nameOf(slots_[slot] - 1), name)) return slots_[slot] - 1;
        return std::string::npos;
    }

private:
    std::vector<std::uint32_t> slots_;  // item + 1, 0 for a free slot; at most half of them taken
};

}  // namespace tovelka
