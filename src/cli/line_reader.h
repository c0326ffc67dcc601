#pragma once

#include "cli/text_source.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tovelka::cli {

// The lines of a text, one at a time, split as SplitIntoLines splits a whole
// text: at LF, CR LF or CR; a line break at the very end starts no further
// line, and an empty text has no line. Holds one read buffer and the
// current line, never more.
class TLineReader {
public:
    TLineReader(TTextSource& source, std::size_t maxLineBytes);

    // The next line, without its line end, into line; false after the last.
    // Throws EReadError "cannot read <input>: line N is longer than <limit>"
    // when a line would exceed maxLineBytes, or when the source fails.
    bool Next(std::string& line);

    // The number of the line Next gave last, from 1.
    std::size_t LineNumber() const { return number_; }

    // The input as messages name it (see TTextSource::Name).
    const std::string& InputName() const { return source_.Name(); }

private:
    TTextSource& source_;
    std::size_t maxLineBytes_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    bool afterCarriageReturn_ = false;  // a LF right here ends no line
    std::size_t number_ = 0;
};

// "64 MiB" for whole mebibytes, otherwise "N bytes".
std::string SizeText(std::size_t bytes);

}  // namespace tovelka::cli
