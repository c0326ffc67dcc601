// tovelka-gen's argument and row parsing with any argument vector. The input
// up to its first 0x01 byte is the argument vector, split on NUL bytes; the
// rest is standard input (for "--from -", "--batch -"). Every call ends with
// exit status 0 to 4: 0 without a message, 4 with warnings only, any other
// with a message on stderr. Nothing on stderr is a control byte but the line
// feeds, whatever bytes the arguments and the input hold. A call that fails
// leaves no file behind, but for a batch that gives its other codes: its
// lines that fail (exit 2) leave the -o file of the lines that did not. The
// line limit is lowered to a few hundred bytes, so that the fuzzer meets
// lines that are too long within its usual input sizes.
//
// An input that starts with 0x02 is a batch instead: the next byte chooses
// the format (any row of the format table, with --repeat too where the
// format takes it) and the rest is the batch, read from standard input.
// Each line fails (exit 2, naming its line) as it does in a batch of its
// own, a name the format refuses with the format's rule, and so does a line
// naming its code as an earlier line did where the format's names must
// differ; the batch exits with the worst status of its lines and prints
// what the format's writer writes for the codes of the lines that do not
// fail, in order: where the writer writes nothing around the codes,
// exactly what each of those lines prints in a batch of its own.
//
// The tool runs in a private folder and every "/" in the arguments becomes
// "_", so file names name files in that folder only; the folder is emptied
// after each run so that no run sees the files of another.

#include "cli/batch_line.h"
#include "cli/command_line.h"
#include "cli/tovelka_gen.h"
#include "codegen/errors.h"
#include "formats/format_table.h"
#include "formats/written_text.h"
#include "text/text_lines.h"
#include "fuzz_check.h"
#include "fuzz_temp_dir.h"
#include "printable_check.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr tovelka::cli::TInputLimits FuzzLimits{300};

// Whether every line of messages says what the predicate does.
template <class Predicate>
bool EveryLine(const std::string& messages, Predicate says) {
    std::istringstream lines(messages);
    for (std::string line; std::getline(lines, line);)
        if (!says(line)) return false;
    return true;
}

bool OnlyWarnings(const std::string& messages) {
    return EveryLine(messages, [](const std::string& line) {
        return line.starts_with("tovelka-gen: ") && line.find("warning: ") != std::string::npos;
    });
}

// The errors of batch lines, each naming its line; no usage error.
bool OnlyLineErrors(const std::string& messages) {
    return EveryLine(messages, [](const std::string& line) { return line.starts_with("tovelka-gen: line "); });
}

bool IsBatch(const std::vector<std::string>& args) {
    const auto end = std::find(args.begin(), args.end(), "--");
    return std::any_of(args.begin(), end,
                       [](const std::string& arg) { return arg == "--batch" || arg.starts_with("--batch="); });
}

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

TRun Run(const std::vector<std::string>& args, std::string_view standardInput) {
    std::istringstream in{std::string(standardInput)};
    std::ostringstream out;
    std::ostringstream err;
    const int status = tovelka::cli::RunTovelkaGen(args, in, out, err, FuzzLimits);
    const auto files = std::distance(std::filesystem::directory_iterator(tovelka::fuzz::FuzzTempDir()), {});
    tovelka::fuzz::EmptyFuzzTempDir();

    const std::string messages = err.str();
    tovelka::fuzz::CheckPrintableMessages(messages);
    FUZZ_CHECK(status >= 0 && status <= 4, "exit status %d", status);
    FUZZ_CHECK((status == 0) == messages.empty(), "exit status %d with the messages \"%s\"", status, messages.c_str());
    if (status == 4) FUZZ_CHECK(OnlyWarnings(messages), "exit status 4 with \"%s\"", messages.c_str());
    if (status == 2 && files > 0)
        FUZZ_CHECK(IsBatch(args) && files == 1 && OnlyLineErrors(messages), "exit status 2 left %td files: \"%s\"",
                   files, messages.c_str());
    else
        FUZZ_CHECK(status == 0 || status == 4 || files == 0, "exit status %d left %td files", status, files);
    return {status, out.str(), messages};
}

std::vector<std::string> SplitArguments(std::string_view input) {
    std::vector<std::string> args;
    if (input.empty()) return args;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\0', start);
        args.emplace_back(input.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    for (std::string& arg : args) std::replace(arg.begin(), arg.end(), '/', '_');
    return args;
}

int Worse(int status, int other) {
    const auto rank = [](int s) { return s == 0 ? 0 : s == 4 ? 1 : 2; };
    return rank(other) > rank(status) ? other : status;
}

struct TBatchFormat {
    const tovelka::formats::TFormat* Format;
    bool Repeat;
};

// Every format of the table, and those that take --repeat once more with it.
std::vector<TBatchFormat> BatchFormats() {
    std::vector<TBatchFormat> formats;
    for (const tovelka::formats::TFormat* format : tovelka::formats::Formats()) {
        formats.push_back({format, false});
        if (format->TakesRepeat) formats.push_back({format, true});
    }
    return formats;
}

// What the writer writes around the codes: a batch of no code.
std::string TextOfNoCode(const TBatchFormat& choice) {
    const auto writer = choice.Format->MakeWriter({.Repeat = choice.Repeat});
    tovelka::formats::TTextCollector text;
    writer->Begin(text);
    writer->End(text);
    return text.Text();
}

// Why the format refuses the name of a line whose rows all convert, as
// the batch says it; empty for a name it takes.
std::string NameRefusal(const tovelka::formats::TFormat& format, const std::optional<tovelka::cli::TBatchCode>& code,
                        std::size_t number) {
    if (!code || !format.Names.Refusal) return {};
    try {
        tovelka::cli::TBatchRows(code->RowsText).ForEach([](const tovelka::TCodeRow&) {});
    } catch (const tovelka::cli::UsageError&) {
        return {};
    } catch (const tovelka::EConvertError&) {
        return {};
    }
    const std::string name = code->Name.value_or("CODE_" + std::to_string(number));
    const std::optional<std::string> rule = format.Names.Refusal(name);
    if (!rule) return {};
    return "name '" + name + "' cannot be written in " + std::string(format.Name) + ": " + *rule;
}

void CheckBatchLines(std::string_view input) {
    static const std::vector<TBatchFormat> formats = BatchFormats();
    if (input.empty()) return;
    const TBatchFormat& choice = formats[static_cast<unsigned char>(input[0]) % formats.size()];
    const tovelka::formats::TFormat& format = *choice.Format;
    std::vector<std::string> args = {"--batch", "-", "--format", std::string(format.Name)};
    if (choice.Repeat) args.push_back("--repeat");
    const std::string_view text = input.substr(1);
    const TRun whole = Run(args, text);
    const std::string noCode = TextOfNoCode(choice);

    // The codes of the lines that do not fail, through the format's writer.
    const auto writer = format.MakeWriter({.Repeat = choice.Repeat});
    tovelka::formats::TTextCollector written;
    writer->Begin(written);

    std::string out;
    int status = 0;
    std::size_t codes = 0;
    std::map<std::string, std::size_t> names;  // of the codes made, with their lines
    bool linesNameAlike = true;
    const std::vector<std::string> lines = tovelka::SplitIntoLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "tovelka-gen: line " + std::to_string(i + 1) + ": ";
        if (lines[i].size() > FuzzLimits.MaxLineBytes) {
            FUZZ_CHECK(whole.Err.ends_with("tovelka-gen: cannot read standard input: line " + std::to_string(i + 1) +
                                           " is longer than 300 bytes\n"),
                       "a line too long gave \"%s\"", whole.Err.c_str());
            status = 1;
            break;
        }
        const TRun alone = Run(args, lines[i] + '\n');
        if (!tovelka::cli::HoldsACode(lines[i])) {
            FUZZ_CHECK(alone.Status == 0 && alone.Out == noCode, "line %zu, no code, exited %d", i + 1, alone.Status);
            continue;
        }
        ++codes;
        std::optional<tovelka::cli::TBatchCode> code;
        try {
            code = tovelka::cli::ParseBatchLine(lines[i]);
        } catch (const tovelka::cli::UsageError&) {
            FUZZ_CHECK(alone.Status == 2, "line %zu, no code, exited %d", i + 1, alone.Status);
        }
        if (alone.Status == 2) {
            FUZZ_CHECK(alone.Out == noCode, "line %zu failed and printed \"%s\"", i + 1, alone.Out.c_str());
            FUZZ_CHECK(whole.Err.find(where) != std::string::npos, "no message for line %zu", i + 1);
            if (const std::string refusal = NameRefusal(format, code, codes); !refusal.empty())
                FUZZ_CHECK(whole.Err.find(where + refusal + '\n') != std::string::npos, "no message \"%s\" in \"%s\"",
                           refusal.c_str(), whole.Err.c_str());
            status = 2;
            continue;
        }
        const std::string name = code->Name.value_or("CODE_" + std::to_string(codes));
        if (const auto used = names.find(name); format.Names.Unique && used != names.end()) {
            const bool vowel = std::string_view("aeiou").find(format.Name.front()) != std::string_view::npos;
            const std::string message = where + "name '" + name + "' is already used on line " +
                                        std::to_string(used->second) + (vowel ? "; an " : "; a ") +
                                        std::string(format.Name) + " file holds each name once";
            FUZZ_CHECK(whole.Err.find(message + '\n') != std::string::npos, "no message \"%s\" in \"%s\"",
                       message.c_str(), whole.Err.c_str());
            status = 2;
            continue;
        }
        const tovelka::cli::TBatchRows rows(code->RowsText);
        try {
            writer->Check(name, rows);
        } catch (const tovelka::formats::EFormatRefused& e) {
            // A refusal that depends on the codes before (an Arduino array
            // name that an earlier name already makes): the line gives
            // nothing in the batch, though it does alone.
            FUZZ_CHECK(whole.Err.find(where + e.Message() + '\n') != std::string::npos, "no message \"%s\" in \"%s\"",
                       e.Message().c_str(), whole.Err.c_str());
            status = 2;
            linesNameAlike = false;
            continue;
        }
        names.emplace(name, i + 1);
        // A line alone is code 1: where its format writes the name CODE_N,
        // the batch's text is not its lines' texts joined.
        if (!code->Name && codes != 1 && alone.Out.find("CODE_1") != std::string::npos) linesNameAlike = false;
        writer->Code(name, rows, written);
        out += alone.Out;
        status = Worse(status, alone.Status);
    }
    // A line too long ends the batch before the writer's end.
    if (status != 1) writer->End(written);
    FUZZ_CHECK(whole.Out == written.Text(), "the batch printed \"%s\", the writer \"%s\"", whole.Out.c_str(),
               written.Text().c_str());
    if (noCode.empty() && linesNameAlike)
        FUZZ_CHECK(whole.Out == out, "the batch printed \"%s\", its lines \"%s\"", whole.Out.c_str(), out.c_str());
    FUZZ_CHECK(whole.Status == status, "exit status %d, its lines %d", whole.Status, status);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FUZZ_CHECK(chdir(tovelka::fuzz::FuzzTempDir().c_str()) == 0, "cannot enter %s",
               tovelka::fuzz::FuzzTempDir().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.starts_with('\x02')) {
        CheckBatchLines(input.substr(1));
        return 0;
    }
    std::string_view standardInput;
    if (const std::size_t split = input.find('\x01'); split != std::string_view::npos) {
        standardInput = input.substr(split + 1);
        input = input.substr(0, split);
    }
    Run(SplitArguments(input), standardInput);
    return 0;
}
