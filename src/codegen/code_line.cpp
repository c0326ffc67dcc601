#include "codegen/code_line.h"

#include "codegen/hex.h"
#include "codegen/parse_integer.h"
#include "codegen/rc5_encoder.h"

namespace tovelka {
namespace {

std::uint16_t Narrow(std::int32_t value) { return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)); }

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
    std::string body;
    int total = 0;
    for (const TCodeRow& row : rows) {
        if (!row.Enabled) continue;
        const TRowCode code = BuildRC5Code(static_cast<TCodeFormat>(format), row.Toggle, row.System, row.Command, row.Delay);
        body += ' ';
        body += code.Code;
        total += code.PairCount;
    }

    TCodeLine result;
    result.PairTotal = total;
    if (format == cfPronto) {
        result.Line.reserve(ProntoHeaderPrefix.size() + 9 + body.size());
        result.Line += ProntoHeaderPrefix;
        AppendHexWord(result.Line, static_cast<unsigned>(total));
        result.Line += " 0000";
    } else if (format == cfInternal) {
        result.Line.reserve(InternalHeader.size() + body.size());
        result.Line += InternalHeader;
    }
    result.Line += body;
    return result;
}

}  // namespace tovelka
