#pragma once

// The formats of the table driven as tovelka-gen drives them, for the
// targets that fuzz every row of the table without naming one.

#include "codegen/code_line.h"
#include "formats/format.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovelka::fuzz {

struct TNamedRows {
    std::string Name;
    std::vector<TCodeRow> Rows;
};

// What a writer made of some codes: the text, and for each code whether
// the format refused it (nothing of it written) or wrote it as a comment.
struct TWrittenCodes {
    std::string Text;
    std::vector<std::optional<std::string>> Refused;  // the writer's reason
    std::vector<bool> NoFrame;
};

// Begin, Check and Code for every code in order, then End, as a batch
// writes them.
TWrittenCodes WriteCodes(const formats::TFormat& format, const std::vector<TNamedRows>& codes,
                         formats::TWriterOptions options = {});

// Both ways --decode reads captures: finding the frames among the rest
// (as it does by default), and strictly (--strict).
inline constexpr std::array<formats::TReaderOptions, 2> Readings = {
    formats::TReaderOptions{.Strict = false},
    formats::TReaderOptions{.Strict = true},
};

// Every code the format's reader gives for the lines, the last numbered
// lines.size(). Throws EDecodeError where the reader does; the codes given
// before it are in given then.
void ReadLines(const formats::TFormat& format, const std::vector<std::string>& lines,
               const formats::TReaderOptions& reading, std::vector<formats::TReadCode>& given);
std::vector<formats::TReadCode> ReadText(const formats::TFormat& format, std::string_view text,
                                         const formats::TReaderOptions& reading);

// The first format of the table whose shape the line shows, nullptr for
// none: the format --decode reads it with.
const formats::TFormat* ShapeOf(std::string_view line);

// What --decode prints for a code that reads: a named code as a batch
// line, an unnamed one a row a line; rejected rows print nothing.
std::string PrintedCode(const formats::TReadCode& code);

// The warnings --decode prints for what the reading of a code skipped or
// merged, in order, before the warnings about its rows.
std::string PrintedWarnings(const formats::TReadCode& code);

// Whether --batch writes every code under the name it has in this format:
// names --decode prints as they are (printable, no blank at either end),
// which the format takes, and which differ where they must.
bool BatchTakesNames(const formats::TFormat& format, const std::vector<formats::TReadCode>& codes);

// A message as tovelka-gen prints it on stderr.
std::string Message(std::string_view text);

// The rows as TCodeRow, for writing them again.
std::vector<TCodeRow> RowsToMake(const std::vector<TDecodedRow>& rows);

}  // namespace tovelka::fuzz
