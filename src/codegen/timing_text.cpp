/*
 * Writes durations as raw signed timings or as mode2 pulse/space lines, and reads both back into
 * decoded rows. Both readers split text with NextWord, check each value with ParseMicroseconds and
 * pass TPlacedDuration values, placed by token or line number, to DecodeDurations. The raw reader
 * works on one whole line at once. TMode2Reader gathers durations over many AddLine calls and
 * decodes them only in Finish.
 */
#include "codegen/timing_text.h"

#include <cctype>
#include <limits>
#include <optional>

namespace tovelka {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The next blank-separated word of text, taken from its front.
std::string_view NextWord(std::string_view& text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    std::size_t end = start;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    const std::string_view word = text.substr(start, end - start);
    text.remove_prefix(end);
    return word;
}

// Text longer than 16 characters is cut to its first 16, with "..." inside the quotes, so a long
// token keeps the error message short.
std::string Quoted(std::string_view text) {
    constexpr std::size_t Shown = 16;
    if (text.size() > Shown) return "\"" + std::string(text.substr(0, Shown)) + "...\"";
    return "\"" + std::string(text) + "\"";
}

}  // namespace

std::string RawTimingsText(const TDurations& durations) {
    std::string text;
    text.reserve(durations.size() * 7);
    for (std::size_t i = 0; i < durations.size(); ++i) {
        if (i > 0) text += ' ';
        // Even indices are marks and odd ones spaces: {889, 889, 1778} gives "+889 -889 +1778".
        text += i % 2 == 0 ? '+' : '-';
        text += std::to_string(durations[i]);
    }
    return text;
}

bool LooksLikeRawTimings(std::string_view line) {
    // Only the first word is checked, so "+12 junk" still looks like raw timings and fails later,
    // in DecodeRawTimings.
    const std::string_view first = NextWord(line);
    return first.size() >= 2 && (first[0] == '+' || first[0] == '-') &&
           std::isdigit(static_cast<unsigned char>(first[1]));
}

std::vector<TDecodedRow> DecodeRawTimings(std::string_view line) {
    std::vector<TPlacedDuration> durations;
    for (std::size_t position = 1;; ++position) {
        const std::string_view token = NextWord(line);
        if (token.empty()) break;
        // The expected sign follows from how many durations are already read: the 1st, 3rd, ...
        // token needs "+" and the others "-". A line that begins with "-889" fails at token 1.
        const bool mark = durations.size() % 2 == 0;
        const char sign = mark ? '+' : '-';
        // ParseMicroseconds sees only what follows the sign, so "+" alone, "+0x10" or "++5" has no
        // value.
        const std::optional<std::uint32_t> value = token[0] == sign ? ParseMicroseconds(token.substr(1)) : std::nullopt;
        if (!value)
            throw EDecodeError(position, std::string("expected a ") + (mark ? "mark" : "space") +
                                             " in microseconds (\"" + sign + "\" and digits), found " + Quoted(token));
        durations.push_back({*value, position});
    }
    // A blank line has no tokens, so the error names place 1.
    if (durations.empty()) throw EDecodeError(1, "expected raw timings, found an empty line");
    return DecodeDurations(durations, "token", "the end of the line");
}

std::string Mode2Text(const TDurations& durations) {
    std::string text;
    text.reserve(durations.size() * 12);
    for (std::size_t i = 0; i < durations.size(); ++i) {
        text += i % 2 == 0 ? "pulse " : "space ";
        text += std::to_string(durations[i]);
        text += '\n';
    }
    return text;
}

bool TMode2Reader::IsDurationLine(std::string_view line) {
    const std::string_view kind = NextWord(line);
    if (kind != "pulse" && kind != "space" && kind != "timeout") return false;
    const std::string_view value = NextWord(line);
    // The value must be digits only, and nothing may follow it on the line.
    return ParseMicroseconds(value) && NextWord(line).empty();
}

void TMode2Reader::AddLine(std::string_view line, std::size_t number) {
    if (!IsDurationLine(line)) {
        std::string_view rest = line;
        // Any line before the first duration is skipped. After that, only empty or all-blank lines
        // are skipped, and anything else throws with its line number.
        if (!started_ || NextWord(rest).empty()) return;  // the tool's header, or a blank line
        throw EDecodeError("line", number, "expected \"pulse N\", \"space N\" or \"timeout N\", found " + Quoted(line));
    }
    started_ = true;
    std::string_view rest = line;
    const std::string_view kind = NextWord(rest);
    // A timeout line starts the durations but adds nothing and leaves lastWasPulse_ as it was. So
    // "pulse 500", "timeout 100", "pulse 300" gives one pulse of 800.
    if (kind == "timeout") return;
    // IsDurationLine has already checked that this value parses.
    const std::uint32_t value = *ParseMicroseconds(NextWord(rest));
    const bool pulse = kind == "pulse";
    if (durations_.empty() && !pulse) return;  // the silence before the first frame
    // A run of the same kind adds into one duration that keeps the place of its first line. The
    // sum stops at the 32-bit maximum rather than wrapping: 4294967000 plus 500 gives 4294967295.
    if (!durations_.empty() && pulse == lastWasPulse_) {
        std::uint32_t& sum = durations_.back().Microseconds;
        sum = value > std::numeric_limits<std::uint32_t>::max() - sum ? std::numeric_limits<std::uint32_t>::max()
                                                                      : sum + value;
        return;
    }
    durations_.push_back({value, number});
    lastWasPulse_ = pulse;
}

std::vector<TDecodedRow> TMode2Reader::Finish(std::size_t linesRead) {
    if (durations_.empty()) throw EDecodeError("line", linesRead + 1, "expected a pulse, found the end of the capture");
    std::vector<TDecodedRow> rows = DecodeDurations(durations_, "line", "the end of the capture");
    // Cleared only once decoding returns, so a throw from DecodeDurations leaves the durations
    // held.
    durations_.clear();
    return rows;
}

}  // namespace tovelka
