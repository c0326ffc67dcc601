#pragma once

#include "cli/command_line.h"
#include "codegen/code_line.h"

#include <cstddef>
#include <span>
#include <string>

namespace tovelka::cli {

class TMessages;

// The code a row that is not quite right still gives, said on stderr: a row
// the range check leaves out (its value and the range), and a delay whose
// lead-out is saturated (what it is written as). Each message starts with
// where (e.g. "line 4: ", or nothing). Returns how many warnings it gave.
// layout is the layout written (-1 for none) when format is a layout.
std::size_t WarnAboutRows(std::span<const TCodeRow> rows, TOutputFormat format, int layout, const std::string& where,
                          TMessages& messages);

// The most burst pairs a Pronto line can count in its four hexadecimal
// digits.
inline constexpr int MaxProntoPairs = 0xFFFF;

// Throws ECodeRefused when the rows would need a Pronto pair count of more
// than four digits, which no tool reads.
void CheckProntoPairCount(std::span<const TCodeRow> rows);

}  // namespace tovelka::cli
