#include "codegen/code_line.h"

#include "codegen/code_line_pieces.h"
#include "codegen/hex.h"
#include "codegen/parse_integer.h"

namespace tovelka {
namespace {

std::uint16_t Narrow(std::int32_t value) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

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
    std::string& line = result.Line;
    if (format == cfPronto) {
        // The pair total is only known once the rows are written; a four-digit placeholder is
        // patched afterwards (a total above FFFF, possible only from the command line, widens it).
        line.reserve(ProntoHeaderPrefix.size() + 9 + rows.size() * 140);
        line += ProntoHeaderPrefix;
        line += "0000 0000";
    } else if (format == cfInternal) {
        line.reserve(InternalHeader.size() + rows.size() * 5376);
        line += InternalHeader;
    }

    for (const TCodeRow& row : rows) result.PairTotal += AppendCodeLineRow(line, format, row);

    if (format == cfPronto) {
        std::string total;
        AppendHexWord(total, static_cast<unsigned>(result.PairTotal));
        line.replace(ProntoHeaderPrefix.size(), 4, total);
    }
    return result;
}

}  // namespace tovelka
