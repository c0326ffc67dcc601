#pragma once

#include <stdexcept>
#include <string>

namespace tovelka {

// A text that is not a valid integer (see ParseInteger).
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message as the error box shows it: a "." is appended when the message
// is not empty and its last character sorts above ".".
std::string MessageForDisplay(const std::string& message);

}  // namespace tovelka
