/*
 * Converts the window's row texts into numeric rows and builds a code line from them, header first
 * and then each row's code appended to it.
 */
#include "codegen/code_line.h"

#include "codegen/code_line_pieces.h"
#include "codegen/parse_integer.h"

namespace tovelka {
namespace {

std::uint16_t Narrow(std::int32_t value) {
    // Keeps the low 16 bits through the unsigned cast: -1 becomes 65535, and 65536 becomes 0.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

// Any other layout, such as -1, gives no caption.
std::optional<std::string> CaptionForFormat(int format) {
    switch (format) {
        case cfPronto: return std::string(InitialCaption) + " (Pronto format)";
        case cfInternal: return std::string(InitialCaption) + " (internal format)";
        default: return std::nullopt;
    }
}

std::vector<TCodeRow> ConvertRows(std::span<const TRowTexts> rows) {
    std::vector<TCodeRow> converted;
    converted.reserve(rows.size());
    for (const TRowTexts& texts : rows) {
        // A disabled row stays all zero and false, and its texts are never parsed.
        TCodeRow row;
        if (texts.Enabled) {
            row.Enabled = true;
            row.Command = Narrow(ParseInteger(texts.Command));
            row.Delay = Narrow(ParseInteger(texts.Delay));
            row.System = Narrow(ParseInteger(texts.System));
            row.Toggle = texts.Toggle;
        }
        converted.push_back(row);
    }
    return converted;
}

TCodeLine BuildCodeLine(int format, std::span<const TCodeRow> rows) {
    TCodeLine result;
    // The pair total is worked out first, without writing a row code, so the
    // header is written once.
    result.PairTotal = CodeLinePairTotal(rows);
    std::string& line = result.Line;
    line = CodeLineHeader(format, result.PairTotal);
    // Reserves room per row, larger for the internal layout, so appending rows seldom reallocates.
    line.reserve(line.size() + rows.size() * (format == cfInternal ? 5376 : 140));
    for (const TCodeRow& row : rows) AppendCodeLineRow(line, format, row);
    return result;
}

}  // namespace tovelka
