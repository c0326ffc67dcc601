/*
 * Writes and reads codes as one line in the Pronto or the internal byte layout, and defines the
 * code line that has no layout. A writer puts out a header, then each row through
 * AppendCodeLineRow. For Pronto, the header carries the total of RC5 burst pairs over enabled
 * rows, which Check refuses above MaxProntoPairs. Reading passes each line to DecodeCodeLine,
 * which tells the layout from the header. Each shape test looks at the digit count of the first
 * word after first leaving Broadlink hex lines aside.
 */
#include "formats/code_lines.h"

#include "codegen/code_line_pieces.h"
#include "codegen/rc5_encoder.h"
#include "formats/broadlink.h"
#include "formats/text_scanner.h"
#include "formats/written_text.h"

#include <cctype>

namespace tovelka::formats {
namespace {

// Disabled rows add nothing; each enabled row adds RC5PairCount of its toggle, system, command and
// delay.
long PairTotal(const TRowSequence& rows) {
    long total = 0;
    rows.ForEach([&](const TCodeRow& row) {
        if (row.Enabled) total += RC5PairCount(row.Toggle, row.System, row.Command, row.Delay);
    });
    return total;
}

class TCodeLineWriter : public TCodeWriter {
public:
    TCodeLineWriter(int layout, bool repeat) : layout_(layout), repeat_(repeat) {}

    void Check(std::string_view, const TRowSequence& rows) override {
        if (layout_ != cfPronto) return;  // the internal layout counts no pairs
        const long total = PairTotal(rows);
        if (total > MaxProntoPairs)
            throw EFormatRefused("the code has " + std::to_string(total) +
                                 " burst pairs; a Pronto code counts at most " + std::to_string(MaxProntoPairs) +
                                 " (FFFF), so no tool would read it");
    }

    TWriteNotes Code(std::string_view, const TRowSequence& rows, TTextSink& out) override {
        TPieceWriter piece(out);
        // Only a Pronto header carries the pair total; the other layouts are given 0.
        const int total = layout_ == cfPronto ? static_cast<int>(PairTotal(rows)) : 0;
        // repeat_ is true only for Pronto (see MakeWriter), so the repeat header is never given
        // another layout.
        piece << (repeat_ ? ProntoHeader(0, total) : CodeLineHeader(layout_, total));
        rows.ForEach([&](const TCodeRow& row) {
            AppendCodeLineRow(piece.Text(), layout_, row);
            // Each row is flushed once written, so a long code is held a row at a time.
            piece.Flush();
        });
        piece << '\n';
        piece.Finish();
        return {};
    }

private:
    int layout_;
    bool repeat_;
};

// Either layout, known by its header.
struct TDecodeCodeLine {
    static void Read(std::string_view line, const TReaderOptions&, TReadCode& code) {
        TDecodedLine decoded = DecodeCodeLine(line);
        // The saturated-delay text of the layout found, the same strings as the two formats'
        // LeadOut limits.
        code.SaturatedAs = decoded.Format == cfPronto ? "FFFF" : "FF FF";
        code.Rows = std::move(decoded.Rows);
    }
};

// The first word of a Pronto line is four hexadecimal digits, of an
// internal line two; a line that begins "26" is a Broadlink packet instead,
// as neither header is 26.
bool FirstWordIsHex(std::string_view line, std::size_t digits) {
    // Broadlink is tested first because "2600 ..." would otherwise pass as a Pronto first word.
    if (BeginsBroadlinkHex(line)) return false;
    const std::string_view word = NextWord(line);
    if (word.size() != digits) return false;
    for (const char c : word)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

template <int Layout>
std::unique_ptr<TCodeWriter> MakeWriter(const TWriterOptions& options) {
    // Repeat is kept only for the Pronto layout; the other writers are built without it.
    return std::make_unique<TCodeLineWriter>(Layout, options.Repeat && Layout == cfPronto);
}

// Layout -1 has no shape test or reader, so it is only written; its Check returns at once and its
// header gets a total of 0.
const TFormat NoLayoutFormat{
    .Name = "",
    .Summary = "the code line with no layout: one space for every enabled row",
    .Example = " ",
    .CodeLine = true,
    .Layout = -1,
    .LeadOut = std::nullopt,
    .Names = {},
    .MakeWriter = MakeWriter<-1>,
};

}  // namespace

const TFormat ProntoFormat{
    .Name = "pronto",
    .Summary = "Pronto learned code (default)",
    .Example = "0000 0070 000C 0000 0021 0021 0042 0021 ... 0021 039D",
    .CodeLine = true,
    .Layout = cfPronto,
    .TakesRepeat = true,
    .LeadOut = TLeadOutLimit{MaxProntoDelay, "FFFF"},
    .Names = {},
    .MakeWriter = MakeWriter<cfPronto>,
    .HasShape = [](std::string_view line) { return FirstWordIsHex(line, 4); },
    .CodePerLine = true,
    .MakeReader = ReaderOf<TLinePerCodeReader<TDecodeCodeLine>>,
};

const TFormat InternalFormat{
    .Name = "internal",
    .Summary = "the byte layout of the IrDA transceiver",
    .Example = "02 00 00 00 80 3E 00 00 E8 03 00 00 46 03 00 00 01 00 ...",
    .CodeLine = true,
    .Layout = cfInternal,
    .LeadOut = TLeadOutLimit{MaxInternalDelay, "FF FF"},
    .Names = {},
    .MakeWriter = MakeWriter<cfInternal>,
    .HasShape = [](std::string_view line) { return FirstWordIsHex(line, 2); },
    .CodePerLine = true,
    .MakeReader = ReaderOf<TLinePerCodeReader<TDecodeCodeLine>>,
};

// Any layout other than the two known ones gives the no-layout format.
const TFormat& CodeLineFormatOfLayout(int layout) {
    if (layout == cfPronto) return ProntoFormat;
    if (layout == cfInternal) return InternalFormat;
    return NoLayoutFormat;
}

}  // namespace tovelka::formats
