#include "cli/tovelka_gen.h"

#include "cli/command_line.h"
#include "cli/decode_command.h"
#include "cli/row_argument.h"
#include "codegen/code_line.h"
#include "codegen/errors.h"
#include "codegen/rc5_encoder.h"
#include "export/code_file_writers.h"
#include "export/in_out_error.h"
#include "export/text_lines.h"
#include "settings/parameter_settings.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tovelka::cli {
namespace {

// A text that could not be read: exit status 1.
struct ReadError {
    std::string Message;
};

std::ifstream OpenForReading(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ReadError{"cannot read '" + path + "': " + std::strerror(errno)};
    return file;
}

std::string ReadWholeText(const std::string& path, std::istream& in) {
    if (path == "-") return std::string(std::istreambuf_iterator<char>(in), {});
    std::ifstream file = OpenForReading(path);
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) throw ReadError{"cannot read '" + path + "'"};
    return std::move(text).str();
}

// Rows the encoder rejects still count in the line (as an empty row code);
// say which value made the difference.
void WarnAboutRejectedRows(const std::vector<TCodeRow>& rows, std::ostream& err) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TCodeRow& row = rows[i];
        if (!row.Enabled) continue;
        auto warn = [&](const char* what, unsigned value, unsigned max) {
            err << "tovelka-gen: warning: row " << i + 1 << ": " << what << ' ' << value
                << " is out of range (0 to " << max << "); the row gives no code\n";
        };
        if (row.System > MaxSystem) warn("system", row.System, MaxSystem);
        if (row.Command > MaxCommand) warn("command", row.Command, MaxCommand);
        if (row.Delay > MaxDelay) warn("delay", row.Delay, MaxDelay);
    }
}

void WriteRequestedFiles(const GenOptions& options, const std::vector<std::string>& lines, int format) {
    if (options.BinaryPath) WriteBinaryCodeFile(lines, format, *options.BinaryPath);
    if (options.AsciiPath) WriteASCIICodeFile(lines, *options.AsciiPath);
}

// Rows from the command line or from a settings file: build, print, write.
int Generate(const GenOptions& options, std::ostream& out, std::ostream& err) {
    int format = options.Format;
    std::vector<TRowTexts> texts;
    if (options.SettingsPath) {
        // The window starts from its initial values without a settings file; here a
        // missing file is far more likely a mistyped name, so say so.
        OpenForReading(*options.SettingsPath);
        TParameterSettings settings = LoadParameterSettings(*options.SettingsPath);
        format = settings.FormatIndex;
        texts = std::move(settings.Rows);
    } else {
        for (const std::string& argument : options.Positional) texts.push_back(ParseRowArgument(argument));
    }

    const std::vector<TCodeRow> rows = ConvertRows(texts);
    WarnAboutRejectedRows(rows, err);
    const TCodeLine code = BuildCodeLine(format, rows);
    out << code.Line << '\n';
    WriteRequestedFiles(options, {code.Line}, format);
    return ExitSuccess;
}

int Run(const GenOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    if (options.Help) {
        out << UsageText;
        return ExitSuccess;
    }
    if (options.Decode) {
        if (options.FromPath) return RunDecode(SplitIntoLines(ReadWholeText(*options.FromPath, in)), out, err);
        std::string joined;
        for (const std::string& token : options.Positional) joined += (joined.empty() ? "" : " ") + token;
        return RunDecode({joined}, out, err);
    }
    if (options.FromPath) {
        WriteRequestedFiles(options, SplitIntoLines(ReadWholeText(*options.FromPath, in)), options.Format);
        return ExitSuccess;
    }
    return Generate(options, out, err);
}

}  // namespace

int RunTovelkaGen(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    try {
        return Run(ParseCommandLine(args), in, out, err);
    } catch (const UsageError& e) {
        err << "tovelka-gen: " << e.Message << "\nTry 'tovelka-gen --help' for more information.\n";
        return ExitUsageError;
    } catch (const EConvertError& e) {
        err << "tovelka-gen: " << MessageForDisplay(e.what()) << '\n';
        return ExitUsageError;
    } catch (const EInOutError& e) {
        err << "tovelka-gen: " << MessageForDisplay(e.what()) << '\n';
        return ExitFileError;
    } catch (const ReadError& e) {
        err << "tovelka-gen: " << e.Message << '\n';
        return ExitFileError;
    }
}

}  // namespace tovelka::cli
