/*
 * Renders one or more codes as text in one chosen output format, a piece at a time. Pronto and
 * internal build a code line from a header and each row's tokens; raw, mode2, lirc and flipper
 * first turn the rows into durations or a signal. The lirc writer is a member, so Begin, Code and
 * End share its state and must be called in that order.
 */
#include "cli/code_text.h"

#include "codegen/code_line_pieces.h"
#include "codegen/flipper_file.h"
#include "codegen/hex.h"
#include "codegen/lirc_config.h"
#include "codegen/rc5_timing.h"
#include "codegen/timing_text.h"

namespace tovelka::cli {

// The prefix is followed by a zero word and then the pair total as a hex word, so every pair
// counts in the repeat part.
std::string ProntoRepeatHeader(int pairTotal) {
    std::string header(ProntoHeaderPrefix);
    header += "0000 ";
    AppendHexWord(header, static_cast<unsigned>(pairTotal));
    return header;
}

TCodeTextWriter::TCodeTextWriter(TOutputFormat format, int layout, bool repeat)
    : format_(format), layout_(layout), repeat_(repeat) {}

std::string TCodeTextWriter::Begin() const {
    if (format_ == TOutputFormat::Lirc) return lirc_.Begin();
    if (format_ == TOutputFormat::Flipper) return FlipperFileBegin();
    return {};
}

std::string TCodeTextWriter::Code(std::string_view name, std::span<const TCodeRow> rows) {
    switch (format_) {
        case TOutputFormat::Pronto:
        case TOutputFormat::Internal: {
            const int pairs = CodeLinePairTotal(rows);
            // The repeat header is used only when the layout is cfPronto; the internal layout, or
            // none (-1), gets the ordinary header even with repeat set.
            std::string line =
                repeat_ && layout_ == cfPronto ? ProntoRepeatHeader(pairs) : CodeLineHeader(layout_, pairs);
            for (const TCodeRow& row : rows) AppendCodeLineRow(line, layout_, row);
            return line + '\n';
        }
        case TOutputFormat::Raw: return RawTimingsText(CodeDurations(rows)) + '\n';
        case TOutputFormat::Mode2: return Mode2Text(CodeDurations(rows));
        case TOutputFormat::Lirc: return lirc_.Code(name, CodeDurations(rows));
        case TOutputFormat::Flipper: return FlipperSignal(name, rows);
    }
    return {};
}

std::string TCodeTextWriter::End() {
    if (format_ == TOutputFormat::Lirc) return lirc_.End();
    return {};
}

}  // namespace tovelka::cli
