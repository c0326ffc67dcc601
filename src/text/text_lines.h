#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovelka {

// Splits a text into lines as the code text area does: lines end at LF,
// CR LF or CR; a line break at the very end starts no further line, and an
// empty text has no line.
std::vector<std::string> SplitIntoLines(std::string_view text);

}  // namespace tovelka
