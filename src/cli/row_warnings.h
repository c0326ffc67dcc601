#pragma once

#include "formats/format.h"

#include <cstddef>
#include <string>

namespace tovelka::cli {

class TMessages;

// The code a row that is not quite right still gives, said on stderr: a row
// the range check leaves out (its value and the range), and a delay whose
// lead-out is saturated (what the format writes it as). Each message starts
// with where (e.g. "line 4: ", or nothing). Returns how many warnings it gave.
std::size_t WarnAboutRows(const formats::TRowSequence& rows, const formats::TFormat& format,
                          const std::string& where, TMessages& messages);

}  // namespace tovelka::cli
