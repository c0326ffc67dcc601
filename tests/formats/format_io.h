#pragma once

// A format's writer and reader driven as tovelka-gen drives them, for the
// tests of every format.

#include "formats/format.h"

#include <string>
#include <string_view>
#include <vector>

namespace tovelka::test {

using formats::TFormat;
using formats::TReadCode;
using formats::TReaderOptions;
using formats::TWriterOptions;

struct TNamedRows {
    std::string Name;
    std::vector<TCodeRow> Rows;
};

// The text the format writes for the codes, in order, as a batch writes
// them (Begin, Check and Code for each, End).
std::string WriteText(const TFormat& format, const std::vector<TNamedRows>& codes, TWriterOptions options = {});
// One code, named CODE_1.
std::string WriteText(const TFormat& format, const std::vector<TCodeRow>& rows);

// Every code the reader gives for the text, its lines split at LF. Throws
// EDecodeError where the reader does.
std::vector<TReadCode> ReadCodes(const TFormat& format, std::string_view text, TReaderOptions options = {});

// The rows of every code in order; the first code that carries an error
// throws it as EDecodeError.
std::vector<TDecodedRow> ReadRows(const TFormat& format, std::string_view text, TReaderOptions options = {});

}  // namespace tovelka::test
