#pragma once

#include "codegen/errors.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tovelka {

// A text that is not a valid code, thrown by every reader of codes. The
// message begins with the place, as "token N: " (or "line N: ", "value N: "
// for the other formats), and says what was expected there.
class EDecodeError : public EQuotingError {
public:
    EDecodeError(std::size_t token, const std::string& message) : EDecodeError("token", token, message) {}
    EDecodeError(std::string_view placeName, std::size_t place, const std::string& message)
        : EQuotingError(std::string(placeName) + ' ' + std::to_string(place) + ": " + message), place_(place) {}
    // An error that names its place in its own words ("line 4: code 'X': ...").
    explicit EDecodeError(const std::string& message) : EQuotingError(message), place_(0) {}

    std::size_t Place() const { return place_; }

private:
    std::size_t place_;
};

}  // namespace tovelka
