#pragma once

#include "codegen/code_line.h"

#include <span>
#include <string>

namespace tovelka {

// The code line of BuildCodeLine in pieces, for lines too long to hold at
// once: CodeLineHeader(format, CodeLinePairTotal(rows)) followed by
// AppendCodeLineRow for every row in order is BuildCodeLine(format,
// rows).Line byte for byte. None of them fails.

// The pairs of all enabled rows that the encoder accepts: the Pronto
// header's third word, worked out without writing any row code.
int CodeLinePairTotal(std::span<const TCodeRow> rows);

// The Pronto header "0000 0070 OOOO RRRR": the pair counts of the once and
// the repeat sequence, four hexadecimal digits each (more above FFFF).
std::string ProntoHeader(int oncePairs, int repeatPairs);

// The header of the layout with that pair total (four hexadecimal digits,
// more when the total is above FFFF); empty for no layout.
std::string CodeLineHeader(int format, int pairTotal);

// Appends what the row adds to the line: nothing for a disabled row, else
// its row code with one space before every token, or a lone space when it
// has no tokens. Returns the row's pair count.
int AppendCodeLineRow(std::string& out, int format, const TCodeRow& row);

}  // namespace tovelka
