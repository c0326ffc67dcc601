#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tovelka {

// What tovelka prints instead of opening its window, so that it needs no
// display: the usage for "--help" or "-h", or "tovelka VERSION" for
// "--version" (help wins when both are given). Any other argument is Qt's
// (e.g. "-style fusion") and gives nothing: the window starts as usual.
// args are without the program name. Never throws beyond std::bad_alloc.
std::optional<std::string> WindowInfoText(const std::vector<std::string>& args);

}  // namespace tovelka
