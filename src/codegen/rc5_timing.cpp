#include "codegen/rc5_timing.h"

#include "codegen/rc5_encoder.h"
#include "codegen/rc5_frame_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace tovelka {
namespace {

constexpr double HalfBitMicroseconds = 889;
// The tolerance of LIRC and IrpTransmogrifier: 30% or 100 us, the wider.
constexpr double RelativeTolerance = 0.30;
constexpr double AbsoluteToleranceMicroseconds = 100;

double Tolerance(double nominal) {
    return std::max(RelativeTolerance * nominal, AbsoluteToleranceMicroseconds);
}

// "623 to 1155 or 1245 to 2311 us": the whole microseconds each run accepts.
std::string AcceptedRanges() {
    std::string text;
    for (int halfBits = 1; halfBits <= 2; ++halfBits) {
        const TRunRange range = AcceptedMicroseconds(halfBits);
        if (halfBits == 2) text += " or ";
        text += std::to_string(static_cast<long>(std::ceil(range.Shortest))) + " to " +
                std::to_string(static_cast<long>(std::floor(range.Longest)));
    }
    return text + " us";
}

[[noreturn]] void FailRun(std::string_view placeName, const TPlacedDuration& run, const char* kind) {
    throw EDecodeError(placeName, run.Place,
                       std::string("expected a ") + kind + " of 1 or 2 RC5 half-bits (" + AcceptedRanges() +
                           "), found " + std::to_string(run.Microseconds) + " us");
}

}  // namespace

std::uint32_t MicrosecondsOfPeriods(unsigned periods) {
    // Worked out in picoseconds, so that only the one rounding is made.
    constexpr std::uint64_t picosecondsPerPeriod = OwnCarrierWord * PicosecondsPerCarrierUnit;
    return static_cast<std::uint32_t>((periods * picosecondsPerPeriod + 500000) / 1000000);
}

std::size_t AppendRC5Durations(TDurations& out, const TCodeRow& row) {
    std::vector<std::uint16_t> words;
    words.reserve(28);
    AppendRC5ProntoWords(words, row.Toggle, row.System, row.Command, row.Delay);
    for (const std::uint16_t word : words) out.push_back(MicrosecondsOfPeriods(word));
    return words.size();
}

TDurations CodeDurations(std::span<const TCodeRow> rows) {
    TDurations durations;
    for (const TCodeRow& row : rows)
        if (row.Enabled) AppendRC5Durations(durations, row);
    return durations;
}

std::optional<std::uint32_t> ParseMicroseconds(std::string_view digits) {
    std::uint32_t value = 0;
    if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.front()))) return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

TRunRange AcceptedMicroseconds(int halfBits) {
    const double nominal = halfBits * HalfBitMicroseconds;
    return {nominal - Tolerance(nominal), nominal + Tolerance(nominal)};
}

int HalfBitsOfMicroseconds(double microseconds) {
    for (int halfBits = 1; halfBits <= 2; ++halfBits) {
        const TRunRange range = AcceptedMicroseconds(halfBits);
        if (microseconds >= range.Shortest && microseconds <= range.Longest) return halfBits;
    }
    return 0;
}

unsigned LeadOutWordOfMicroseconds(double microseconds) {
    const double periods = std::round(microseconds / CarrierPeriodMicroseconds);
    return static_cast<unsigned>(std::min<double>(periods, SaturatedLeadOut));
}

std::vector<TDecodedRow> DecodeDurations(std::span<const TPlacedDuration> durations, std::string_view placeName,
                                         std::string_view endName) {
    TRC5FrameReader frames(placeName);
    bool leadOutNext = false;
    for (std::size_t i = 0; i < durations.size(); ++i) {
        const TPlacedDuration& run = durations[i];
        if (i % 2 == 0) {
            const int halfBits = HalfBitsOfMicroseconds(run.Microseconds);
            if (halfBits == 0) FailRun(placeName, run, "mark");
            leadOutNext = frames.AddMark(halfBits, run.Place);
        } else if (leadOutNext) {
            // The lead-out counts as the Pronto word it amounts to, so that
            // the encoder's rounding is undone exactly.
            const unsigned word = LeadOutWordOfMicroseconds(run.Microseconds);
            frames.FinishFrame(DelayOfProntoLeadOut(word), word == SaturatedLeadOut);
            leadOutNext = false;
        } else {
            const int halfBits = HalfBitsOfMicroseconds(run.Microseconds);
            if (halfBits == 0) FailRun(placeName, run, "space");
            frames.AddSpace(halfBits, run.Place);
        }
    }
    if (leadOutNext) frames.FinishFrame(0, false);  // a capture that stops at the last mark
    const std::size_t end = durations.empty() ? 1 : durations.back().Place + 1;
    frames.EndOfLine(end, endName);
    return frames.TakeRows();
}

}  // namespace tovelka
