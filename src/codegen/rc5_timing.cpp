#include "codegen/rc5_timing.h"

#include "codegen/rc5_encoder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace tovelka {
namespace {

// The tolerance of LIRC and IrpTransmogrifier: 30% or 100 us, the wider.
constexpr double RelativeTolerance = 0.30;
constexpr double AbsoluteToleranceMicroseconds = 100;

[[noreturn]] void FailRun(std::string_view placeName, const TPlacedDuration& run, const char* kind) {
    throw EDecodeError(placeName, run.Place,
                       std::string("expected a ") + kind + " of 1 or 2 RC5 half-bits (" + AcceptedRunText() + " us" +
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

TRunRange AcceptedRun(int halfBits, double unitsPerHalfBit) {
    const double nominal = halfBits * unitsPerHalfBit;
    const double absolute = AbsoluteToleranceMicroseconds * unitsPerHalfBit / HalfBitMicroseconds;
    const double tolerance = std::max(RelativeTolerance * nominal, absolute);
    return {nominal - tolerance, nominal + tolerance};
}

int HalfBitsOfRun(double measure, double unitsPerHalfBit) {
    for (int halfBits = 1; halfBits <= 2; ++halfBits) {
        const TRunRange range = AcceptedRun(halfBits, unitsPerHalfBit);
        if (measure >= range.Shortest && measure <= range.Longest) return halfBits;
    }
    return 0;
}

std::string AcceptedRunText(double unitsPerHalfBit, int offset) {
    std::string text;
    for (int halfBits = 1; halfBits <= 2; ++halfBits) {
        const TRunRange range = AcceptedRun(halfBits, unitsPerHalfBit);
        if (halfBits == 2) text += " or ";
        text += std::to_string(static_cast<long>(std::ceil(range.Shortest)) - offset) + " to " +
                std::to_string(static_cast<long>(std::floor(range.Longest)) - offset);
    }
    return text;
}

unsigned LeadOutWordOfMicroseconds(double microseconds) {
    const double periods = std::round(microseconds / CarrierPeriodMicroseconds);
    return static_cast<unsigned>(std::min<double>(periods, SaturatedLeadOut));
}

TDurationDecoder::TDurationDecoder(std::string_view placeName) : placeName_(placeName), frames_(placeName) {}

void TDurationDecoder::Add(const TPlacedDuration& run) {
    const bool mark = count_++ % 2 == 0;
    if (mark) {
        const int halfBits = HalfBitsOfMicroseconds(run.Microseconds);
        if (halfBits == 0) FailRun(placeName_, run, "mark");
        leadOutNext_ = frames_.AddMark(halfBits, run.Place);
    } else if (leadOutNext_) {
        // The lead-out counts as the Pronto word it amounts to, so that
        // the encoder's rounding is undone exactly.
        const unsigned word = LeadOutWordOfMicroseconds(run.Microseconds);
        frames_.FinishFrame(DelayOfProntoLeadOut(word), word == SaturatedLeadOut);
        leadOutNext_ = false;
    } else {
        const int halfBits = HalfBitsOfMicroseconds(run.Microseconds);
        if (halfBits == 0) FailRun(placeName_, run, "space");
        frames_.AddSpace(halfBits, run.Place);
    }
}

void TDurationDecoder::Finish(std::size_t end, std::string_view endName) {
    if (leadOutNext_) frames_.FinishFrame(0, false);  // a capture that stops at the last mark
    leadOutNext_ = false;
    frames_.EndOfLine(end, endName);
}

std::vector<TDecodedRow> DecodeDurations(std::span<const TPlacedDuration> durations, std::string_view placeName,
                                         std::string_view endName) {
    TDurationDecoder decoder(placeName);
    for (const TPlacedDuration& run : durations) decoder.Add(run);
    decoder.Finish(durations.empty() ? 1 : durations.back().Place + 1, endName);
    return decoder.TakeRows();
}

}  // namespace tovelka
