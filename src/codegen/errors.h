#pragma once

#include <stdexcept>

namespace tovelka {

// A text that is not a valid integer (see ParseInteger).
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tovelka
