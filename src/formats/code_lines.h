#pragma once

#include "formats/format.h"

namespace tovelka::formats {

// The window's two layouts as formats: the Pronto learned code and the
// internal byte layout, one code line per code. The lines themselves are
// the core's (codegen/code_line_pieces.h, codegen/rc5_decoder.h).
extern const TFormat ProntoFormat;
extern const TFormat InternalFormat;

// The code-line format of a window layout index: Pronto, internal, or (any
// other index, which only a settings file brings) the line with no layout,
// which is no row of the table: the body alone, one space per enabled row.
const TFormat& CodeLineFormatOfLayout(int layout);

// The most burst pairs a Pronto line can count in its four hexadecimal
// digits.
inline constexpr long MaxProntoPairs = 0xFFFF;

}  // namespace tovelka::formats
