#include "cli/command_line.h"

#include "codegen/code_format.h"

namespace tovelka::cli {

const char* const UsageText =
    R"(Usage:
  tovelka-gen [--format pronto|internal] [--binary FILE] [--ascii FILE] [ROW ...]
  tovelka-gen [--format pronto|internal] --from FILE (--binary FILE | --ascii FILE)
  tovelka-gen --settings FILE [--binary FILE] [--ascii FILE]
  tovelka-gen --decode [--from FILE | CODE ...]

Builds the learned code line of a sequence of Philips RC5 frames, exactly as
the tovelka window does, and prints it followed by a newline.

Each ROW is one enabled frame:  SYSTEM,COMMAND[,DELAY[,TOGGLE]]
  SYSTEM   RC5 system address, 0 to 31
  COMMAND  RC5 command, 0 to 127
  DELAY    pause after the frame in milliseconds, 0 to 5000 (default 25)
  TOGGLE   toggle bit, 0 or 1 (default 0)
Numbers are decimal with an optional sign, or hexadecimal after "$", "x"
or "0x"; each keeps its low 16 bits. A row out of range gives no tokens (the
line keeps its separating space) and a warning. No ROW gives the header alone.

Options:
  --format pronto|internal  layout of the code line and of the binary file
                            (default pronto)
  --binary FILE             also write the code as a binary file: each token
                            as two bytes (pronto) or one byte (internal)
  --ascii FILE              also write the code's characters unchanged
  --from FILE               take the lines of an existing text ("-" for
                            standard input) instead of rows, e.g. an edited
                            code or an ASCII code file; nothing is printed
  --settings FILE           build the code from a saved TOVELKA.INI, as the
                            window shows it after loading that file
  --decode                  read code lines (from --from, or the CODE
                            arguments joined by spaces) back into rows, one
                            SYSTEM,COMMAND,DELAY,TOGGLE line per frame, in
                            either layout; Pronto lines of other tools (any
                            carrier, frames in the repeat part) are read too.
                            A line that is not a valid code prints nothing
                            but an error naming the token; the other lines
                            still print, and the exit status is 3. An empty
                            row code (a rejected row) prints nothing and a
                            warning; a saturated lead-out prints the longest
                            delay that fits and a warning
  -h, --help                show this text
  --version                 show the name and version

Exit status: 0 success, 1 file error, 2 bad command line or a number that is
not valid, 3 a code line that --decode cannot read.

Examples:
  tovelka-gen 0,12 5,12,100,1
  tovelka-gen --format internal --binary code.bin 0,12
  tovelka-gen --from code.txt --format internal --binary code.bin
  tovelka-gen --format pronto $(tovelka-gen --decode --from code.txt)
)";

const char* const VersionText = "tovelka-gen " TOVELKA_VERSION "\n";

namespace {

int ParseFormatName(const std::string& name) {
    if (name == "pronto") return cfPronto;
    if (name == "internal") return cfInternal;
    throw UsageError{"unknown format '" + name + "' (expected pronto or internal)"};
}

}  // namespace

GenOptions ParseCommandLine(const std::vector<std::string>& args) {
    GenOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !arg.starts_with("-") || arg == "-" || (arg.size() > 1 && arg[1] != '-' && arg != "-h")) {
            // Rows may start with a minus sign ("-1,5"); only "--..." and "-h" are options.
            options.Positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }

        std::string name = arg;
        std::optional<std::string> inlineValue;
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        auto takeValue = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw UsageError{"option " + name + " needs a value"};
            return args[++i];
        };
        auto setOnce = [&](std::optional<std::string>& slot) {
            if (slot) throw UsageError{"option " + name + " given twice"};
            slot = takeValue();
            if (slot->empty()) throw UsageError{"option " + name + " needs a file name"};
        };

        if (name == "-h" || name == "--help") {
            if (inlineValue) throw UsageError{"option " + name + " takes no value"};
            options.Help = true;
        } else if (name == "--version") {
            if (inlineValue) throw UsageError{"option " + name + " takes no value"};
            options.Version = true;
        } else if (name == "--decode") {
            if (inlineValue) throw UsageError{"option " + name + " takes no value"};
            options.Decode = true;
        } else if (name == "--format") {
            if (options.FormatGiven) throw UsageError{"option --format given twice"};
            options.Format = ParseFormatName(takeValue());
            options.FormatGiven = true;
        } else if (name == "--from") {
            setOnce(options.FromPath);
        } else if (name == "--settings") {
            setOnce(options.SettingsPath);
        } else if (name == "--binary") {
            setOnce(options.BinaryPath);
        } else if (name == "--ascii") {
            setOnce(options.AsciiPath);
        } else {
            throw UsageError{"unknown option '" + name + "'"};
        }
    }
    if (options.Help || options.Version) return options;

    const bool writes = options.BinaryPath || options.AsciiPath;
    if (options.Decode) {
        if (options.SettingsPath || writes || options.FormatGiven)
            throw UsageError{"--decode takes only --from or code tokens"};
        if (options.FromPath && !options.Positional.empty())
            throw UsageError{"--decode reads either --from or code tokens, not both"};
    } else if (options.FromPath) {
        if (options.SettingsPath) throw UsageError{"--from and --settings cannot be combined"};
        if (!options.Positional.empty()) throw UsageError{"--from takes no rows"};
        if (!writes) throw UsageError{"--from needs --binary or --ascii"};
    } else if (options.SettingsPath) {
        if (!options.Positional.empty()) throw UsageError{"--settings takes no rows"};
        if (options.FormatGiven) throw UsageError{"--settings takes the format from the settings file"};
    }
    return options;
}

}  // namespace tovelka::cli
