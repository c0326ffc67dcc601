#pragma once

#include "formats/format_table.h"

#include <optional>
#include <string>
#include <vector>

namespace tovelka::cli {

// What one call of tovelka-gen asks for.
struct GenOptions {
    bool Help = false;
    bool Version = false;
    bool Decode = false;
    bool Strict = false;  // --decode reads captures as frames from end to end
    const formats::TFormat* Format = &formats::DefaultFormat();
    bool FormatGiven = false;
    bool Repeat = false;                  // Pronto frames in the repeat sequence
    std::optional<std::string> FromPath;  // "-" is standard input
    std::optional<std::string> BatchPath;
    std::optional<std::string> SettingsPath;
    std::optional<std::string> OutputPath;  // -o: the text goes there instead of standard output
    std::optional<std::string> BinaryPath;
    std::optional<std::string> AsciiPath;
    std::vector<std::string> Positional;  // rows, or code tokens with --decode
};

// A command line that cannot be understood; its message is printed with the usage hint.
struct UsageError {
    std::string Message;
};

// Throws UsageError. With --help or --version the rules between the other
// options are not checked (--help outranks --version); a malformed option
// still is.
GenOptions ParseCommandLine(const std::vector<std::string>& args);

// The --help text; its formats are the table's.
std::string UsageText();
// "tovelka-gen VERSION" and a newline; VERSION is the project's version.
extern const char* const VersionText;

}  // namespace tovelka::cli
