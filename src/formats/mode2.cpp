/*
 * Writes a code as one "pulse N" or "space N" line per duration, pulses at even indices, and reads
 * a capture line by line. The reader keeps one pending duration and adds each following line of
 * the same kind into it. When the kind changes, the pending duration is complete, so it goes to
 * the TCaptureReading, and whatever code that reading then holds is handed to the sink. End adds
 * the last pending duration and finishes the reading.
 */
#include "formats/mode2.h"

#include "formats/capture_reading.h"
#include "formats/text_scanner.h"
#include "formats/written_text.h"

#include <limits>

namespace tovelka::formats {
namespace {

class TMode2Writer : public TCodeWriter {
public:
    void Check(std::string_view, const TRowSequence&) override {}

    TWriteNotes Code(std::string_view, const TRowSequence& rows, TTextSink& out) override {
        TPieceWriter piece(out);
        ForEachDuration(rows, [&](std::uint32_t microseconds, std::size_t index) {
            // A piece is passed on only after a whole line is in it, so no line is split between
            // two writes.
            piece << (index % 2 == 0 ? "pulse " : "space ") << std::to_string(microseconds) << '\n';
            piece.Flush();
        });
        piece.Finish();
        return {};
    }
};

// "pulse N", "space N" or "timeout N", and nothing else.
bool IsDurationLine(std::string_view line) {
    const std::string_view kind = NextWord(line);
    if (kind != "pulse" && kind != "space" && kind != "timeout") return false;
    // The value must parse and be the last word, so "pulse 500 x" is not a duration line.
    return ParseMicroseconds(NextWord(line)) && NextWord(line).empty();
}

// Each duration goes to the decoder once the next line shows it complete,
// and each frame is given as soon as it is read.
class TMode2Reader : public TCodeReader {
public:
    explicit TMode2Reader(const TReaderOptions& options) : reading_("line", options) {}

    void Line(std::string_view line, std::size_t number, const TReadSink& sink) override {
        if (!IsDurationLine(line)) {
            // Until the first duration line, every other line is skipped; after it, only blank
            // lines are.
            if (!started_ || Trimmed(line).empty()) return;  // the tool's header, or a blank line
            throw EDecodeError("line", number,
                               "expected \"pulse N\", \"space N\" or \"timeout N\", found " + Quoted(line));
        }
        started_ = true;
        std::string_view rest = line;
        const std::string_view kind = NextWord(rest);
        // A timeout neither ends nor starts a duration: pulse 500, timeout 9000, pulse 400 read as
        // one pulse of 900.
        if (kind == "timeout") return;
        const std::uint32_t value = *ParseMicroseconds(NextWord(rest));
        const bool pulse = kind == "pulse";
        if (!pending_) {
            // pendingIsPulse_ is still true here, which matches this first pulse.
            if (pulse) pending_ = TPlacedDuration{value, number};  // a space first is the silence before it
            return;
        }
        if (pulse == pendingIsPulse_) {
            std::uint32_t& sum = pending_->Microseconds;
            // Saturates instead of wrapping: 4294967000 plus 500 gives 4294967295.
            sum = value > std::numeric_limits<std::uint32_t>::max() - sum ? std::numeric_limits<std::uint32_t>::max()
                                                                          : sum + value;
            return;
        }
        // The kind changed, so the pending run is complete; its place is the line where the run
        // began.
        reading_.Add(*pending_);
        Give(sink);
        pending_ = TPlacedDuration{value, number};
        pendingIsPulse_ = pulse;
    }

    void End(std::size_t linesRead, const TReadSink& sink) override {
        // With no pulse ever read there is no code, and the error names the line after the last
        // one.
        if (!pending_) throw EDecodeError("line", linesRead + 1, "expected a pulse, found the end of the capture");
        reading_.Add(*pending_);
        reading_.Finish(pending_->Place + 1, "the end of the capture");
        Give(sink);
    }

private:
    void Give(const TReadSink& sink) {
        TReadCode code;
        code.PlaceName = "line";
        code.RowsBefore = rowsGiven_;
        reading_.TakeInto(code);
        // Nothing is sent while the reading holds no finished rows and no warnings. rowsGiven_
        // counts the rows sent so far, so each code's RowsBefore is its offset among them.
        if (code.Rows.empty() && code.Warnings.empty()) return;
        rowsGiven_ += code.Rows.size();
        sink(std::move(code));
    }

    TCaptureReading reading_;
    bool started_ = false;
    std::optional<TPlacedDuration> pending_;
    bool pendingIsPulse_ = true;
    std::size_t rowsGiven_ = 0;
};

}  // namespace

const TFormat Mode2Format{
    .Name = "mode2",
    .Summary = "LIRC's pulse/space lines, as mode2 prints them",
    .Example = "pulse 892 / space 892 / pulse 1783 / ... / space 24993",
    .LeadOut = TLeadOutLimit{MaxProntoDelay, "FFFF"},
    .Names = {},
    .MakeWriter = WriterOf<TMode2Writer>,
    .HasShape = IsDurationLine,
    .MakeReader = ReaderOf<TMode2Reader>,
};

}  // namespace tovelka::formats
