#pragma once

#include "codegen/rc5_decoder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tovelka {

// One named code of a file that holds several (a lircd.conf, a Flipper
// signal file), read back. A code that does not decode carries its error
// and no rows, so the other codes of the file still read.
struct TReadCode {
    std::string Name;
    std::size_t Line = 0;  // where the code's name stands, from 1
    std::vector<TDecodedRow> Rows;
    std::optional<std::string> Error;  // "line L: ...", the whole message
};

}  // namespace tovelka
