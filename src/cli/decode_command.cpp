#include "cli/decode_command.h"

#include "cli/batch_line.h"
#include "cli/line_reader.h"
#include "cli/messages.h"
#include "cli/read_error.h"
#include "cli/tovelka_gen.h"
#include "formats/format_table.h"

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tovelka::cli {
namespace {

// The form tovelka-gen takes a row in, so the output can be fed back to it.
std::string RowArgument(const TDecodedRow& row) {
    return std::to_string(row.System) + ',' + std::to_string(row.Command) + ',' + std::to_string(row.Delay) + ',' +
           (row.Toggle ? '1' : '0');
}

// Prints the codes a reader gives: unnamed codes one row per output line,
// named ones as batch lines, "NAME: ROW ROW ...", so that --batch makes
// them again. Warns about the rows that are not quite what they say.
class TCodePrinter {
public:
    TCodePrinter(std::ostream& out, TMessages& messages) : out_(out), messages_(messages) {}

    void Print(const formats::TReadCode& code) {
        if (code.Error) {
            messages_.Print(*code.Error);
            Worsen(ExitInvalidCode);
            return;
        }
        for (const std::string& warning : code.Warnings) {
            messages_.Print(code.Where + "warning: " + warning);
            Worsen(ExitWithWarnings);
        }
        if (code.Name) out_ << BatchNameText(*code.Name) << ':';
        for (std::size_t r = 0; r < code.Rows.size(); ++r) {
            const TDecodedRow& row = code.Rows[r];
            if (!Printable(code, row, code.RowsBefore + r + 1)) continue;
            if (code.Name)
                out_ << ' ' << RowArgument(row);
            else
                out_ << RowArgument(row) << '\n';
        }
        if (code.Name) out_ << '\n';
    }

    void Worsen(int status) { status_ = WorseStatus(status_, status); }
    int Status() const { return status_; }

private:
    bool Printable(const formats::TReadCode& code, const TDecodedRow& row, std::size_t number) {
        std::string which = "row " + std::to_string(number);
        if (row.Token > 0) which += " (" + std::string(code.PlaceName) + ' ' + std::to_string(row.Token) + ")";
        if (row.Rejected) {
            messages_.Print(code.Where + "warning: " + which +
                            " is an empty row code: the generator's range check rejected that row; nothing is "
                            "printed for it");
            Worsen(ExitWithWarnings);
            return false;
        }
        if (row.Saturated) {
            messages_.Print(code.Where + "warning: " + which + " has a saturated lead-out (" +
                            std::string(code.SaturatedAs) + "); printing " + std::to_string(row.Delay) +
                            " ms, the longest delay that fits, but the real delay may have been longer");
            Worsen(ExitWithWarnings);
        }
        return true;
    }

    std::ostream& out_;
    TMessages& messages_;
    int status_ = ExitSuccess;
};

// The format whose shape a line shows, nullptr for none.
const formats::TFormat* ShapeOf(std::string_view line) {
    for (const formats::TFormat* format : formats::Formats())
        if (format->HasShape && format->HasShape(line)) return format;
    return nullptr;
}

// Code lines of every line format may follow one another; each line is
// read by the format its own shape shows, and a line of no shape by the
// default format, which says what it expected.
class TCodeLines {
public:
    TCodeLines(TCodePrinter& printer, const formats::TReaderOptions& options) : printer_(printer), options_(options) {}

    void Read(std::string_view line, std::size_t number) {
        const formats::TFormat* format = ShapeOf(line);
        if (!format || !format->CodePerLine) format = &formats::DefaultFormat();
        std::unique_ptr<formats::TCodeReader>& reader = readers_[format];
        if (!reader) reader = format->MakeReader(options_);
        reader->Line(line, number, [&](formats::TReadCode&& code) { printer_.Print(code); });
    }

private:
    TCodePrinter& printer_;
    formats::TReaderOptions options_;
    std::map<const formats::TFormat*, std::unique_ptr<formats::TCodeReader>> readers_;
};

// Lines that show no shape yet are held back, a few and short ones only:
// they are a capture tool's header, or code lines that will fail as such.
constexpr std::size_t MaxHeldLines = 32;
constexpr std::size_t MaxHeldLineBytes = 1024;

struct THeldLine {
    std::size_t Number;
    std::string Text;
};

// A file of codes, read a line at a time. Where a code may be as long as
// the text, the text may be at most maxBytes long.
int ReadFile(const formats::TFormat& format, const formats::TReaderOptions& options, std::vector<THeldLine>& held,
             std::string& line, TLineReader& lines, std::size_t maxBytes, TCodePrinter& printer) {
    const std::unique_ptr<formats::TCodeReader> reader = format.MakeReader(options);
    const auto sink = [&](formats::TReadCode&& code) { printer.Print(code); };
    std::size_t bytes = 0;
    const auto feed = [&](std::string_view text, std::size_t number) {
        bytes += text.size() + 1;
        if (format.ReadCapped && bytes > maxBytes)
            throw EReadError("cannot read " + lines.InputName() + ": it is longer than " + SizeText(maxBytes));
        reader->Line(text, number, sink);
    };
    for (const THeldLine& h : held) feed(h.Text, h.Number);
    held.clear();
    feed(line, lines.LineNumber());
    while (lines.Next(line)) feed(line, lines.LineNumber());
    reader->End(lines.LineNumber(), sink);
    return printer.Status();
}

}  // namespace

int RunDecode(TLineReader& lines, const TDecodeOptions& options, std::ostream& out, TMessages& messages) {
    TCodePrinter printer(out, messages);
    const formats::TReaderOptions readerOptions{.Strict = options.Strict};
    TCodeLines codeLines(printer, readerOptions);
    std::vector<THeldLine> held;
    const auto decodeHeld = [&] {
        for (const THeldLine& h : held) codeLines.Read(h.Text, h.Number);
        held.clear();
    };

    // A line the reader refuses (too long, unreadable) ends the input; the
    // lines held back before it are still decoded, as every line before it.
    const auto next = [&](std::string& line) {
        try {
            return lines.Next(line);
        } catch (const EReadError&) {
            decodeHeld();
            throw;
        }
    };

    bool codeLinesBegan = false;
    std::string line;
    try {
        while (next(line)) {
            if (!codeLinesBegan) {
                const formats::TFormat* format = ShapeOf(line);
                if (!format && held.size() < MaxHeldLines && line.size() <= MaxHeldLineBytes) {
                    held.push_back({lines.LineNumber(), line});
                    continue;
                }
                if (format && !format->CodePerLine)
                    return ReadFile(*format, readerOptions, held, line, lines, options.MaxTextBytes, printer);
                decodeHeld();
                codeLinesBegan = true;
            }
            codeLines.Read(line, lines.LineNumber());
        }
    } catch (const EDecodeError& e) {
        messages.Print(e.Message());
        return WorseStatus(printer.Status(), ExitInvalidCode);
    }
    decodeHeld();
    return printer.Status();
}

int RunDecode(std::string_view line, const TDecodeOptions& options, std::ostream& out, TMessages& messages) {
    TCodePrinter printer(out, messages);
    TCodeLines(printer, {.Strict = options.Strict}).Read(line, 1);
    return printer.Status();
}

}  // namespace tovelka::cli
