/*
 * Each message becomes one stderr line, program name first and message quoted; a usage error adds
 * a hint line.
 */
#include "cli/messages.h"

#include "text/printable_text.h"

#include <ostream>

namespace tovelka::cli {

void TMessages::Print(std::string_view message) {
    err_ << "tovelka-gen: " << QuotedForTerminal(message) << '\n';
}

void TMessages::PrintUsageError(std::string_view message) {
    Print(message);
    err_ << "Try 'tovelka-gen --help' for more information.\n";
}

}  // namespace tovelka::cli
