#pragma once

#include <stdexcept>
#include <string>

namespace tovelka::cli {

// An input that could not be read (exit status 1). The message names the
// input and the reason, e.g. "cannot read 'code.txt': Is a directory".
class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tovelka::cli
