#pragma once

#include <string>

namespace tovelka {

// The executable's file name without folder and extension, every character
// after the first in lower case: "/opt/x/TOVELKA.bin" gives "Tovelka".
std::string ApplicationTitleFromPath(const std::string& executablePath);

}  // namespace tovelka
