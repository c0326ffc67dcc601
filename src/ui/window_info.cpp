/*
 * Chooses between the usage text, the version line and starting the window, by looking for whole
 * arguments anywhere in the list.
 */
#include "ui/window_info.h"

#include <algorithm>

namespace tovelka {
namespace {

const char* const WindowUsageText =
    R"(Usage: tovelka [--help | --version | QT-OPTION ...]

Opens the window that builds the learned code line of up to ten Philips RC5
frames, copies it to the clipboard on every change and saves it as a binary
or ASCII code file.

Options:
  -h, --help   show this text
  --version    show the name and version
Any other argument goes to Qt, e.g. "-style fusion".

Every control is remembered in TOVELKA.INI beside the executable, or where
that folder cannot be written, in $XDG_CONFIG_HOME/tovelka/TOVELKA.INI
(~/.config/tovelka/TOVELKA.INI).

The same code lines on the command line: tovelka-gen --help.
More in the manual pages: man tovelka, man tovelka-gen.
)";

}  // namespace

std::optional<std::string> WindowInfoText(const std::vector<std::string>& args) {
    // Only exact matches count: "--helpx" or "-hv" match nothing, while "-style fusion --help"
    // still gives help.
    const auto given = [&](const char* name) { return std::find(args.begin(), args.end(), name) != args.end(); };
    if (given("--help") || given("-h")) return WindowUsageText;
    // TOVELKA_VERSION must expand to a string literal, which is joined to its neighbours at
    // compile time; the line ends in a newline, as the usage text does.
    if (given("--version")) return std::string("tovelka " TOVELKA_VERSION "\n");
    return std::nullopt;
}

}  // namespace tovelka
