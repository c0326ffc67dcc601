/*
 * Writes a code as one line of signed microseconds, "+" at even indices and "-" at odd ones. Each
 * line is read as one code through TDecodeRawLine, whose tokens must alternate in sign starting
 * with "+"; its errors name the token's position, counted from 1.
 */
#include "formats/raw_timings.h"

#include "formats/capture_reading.h"
#include "formats/text_scanner.h"
#include "formats/written_text.h"

#include <cctype>

namespace tovelka::formats {
namespace {

class TRawWriter : public TCodeWriter {
public:
    void Check(std::string_view, const TRowSequence&) override {}

    TWriteNotes Code(std::string_view, const TRowSequence& rows, TTextSink& out) override {
        TPieceWriter piece(out);
        ForEachDuration(rows, [&](std::uint32_t microseconds, std::size_t index) {
            if (index > 0) piece << ' ';
            // The sign follows the index, which runs across all enabled rows of the code.
            piece << (index % 2 == 0 ? '+' : '-') << std::to_string(microseconds);
            piece.Flush();
        });
        // The line end is written once, after all the durations, so each code is exactly one line.
        piece << '\n';
        piece.Finish();
        return {};
    }
};

// A line's values, read straight into frames: the line is held, its
// durations a piece at a time.
struct TDecodeRawLine {
    static void Read(std::string_view line, const TReaderOptions& options, TReadCode& code) {
        TCaptureReading reading("token", options);
        std::size_t position = 0;
        for (std::string_view token = NextWord(line); !token.empty(); token = NextWord(line)) {
            // position is read before it is incremented, so the first token must be a mark: "+892
            // +892" fails at token 2 with "expected a space".
            const bool mark = position % 2 == 0;
            ++position;
            const char sign = mark ? '+' : '-';
            const std::optional<std::uint32_t> value =
                token[0] == sign ? ParseMicroseconds(token.substr(1)) : std::nullopt;
            if (!value)
                throw EDecodeError(position, std::string("expected a ") + (mark ? "mark" : "space") +
                                                 " in microseconds (\"" + sign + "\" and digits), found " +
                                                 Quoted(token));
            reading.Add({*value, position});
        }
        // A line without tokens is reported as token 1.
        if (position == 0) throw EDecodeError(1, "expected raw timings, found an empty line");
        // The end of the line is placed just after the last token.
        reading.Finish(position + 1, "the end of the line");
        reading.TakeInto(code);
    }
};

// Its first word is a sign and a digit.
bool HasShape(std::string_view line) {
    const std::string_view first = NextWord(line);
    // Checking the size first keeps first[1] in range; "+" alone or "+x" does not have this shape.
    return first.size() >= 2 && (first[0] == '+' || first[0] == '-') &&
           std::isdigit(static_cast<unsigned char>(first[1]));
}

}  // namespace

const TFormat RawTimingsFormat{
    .Name = "raw",
    .Summary = "signed microseconds, mark +, space -, ending with the lead-out",
    .Example = "+892 -892 +1783 -892 ... +892 -24993",
    .LeadOut = TLeadOutLimit{MaxProntoDelay, "FFFF"},
    .Names = {},
    .MakeWriter = WriterOf<TRawWriter>,
    .HasShape = HasShape,
    .CodePerLine = true,
    .MakeReader = ReaderOf<TLinePerCodeReader<TDecodeRawLine>>,
};

}  // namespace tovelka::formats
