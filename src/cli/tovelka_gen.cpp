/*
 * Runs the tool: parses the arguments, picks one mode, and turns each kind of exception into a
 * single stderr message and an exit status, so nothing escapes to main.
 */
#include "cli/tovelka_gen.h"

#include "cli/batch_command.h"
#include "cli/command_line.h"
#include "cli/decode_command.h"
#include "cli/from_command.h"
#include "cli/generate_command.h"
#include "cli/line_reader.h"
#include "cli/messages.h"
#include "cli/read_error.h"
#include "cli/text_source.h"
#include "codegen/errors.h"
#include "formats/format.h"
#include "text/display_message.h"
#include "export/in_out_error.h"

#include <memory>
#include <new>
#include <ostream>

namespace tovelka::cli {
namespace {

int Decode(const GenOptions& options, const TInputLimits& limits, std::istream& in, bool inputIsTerminal,
           std::ostream& out, TMessages& messages) {
    // Without codes or --from, the codes come on standard input, as with
    // "--from -"; a terminal there means the user forgot to say where.
    if (!options.FromPath && options.Positional.empty() && inputIsTerminal)
        throw UsageError{"--decode reads the CODE arguments, --from FILE, or standard input, which is a terminal here"};
    // A --from path, or no codes at all, reads lines from that file or from standard input;
    // otherwise the codes are the arguments.
    if (options.FromPath || options.Positional.empty()) {
        const std::unique_ptr<TTextSource> source = OpenTextSource(options.FromPath.value_or("-"), in);
        TLineReader lines(*source, limits.MaxLineBytes);
        return RunDecode(lines, {limits.MaxLineBytes, options.Strict}, out, messages);
    }
    // The arguments become one code line joined by single spaces, so "0000" "0070" decodes as
    // "0000 0070".
    std::string joined;
    for (const std::string& token : options.Positional) {
        if (!joined.empty()) joined += ' ';
        joined += token;
    }
    return RunDecode(joined, {limits.MaxLineBytes, options.Strict}, out, messages);
}

int Run(const GenOptions& options, const TInputLimits& limits, std::istream& in, bool inputIsTerminal,
        std::ostream& out, TMessages& messages) {
    if (options.Help) {
        out << UsageText();
        return ExitSuccess;
    }
    if (options.Version) {
        out << VersionText;
        return ExitSuccess;
    }
    // The order decides between modes given together: --decode beats --from, which beats --batch.
    if (options.Decode) return Decode(options, limits, in, inputIsTerminal, out, messages);
    if (options.FromPath) return RunFrom(options, limits, in);
    if (options.BatchPath) return RunBatch(options, limits, in, out, messages);
    return RunGenerate(options, limits, out, messages);
}

}  // namespace

int WorseStatus(int status, int other) {
    // Success ranks 0, warnings 1, and every other status 2. So WorseStatus(ExitWithWarnings,
    // ExitInvalidCode) gives 3, while WorseStatus(ExitFileError, ExitInvalidCode) keeps 1 because
    // a tie keeps status.
    const auto rank = [](int s) { return s == ExitSuccess ? 0 : s == ExitWithWarnings ? 1 : 2; };
    return rank(other) > rank(status) ? other : status;
}

int RunTovelkaGen(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    // Uses the default limits, and in is taken as not being a terminal.
    return RunTovelkaGen(args, in, out, err, TInputLimits{});
}

int RunTovelkaGen(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                  const TInputLimits& limits, bool inputIsTerminal) {
    TMessages messages(err);
    try {
        // Parsing runs inside the try, so its UsageError is reported like any other.
        return Run(ParseCommandLine(args), limits, in, inputIsTerminal, out, messages);
    } catch (const UsageError& e) {
        // Usage errors print the extra hint line; the other refusals below print only their
        // message, with the same status 2.
        messages.PrintUsageError(e.Message);
        return ExitUsageError;
    } catch (const ECodeRefused& e) {
        messages.Print(e.Message);
        return ExitUsageError;
    } catch (const formats::EFormatRefused& e) {
        messages.Print(e.Message());
        return ExitUsageError;
    } catch (const EConvertError& e) {
        messages.Print(MessageForDisplay(e.Message()));
        return ExitUsageError;
    } catch (const EInOutError& e) {
        // Write and read failures, and running out of memory, give status 1.
        messages.Print(MessageForDisplay(e.what()));
        return ExitFileError;
    } catch (const EReadError& e) {
        messages.Print(e.what());
        return ExitFileError;
    } catch (const std::bad_alloc&) {
        messages.Print("out of memory");
        return ExitFileError;
    }
}

}  // namespace tovelka::cli
