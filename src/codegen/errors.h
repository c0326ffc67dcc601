#pragma once

#include <stdexcept>
#include <string>

namespace tovelka {

// An error whose message may quote outside text, NUL bytes included:
// Message() is the whole message, while what() (a C string) would stop at
// the first NUL.
class EQuotingError : public std::runtime_error {
public:
    explicit EQuotingError(const std::string& message) : std::runtime_error(message), message_(message) {}
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// A text that is not a valid integer (see ParseInteger).
class EConvertError : public EQuotingError {
public:
    using EQuotingError::EQuotingError;
};

}  // namespace tovelka
