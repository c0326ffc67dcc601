#include "cli/decode_command.h"

#include "cli/line_reader.h"
#include "cli/messages.h"
#include "cli/read_error.h"
#include "cli/tovelka_gen.h"
#include "codegen/flipper_file.h"
#include "codegen/lirc_config.h"
#include "codegen/rc5_decoder.h"
#include "codegen/read_code.h"
#include "codegen/timing_text.h"

#include <cctype>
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

// How the input says where a row starts and what a saturated lead-out is.
struct TRowContext {
    std::string Where;        // "line 3: ", "line 3: code 'POWER': "
    const char* PlaceName;    // "token", "line", "value"
    const char* SaturatedAs;  // the saturated lead-out as the input writes it
};

// Warns about the rows that are not quite what they say; returns the
// printable ones, and how many warnings it gave.
std::vector<const TDecodedRow*> CheckedRows(const std::vector<TDecodedRow>& rows, const TRowContext& context,
                                            TMessages& messages, std::size_t& warnings) {
    std::vector<const TDecodedRow*> printable;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TDecodedRow& row = rows[r];
        std::string which = "row " + std::to_string(r + 1);
        if (row.Token > 0) which += std::string(" (") + context.PlaceName + ' ' + std::to_string(row.Token) + ")";
        if (row.Rejected) {
            messages.Print(context.Where + "warning: " + which +
                           " is an empty row code: the generator's range check rejected that row; nothing is "
                           "printed for it");
            ++warnings;
            continue;
        }
        if (row.Saturated) {
            messages.Print(context.Where + "warning: " + which + " has a saturated lead-out (" + context.SaturatedAs +
                           "); printing " + std::to_string(row.Delay) +
                           " ms, the longest delay that fits, but the real delay may have been longer");
            ++warnings;
        }
        printable.push_back(&row);
    }
    return printable;
}

constexpr const char* SaturatedDuration = "FFFF periods of carrier 0070 or longer";

// One row per output line, for inputs whose codes have no names.
int PrintRows(const std::vector<TDecodedRow>& rows, const TRowContext& context, std::ostream& out,
              TMessages& messages) {
    std::size_t warnings = 0;
    for (const TDecodedRow* row : CheckedRows(rows, context, messages, warnings)) out << RowArgument(*row) << '\n';
    return warnings > 0 ? ExitWithWarnings : ExitSuccess;
}

// Named codes print as batch lines, "NAME: ROW ROW ...", so that --batch
// makes them again.
int PrintNamedCodes(const std::vector<TReadCode>& codes, std::ostream& out, TMessages& messages) {
    int status = ExitSuccess;
    for (const TReadCode& code : codes) {
        if (code.Error) {
            messages.Print(*code.Error);
            status = WorseStatus(status, ExitInvalidCode);
            continue;
        }
        const TRowContext context{"line " + std::to_string(code.Line) + ": code '" + code.Name + "': ", "value",
                                  SaturatedDuration};
        std::size_t warnings = 0;
        out << code.Name << ':';
        for (const TDecodedRow* row : CheckedRows(code.Rows, context, messages, warnings))
            out << ' ' << RowArgument(*row);
        out << '\n';
        if (warnings > 0) status = WorseStatus(status, ExitWithWarnings);
    }
    return status;
}

// Every code line is decoded on its own: a line that fails prints nothing on
// stdout, the others still print their rows, and the exit status tells
// that something failed. The line is decoded in full before anything of it
// is printed.
int DecodeLine(std::string_view line, std::size_t number, std::ostream& out, TMessages& messages) {
    const std::string where = "line " + std::to_string(number) + ": ";
    try {
        if (LooksLikeRawTimings(line))
            return PrintRows(DecodeRawTimings(line), {where, "token", SaturatedDuration}, out, messages);
        const TDecodedLine decoded = DecodeCodeLine(line);
        return PrintRows(decoded.Rows, {where, "token", decoded.Format == cfPronto ? "FFFF" : "FF FF"}, out, messages);
    } catch (const EDecodeError& e) {
        messages.Print(where + e.what());
        return ExitInvalidCode;
    }
}

// What the lines of an input show it to be.
enum class TShape { Unknown, CodeLine, Mode2, LircConfig, FlipperFile };

TShape ShapeOf(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return TShape::Unknown;
    const std::string_view text = line.substr(first);
    if (text.starts_with("Filetype:")) return TShape::FlipperFile;
    if (text.front() == '#' || text.starts_with("begin remote")) return TShape::LircConfig;
    if (TMode2Reader::IsDurationLine(text)) return TShape::Mode2;
    if (std::isxdigit(static_cast<unsigned char>(text.front())) || LooksLikeRawTimings(text)) return TShape::CodeLine;
    return TShape::Unknown;
}

// Lines that show no shape yet are held back, a few and short ones only:
// the header lines of a mode2 capture are skipped, while anything else is
// decoded (and fails) as a code line of its own.
constexpr std::size_t MaxHeldLines = 32;
constexpr std::size_t MaxHeldLineBytes = 1024;

struct THeldLine {
    std::size_t Number;
    std::string Text;
};

// The rest of the input after the held lines and the current one, as one
// text, for the formats that are one file.
std::string WholeText(std::vector<THeldLine>& held, std::string& line, TLineReader& lines, std::size_t maxBytes) {
    std::string text;
    const auto add = [&](const std::string& piece) {
        if (text.size() + piece.size() + 1 > maxBytes)
            throw EReadError("cannot read " + lines.InputName() + ": it is longer than " + SizeText(maxBytes));
        text += piece;
        text += '\n';
    };
    for (const THeldLine& h : held) add(h.Text);
    held.clear();
    add(line);
    while (lines.Next(line)) add(line);
    return text;
}

int DecodeWholeFile(TShape shape, const std::string& text, std::ostream& out, TMessages& messages) {
    try {
        return PrintNamedCodes(shape == TShape::FlipperFile ? ReadFlipperFile(text) : ReadLircConfig(text), out,
                               messages);
    } catch (const EDecodeError& e) {
        messages.Print(e.what());
        return ExitInvalidCode;
    }
}

}  // namespace

int RunDecode(TLineReader& lines, std::size_t maxTextBytes, std::ostream& out, TMessages& messages) {
    int status = ExitSuccess;
    std::vector<THeldLine> held;
    const auto decodeHeld = [&] {
        for (const THeldLine& h : held) status = WorseStatus(status, DecodeLine(h.Text, h.Number, out, messages));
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

    TShape shape = TShape::Unknown;
    TMode2Reader capture;
    std::string line;
    while (next(line)) {
        if (shape == TShape::Unknown) {
            const TShape lineShape = ShapeOf(line);
            if (lineShape == TShape::FlipperFile || lineShape == TShape::LircConfig)
                return DecodeWholeFile(lineShape, WholeText(held, line, lines, maxTextBytes), out, messages);
            if (lineShape == TShape::Unknown && held.size() < MaxHeldLines && line.size() <= MaxHeldLineBytes) {
                held.push_back({lines.LineNumber(), line});
                continue;
            }
            if (lineShape == TShape::Mode2)
                held.clear();  // the capture tool's own lines
            else
                decodeHeld();
            shape = lineShape == TShape::Mode2 ? TShape::Mode2 : TShape::CodeLine;
        }
        if (shape == TShape::Mode2) {
            try {
                capture.AddLine(line, lines.LineNumber());
            } catch (const EDecodeError& e) {
                messages.Print(e.what());
                return ExitInvalidCode;
            }
            continue;
        }
        status = WorseStatus(status, DecodeLine(line, lines.LineNumber(), out, messages));
    }
    decodeHeld();
    if (shape != TShape::Mode2) return status;
    try {
        return PrintRows(capture.Finish(lines.LineNumber()), {"", "line", SaturatedDuration}, out, messages);
    } catch (const EDecodeError& e) {
        messages.Print(e.what());
        return ExitInvalidCode;
    }
}

int RunDecode(std::string_view line, std::ostream& out, TMessages& messages) {
    return DecodeLine(line, 1, out, messages);
}

}  // namespace tovelka::cli
