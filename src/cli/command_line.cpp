/*
 * Builds the help text and turns the argument list into GenOptions. Each argument is taken in
 * turn: an option fills its field, with a value either after '=' or from the next argument, and
 * every other argument, or every one after "--", becomes a positional. Only after the whole list
 * is read are the rules between options checked by CheckCombinations, which --help and --version
 * skip. The help text is the fixed head, one entry per format from the format table, then the
 * fixed tail.
 */
#include "cli/command_line.h"

#include "codegen/code_format.h"

#include <string_view>

namespace tovelka::cli {
namespace {

// Text before the per-format list; UsageText puts the formats right after it.
constexpr const char* UsageHead =
    R"(Usage:
  tovelka-gen [--format FORMAT] [--repeat] [-o FILE] [--binary FILE] [--ascii FILE] [ROW ...]
  tovelka-gen [--format FORMAT] [--repeat] [-o FILE] --batch FILE
  tovelka-gen [--format pronto|internal] --from FILE (--binary FILE | --ascii FILE)
  tovelka-gen --settings FILE [--format FORMAT] [-o FILE] [--binary FILE] [--ascii FILE]
  tovelka-gen --decode [--strict] [--from FILE | CODE ...]

Builds the learned code of a sequence of Philips RC5 frames, exactly as the
tovelka window does, and prints it (the code line followed by a newline).

Each ROW is one enabled frame:  SYSTEM,COMMAND[,DELAY[,TOGGLE]]
  SYSTEM   RC5 system address, 0 to 31
  COMMAND  RC5 command, 0 to 127
  DELAY    pause after the frame in milliseconds, 0 to 5000 (default 25)
  TOGGLE   toggle bit, 0 or 1 (default 0)
Numbers are decimal with an optional sign, or hexadecimal after "$", "x"
or "0x"; each keeps its low 16 bits. A row out of range gives no code (a
Pronto or internal line keeps its separating space) and a warning. No ROW
gives the header alone. A ROW may start with "-"; "--" ends the options.

)";

// Text after the per-format list: timing, the options, exit statuses and examples.
constexpr const char* FormatTiming =
    R"(Every format times the frames the Pronto code does: a half-bit is 33
periods of 37,010 Hz (892 us), a lead-out lasts what its Pronto word says
(a delay over 1770 ms saturates at FFFF).

Options:
  --format FORMAT           one of the formats above (default pronto)
  --repeat                  put the frames in the repeat part of the Pronto
                            code (0000 0070 0000 NNNN ...), for receivers
                            that play it again while a key is held
  -o, --output FILE         write the text to FILE instead of standard
                            output, replacing it in one step
  --binary FILE             also write the code as a binary file: each token
                            as two bytes (pronto) or one byte (internal)
  --ascii FILE              also write the code's characters unchanged
  --batch FILE              make one code per line of FILE ("-" for standard
                            input), in input order: "[NAME:] ROW ROW ...";
                            blank lines and lines starting with "#" are
                            skipped. lirc, flipper, esphome and arduino
                            make one file of all codes, named NAME or
                            CODE_N. A NAME is any text
                            without control characters and without blanks
                            at either end; one with ":" or a leading "\""
                            or "#" is written in double quotes, a quote
                            inside doubled ("16:9": 0,12). A line that fails
                            gives nothing and an error naming it; the other
                            lines still give their codes (exit status 2)
  --from FILE               take the lines of an existing text ("-" for
                            standard input) instead of rows, e.g. an edited
                            code or an ASCII code file; nothing is printed
  --settings FILE           build the code from a saved TOVELKA.INI, as the
                            window shows it after loading that file; its
                            layout, unless --format names a format other
                            than pronto and internal
  --decode                  read codes back into rows, one
                            SYSTEM,COMMAND,DELAY,TOGGLE per frame: code lines
                            from --from, the CODE arguments or, without
                            either, standard input (Pronto of any
                            carrier, once or repeat part; internal; raw), a
                            mode2 capture, a lircd.conf, a Flipper file, an
                            ESPHome button: section or Arduino arrays
                            (these print "NAME: ROW ..." per code, as
                            --batch reads it back). A mark or
                            space is one half-bit within 30% of 889 us, two
                            within 30% of 1,778 us. In a capture (raw, mode2,
                            the raw codes of a lircd.conf or a Flipper file)
                            the frames are found among what else it holds,
                            as a receiver finds them: glitches under 200 us
                            are merged, a first mark may be as short as
                            445 us, and each stretch skipped gives a warning
                            (exit status 4). A line or code with no frame
                            prints nothing but an error naming the place;
                            the others still print (exit status 3)
  --strict                  with --decode: a capture must be frames from
                            end to end, as a code line of ours is
  -h, --help                show this text
  --version                 show the name and version

Exit status: 0 success; 1 file error; 2 bad command line, a number that is
not valid, a batch line that fails, or a Pronto code of more than 65535
pairs; 3 a code that --decode cannot read; 4 written, with warnings (a row
left out by the range check, or a saturated lead-out).

Examples:
  tovelka-gen 0,12 5,12,100,1
  tovelka-gen --format internal --binary code.bin 0,12
  tovelka-gen --format lirc -o tovelka.lircd.conf 0,12
  printf 'POWER: 0,12\nMUTE: 0,13\n' | tovelka-gen --format flipper --batch - -o tv.ir
  tovelka-gen --from code.txt --format internal --binary code.bin
  tovelka-gen --format pronto $(tovelka-gen --decode --from code.txt)
)";

// "  name      summary" and the example below it, wrapped at 78 columns.
void AppendFormat(std::string& text, const formats::TFormat& format) {
    constexpr std::size_t NameColumn = 2, SummaryColumn = 12, Width = 78;
    std::string line(NameColumn, ' ');
    line += format.Name;
    // The name starts at column 2 and the summary at column 12. For "pronto" the line is 2 spaces
    // plus 6 letters, 8 characters, and gets 4 more spaces; a name of 10 or more letters gets a
    // single space instead.
    line.append(SummaryColumn > line.size() ? SummaryColumn - line.size() : 1, ' ');
    std::string_view summary = format.Summary;
    // Each pass cuts the summary at the last space at or before Width minus the line's length, so
    // the emitted line has at most 78 characters; with the line at 12 and 100 characters left, the
    // cut is searched at or before offset 66. Continuation lines restart at column 12, and the
    // space at the cut is dropped.
    while (line.size() + summary.size() > Width) {
        const std::size_t cut = summary.rfind(' ', Width - line.size());
        // A summary with no space early enough stays on one line longer than 78 characters.
        if (cut == std::string_view::npos) break;
        text += line.append(summary.substr(0, cut)) + '\n';
        line.assign(SummaryColumn, ' ');
        summary.remove_prefix(cut + 1);
    }
    text += line.append(summary) + '\n';
    // The example goes on its own line, two columns past the summary column, at column 14.
    text += std::string(SummaryColumn + 2, ' ') + std::string(format.Example) + '\n';
}

}  // namespace

std::string UsageText() {
    std::string text = UsageHead;
    text += "Formats (--format; each example is the row 0,12):\n";
    // Formats appear in the order formats::Formats() gives them.
    for (const formats::TFormat* format : formats::Formats()) AppendFormat(text, *format);
    return text + FormatTiming;
}

// TOVELKA_VERSION must expand to a string literal, which is joined with the literals around it.
const char* const VersionText = "tovelka-gen " TOVELKA_VERSION "\n";

namespace {

const formats::TFormat* ParseFormatName(const std::string& name) {
    if (const formats::TFormat* format = formats::FindFormat(name)) return format;
    // The message lists the names FormatNameList gives, so an unknown name shows the choices.
    throw UsageError{"unknown format '" + name + "' (expected " + formats::FormatNameList() + ")"};
}

// Only "-o" itself and "-o=..." count as the short output option; "-ofile" or "-h=x" is taken as a
// row.
bool IsOption(const std::string& arg) {
    // Rows may start with a minus sign ("-1,5"); only "--..." and the short
    // options are options.
    return arg.starts_with("--") || arg == "-h" || arg == "-o" || arg.starts_with("-o=");
}

// The rules between options that each mode of the tool has.
void CheckCombinations(const GenOptions& options) {
    // writes is true when either code file was asked for; layout tells whether the chosen format
    // has a code line, which the code files need.
    const bool writes = options.BinaryPath || options.AsciiPath;
    const bool layout = options.Format->CodeLine;
    // Checked first, so --strict without --decode is refused whatever else is given.
    if (options.Strict && !options.Decode) throw UsageError{"--strict is an option of --decode"};
    // In decode mode only --from or tokens are allowed; even a --format naming the default is
    // refused, since FormatGiven is tested rather than the format. The return skips every rule
    // below.
    if (options.Decode) {
        if (options.SettingsPath || writes || options.FormatGiven || options.Repeat || options.OutputPath ||
            options.BatchPath)
            throw UsageError{"--decode takes only --from or code tokens"};
        if (options.FromPath && !options.Positional.empty())
            throw UsageError{"--decode reads either --from or code tokens, not both"};
        return;
    }
    // The format's TakesRepeat, not its name, decides whether --repeat is allowed.
    if (options.Repeat && !options.Format->TakesRepeat)
        throw UsageError{"--repeat puts frames in the repeat part of a Pronto code; it needs --format pronto"};
    if (writes && !layout)
        throw UsageError{"--binary and --ascii write the pronto and internal layouts; use -o for the other formats"};
    // -o and the code files exclude each other in every mode but decode, which has already
    // returned.
    if (options.OutputPath && writes) throw UsageError{"-o cannot be combined with --binary or --ascii"};
    // The modes are checked in the order --from, --batch, --settings, so when two are given the
    // message comes from the earlier one's branch.
    if (options.FromPath) {
        if (options.SettingsPath) throw UsageError{"--from and --settings cannot be combined"};
        if (options.BatchPath) throw UsageError{"--from and --batch cannot be combined"};
        if (!options.Positional.empty()) throw UsageError{"--from takes no rows"};
        if (options.Repeat) throw UsageError{"--from copies its text unchanged; it takes no --repeat"};
        // --from only copies text into the code files, so at least one of them is required.
        if (!writes) throw UsageError{"--from needs --binary or --ascii"};
    } else if (options.BatchPath) {
        if (options.SettingsPath) throw UsageError{"--batch and --settings cannot be combined"};
        if (!options.Positional.empty()) throw UsageError{"--batch takes no rows"};
        // With --batch the code files are refused but -o is allowed.
        if (writes) throw UsageError{"--batch writes its codes as text; use -o instead of --binary or --ascii"};
    } else if (options.SettingsPath) {
        if (!options.Positional.empty()) throw UsageError{"--settings takes no rows"};
        // Only an explicit --format of a code-line format is refused; with none given, the
        // settings file's layout is used.
        if (options.FormatGiven && layout)
            throw UsageError{
                "--settings takes the layout from the settings file; --format may name only a format other than "
                "pronto and internal"};
    }
}

}  // namespace

// Arguments are scanned once, left to right; taking a value from the next argument advances i past
// it.
GenOptions ParseCommandLine(const std::vector<std::string>& args) {
    GenOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Once "--" has been seen every argument, a later "--" included, is positional; before
        // that, anything IsOption rejects, such as "-1,5", is too.
        if (optionsEnded || !IsOption(arg)) {
            options.Positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }

        // An argument is split at its first '=': "--from=a=b" is option --from with value "a=b".
        std::string name = arg;
        std::optional<std::string> inlineValue;
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // The next argument is taken as the value even when it looks like an option, so "--from
        // --binary" sets FromPath to "--binary".
        auto takeValue = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw UsageError{"option " + name + " needs a value"};
            return args[++i];
        };
        // A second use is refused before its value is taken, and an empty value, from "--from=" or
        // an empty next argument, is refused after.
        auto setOnce = [&](std::optional<std::string>& slot) {
            if (slot) throw UsageError{"option " + name + " given twice"};
            slot = takeValue();
            if (slot->empty()) throw UsageError{"option " + name + " needs a file name"};
        };
        // A value after '=' is refused, as in "--repeat=1"; giving the same flag twice is allowed.
        auto setFlag = [&](bool& flag) {
            if (inlineValue) throw UsageError{"option " + name + " takes no value"};
            flag = true;
        };

        if (name == "-h" || name == "--help") {
            setFlag(options.Help);
        } else if (name == "--version") {
            setFlag(options.Version);
        } else if (name == "--decode") {
            setFlag(options.Decode);
        } else if (name == "--strict") {
            setFlag(options.Strict);
        } else if (name == "--repeat") {
            setFlag(options.Repeat);
        } else if (name == "--format") {
            // Repeats of --format are caught through FormatGiven, since Format always holds at
            // least the default.
            if (options.FormatGiven) throw UsageError{"option --format given twice"};
            options.Format = ParseFormatName(takeValue());
            options.FormatGiven = true;
        } else if (name == "--from") {
            setOnce(options.FromPath);
        } else if (name == "--batch") {
            setOnce(options.BatchPath);
        } else if (name == "--settings") {
            setOnce(options.SettingsPath);
        } else if (name == "-o" || name == "--output") {
            setOnce(options.OutputPath);
        } else if (name == "--binary") {
            setOnce(options.BinaryPath);
        } else if (name == "--ascii") {
            setOnce(options.AsciiPath);
        } else {
            // An unknown option throws even when --help is also given, since this happens before
            // the Help check below.
            throw UsageError{"unknown option '" + name + "'"};
        }
    }
    // With --help or --version the mode rules are skipped, so "--help --decode --batch x" still
    // gives the help.
    if (!options.Help && !options.Version) CheckCombinations(options);
    return options;
}

}  // namespace tovelka::cli
