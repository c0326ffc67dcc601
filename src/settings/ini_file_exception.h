#pragma once

#include <stdexcept>

namespace tovelka {

// The settings file could not be written.
class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tovelka
