/*
 * Walks the rows once and prints one warning per out-of-range value and one per delay beyond the
 * format's lead-out, then returns how many it printed.
 */
#include "cli/row_warnings.h"

#include "cli/messages.h"
#include "codegen/rc5_encoder.h"

namespace tovelka::cli {

std::size_t WarnAboutRows(const formats::TRowSequence& rows, const formats::TFormat& format,
                          const std::string& where, TMessages& messages) {
    std::size_t warnings = 0;
    std::size_t number = 0;
    rows.ForEach([&](const TCodeRow& row) {
        // The count comes before the enabled check, so disabled rows keep their place and row 3 is
        // always the third row.
        ++number;
        if (!row.Enabled) return;
        const std::string which = where + "warning: row " + std::to_string(number) + ": ";
        auto warn = [&](const char* what, unsigned value, unsigned max) {
            messages.Print(which + what + ' ' + std::to_string(value) + " is out of range (0 to " +
                           std::to_string(max) + "); the row gives no code");
            ++warnings;
        };
        if (row.System > MaxSystem) warn("system", row.System, MaxSystem);
        if (row.Command > MaxCommand) warn("command", row.Command, MaxCommand);
        if (row.Delay > MaxDelay) warn("delay", row.Delay, MaxDelay);
        const auto& leadOut = format.LeadOut;
        // This applies only to a row IsInRange accepts, so a row that gives no code is not also
        // told its delay saturates; formats without a lead-out never get this warning.
        if (leadOut && IsInRange(row.System, row.Command, row.Delay) && row.Delay > leadOut->LongestDelay) {
            messages.Print(which + "delay " + std::to_string(row.Delay) +
                           " ms is longer than a lead-out holds; it is saturated at " +
                           std::string(leadOut->WrittenAs) + ", " + std::to_string(leadOut->LongestDelay) + " ms");
            ++warnings;
        }
    });
    return warnings;
}

}  // namespace tovelka::cli
