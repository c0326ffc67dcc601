#pragma once

// tovelka-gen run in process, and the rows --decode prints, for the targets
// that check what the tool prints against what the library reads.

#include "cli/tovelka_gen.h"
#include "codegen/rc5_decoder.h"
#include "formats/format.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tovelka::fuzz {

struct TToolRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs the tool with input as standard input; aborts unless everything on
// stderr is printable.
TToolRun RunTool(const std::vector<std::string>& args, const std::string& input, const cli::TInputLimits& limits = {});

// tovelka-gen --decode --from -, with --strict where the reading is.
TToolRun RunDecode(const std::string& text, const cli::TInputLimits& limits = {},
                   const formats::TReaderOptions& reading = {});

std::size_t Count(std::string_view text, std::string_view what);

// The lines of err that warn about a saturated lead-out (counted by their
// end, which no code name can reach).
std::size_t SaturatedWarnings(const std::string& err);

// The lines of err that warn about an empty row code (counted by their end).
std::size_t RejectedWarnings(const std::string& err);

// "SYSTEM,COMMAND,DELAY,TOGGLE", as --decode prints a row.
std::string RowText(const TDecodedRow& row);

// The rows of the frames among rows, as --decode prints them: one line each.
std::string RowLines(const std::vector<TDecodedRow>& rows);

// A printed "SYSTEM,COMMAND,DELAY,TOGGLE" read back; aborts unless it is in
// exactly that form, with a system, a command and a toggle RC5 can carry.
TDecodedRow ParsePrintedRow(std::string_view text);

}  // namespace tovelka::fuzz
