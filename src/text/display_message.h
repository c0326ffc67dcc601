#pragma once

#include <string>

namespace tovelka {

// The message as the error box shows it: a "." is appended when the message
// is not empty and its last character sorts above ".".
std::string MessageForDisplay(const std::string& message);

}  // namespace tovelka
