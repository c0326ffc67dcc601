#pragma once

namespace tovelka {

// The output layout. It is always the item index of the window's format
// group, so any other value (-1 when no item is selected) is possible and
// means "no layout": the encoder then writes no tokens.
enum TCodeFormat : int {
    cfPronto = 0,
    cfInternal = 1,
};

inline bool IsKnownFormat(int format) {
    return format == cfPronto || format == cfInternal;
}

}  // namespace tovelka
