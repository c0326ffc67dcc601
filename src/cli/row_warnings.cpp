#include "cli/row_warnings.h"

#include "cli/messages.h"
#include "cli/tovelka_gen.h"
#include "codegen/code_line_pieces.h"
#include "codegen/rc5_decoder.h"
#include "codegen/rc5_encoder.h"

namespace tovelka::cli {
namespace {

struct TSaturation {
    std::uint32_t LongestDelay = 0;
    const char* LeadOut = "";
};

// Every format but the internal layout times its lead-outs as Pronto words.
std::optional<TSaturation> SaturationOf(TOutputFormat format, int layout) {
    if (LayoutOf(format) < 0 || layout == cfPronto) return TSaturation{MaxProntoDelay, "FFFF"};
    if (layout == cfInternal) return TSaturation{MaxInternalDelay, "FF FF"};
    return std::nullopt;  // no layout: no lead-out is written
}

}  // namespace

std::size_t WarnAboutRows(std::span<const TCodeRow> rows, TOutputFormat format, int layout, const std::string& where,
                          TMessages& messages) {
    const std::optional<TSaturation> saturation = SaturationOf(format, layout);
    std::size_t warnings = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TCodeRow& row = rows[i];
        if (!row.Enabled) continue;
        const std::string which = where + "warning: row " + std::to_string(i + 1) + ": ";
        auto warn = [&](const char* what, unsigned value, unsigned max) {
            messages.Print(which + what + ' ' + std::to_string(value) + " is out of range (0 to " +
                           std::to_string(max) + "); the row gives no code");
            ++warnings;
        };
        if (row.System > MaxSystem) warn("system", row.System, MaxSystem);
        if (row.Command > MaxCommand) warn("command", row.Command, MaxCommand);
        if (row.Delay > MaxDelay) warn("delay", row.Delay, MaxDelay);
        if (saturation && IsInRange(row.System, row.Command, row.Delay) && row.Delay > saturation->LongestDelay) {
            messages.Print(which + "delay " + std::to_string(row.Delay) +
                           " ms is longer than a lead-out holds; it is " + "saturated at " + saturation->LeadOut +
                           ", " + std::to_string(saturation->LongestDelay) + " ms");
            ++warnings;
        }
    }
    return warnings;
}

void CheckProntoPairCount(std::span<const TCodeRow> rows) {
    const long total = CodeLinePairTotal(rows);
    if (total > MaxProntoPairs)
        throw ECodeRefused{"the code has " + std::to_string(total) + " burst pairs; a Pronto code counts at most " +
                           std::to_string(MaxProntoPairs) + " (FFFF), so no tool would read it"};
}

}  // namespace tovelka::cli
