#pragma once

#include "formats/format.h"

#include <span>
#include <string_view>

namespace tovelka::formats {

// Every format tovelka-gen writes and reads, in the order --help lists
// them; the first is the default. The order is also the order in which
// --decode tries their shapes on a text's first shaped line.
std::span<const TFormat* const> Formats();

// The format of that --format name; nullptr for none.
const TFormat* FindFormat(std::string_view name);

const TFormat& DefaultFormat();

// "pronto, internal, raw, ... or flipper": the names for a message.
std::string FormatNameList();

}  // namespace tovelka::formats
