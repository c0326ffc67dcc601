/*
 * Writes and reads lircd.conf files of raw codes. TLircConfigWriter puts each run of codes that
 * share a lead-out into one remote, with that lead-out as its gap; Begin, then Code for each code,
 * then End close the blocks in order. TLircConfigReader moves line by line through three states
 * (outside a remote, in its header, in its raw_codes block). At 'end remote' it decodes all of
 * that remote's codes, appending the gap as a trailing space. A failing code keeps its own error,
 * while structural errors throw for the whole text.
 */
#include "codegen/lirc_config.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace tovelka {
namespace {

constexpr std::size_t DurationsPerLine = 6;  // as irrecord writes them

// Indents by two and pads the key to eleven columns, as in "  name       tovelka"; a key must be
// at most eleven characters.
void AppendKey(std::string& out, std::string_view key, std::string_view value) {
    out += "  ";
    out += key;
    out.append(11 - key.size(), ' ');
    out += value;
    out += '\n';
}

void AppendDurations(std::string& out, std::span<const std::uint32_t> durations) {
    // Each duration is right-aligned to seven columns after one space, or after six spaces at the
    // start of a line, so 889 shows as "    889". A line ends after every sixth value and after
    // the last.
    for (std::size_t i = 0; i < durations.size(); ++i) {
        const std::string value = std::to_string(durations[i]);
        out += i % DurationsPerLine == 0 ? "      " : " ";
        out.append(value.size() < 7 ? 7 - value.size() : 0, ' ');
        out += value;
        if (i % DurationsPerLine == DurationsPerLine - 1 || i + 1 == durations.size()) out += '\n';
    }
}

// ---- Reading ----

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i == line.size() || line[i] == '#') break;  // the rest of the line is a comment
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// LIRC compares its keywords without regard to case.
bool Is(std::string_view word, std::string_view keyword) {
    return word.size() == keyword.size() && std::equal(word.begin(), word.end(), keyword.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

struct TRawCode {
    std::string Name;
    std::size_t Line = 0;
    TDurations Durations;
};

struct TRemote {
    std::string Name;
    std::size_t Line = 0;
    bool ConstLength = false;
    std::uint32_t Gap = 0;  // 0: none given
    std::vector<TRawCode> Codes;
};

// The space LIRC sends after a code that ends with a pulse; none when the
// code ends with a space of its own (LIRC refuses those; we keep the space).
std::optional<std::uint32_t> TrailingSpace(const TRemote& remote, const TRawCode& code) {
    // An even count already ends with a space, and a remote without a gap adds none.
    if (code.Durations.size() % 2 == 0 || remote.Gap == 0) return std::nullopt;
    if (!remote.ConstLength) return remote.Gap;
    // CONST_LENGTH: the gap is the length of the code and its space together.
    const std::uint64_t length = std::accumulate(code.Durations.begin(), code.Durations.end(), std::uint64_t{0});
    if (length >= remote.Gap)
        throw std::runtime_error("the gap " + std::to_string(remote.Gap) + " us of remote '" + remote.Name +
                                 "' (CONST_LENGTH) is not longer than the code's " + std::to_string(length) + " us");
    return static_cast<std::uint32_t>(remote.Gap - length);
}

TReadCode DecodeRawCode(const TRemote& remote, const TRawCode& code) {
    TReadCode read{code.Name, code.Line, {}, std::nullopt};
    try {
        std::vector<TPlacedDuration> durations;
        durations.reserve(code.Durations.size() + 1);
        for (const std::uint32_t microseconds : code.Durations)
            durations.push_back({microseconds, durations.size() + 1});
        if (const auto space = TrailingSpace(remote, code)) durations.push_back({*space, durations.size() + 1});
        read.Rows = DecodeDurations(durations, "value");
    } catch (const std::runtime_error& error) {  // EDecodeError or a gap too short
        read.Error = "line " + std::to_string(code.Line) + ": code '" + code.Name + "': " + error.what();
    }
    return read;
}

// Keeps the state between lines: the open remote, the line of an open raw_codes block and the
// number of remotes begun; Read moves the gathered codes out.
class TLircConfigReader {
public:
    std::vector<TReadCode> Read(std::string_view text) {
        std::size_t line = 0;
        // Lines are split at '\n' only and numbered from 1; a trailing newline adds no extra line,
        // and Words treats a CR as whitespace.
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            ++line;
            ReadLine(Words(text.substr(0, end)), line);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        }
        // Unclosed blocks are reported at the line that opened them; a text with no remote is
        // reported at the line after the last.
        if (raw_) Fail(raw_, "'begin raw_codes' without 'end raw_codes'");
        if (remote_) Fail(remote_->Line, "'begin remote' without 'end remote'");
        if (remotes_ == 0) Fail(line + 1, "expected 'begin remote', found the end of the text");
        return std::move(codes_);
    }

private:
    [[noreturn]] static void Fail(std::size_t line, const std::string& message) {
        throw EDecodeError("line", line, message);
    }

    static std::string Joined(const std::vector<std::string_view>& words) {
        std::string text;
        for (const std::string_view word : words) text += (text.empty() ? "" : " ") + std::string(word);
        return text;
    }

    void ReadLine(const std::vector<std::string_view>& words, std::size_t line) {
        if (words.empty()) return;
        if (!remote_) {
            if (words.size() != 2 || !Is(words[0], "begin") || !Is(words[1], "remote"))
                Fail(line, "expected 'begin remote', found '" + Joined(words) + "'");
            // A new remote starts with no name, no CONST_LENGTH and no gap, whatever earlier
            // remotes had.
            remote_ = TRemote{"", line, false, 0, {}};
            ++remotes_;
        } else if (raw_) {
            ReadRawCodesLine(words, line);
        } else {
            ReadRemoteLine(words, line);
        }
    }

    void ReadRemoteLine(const std::vector<std::string_view>& words, std::size_t line) {
        const std::string_view key = words[0];
        const std::string_view value = words.size() > 1 ? words[1] : std::string_view();
        if (Is(key, "begin")) {
            if (Is(value, "raw_codes") && words.size() == 2) {
                // raw_ stores a line number, which is never 0, so nonzero means a block is open.
                raw_ = line;
            } else if (Is(value, "codes")) {
                Fail(line, "remote '" + remote_->Name +
                               "' holds decoded codes ('begin codes'): only raw codes ('begin raw_codes') are read");
            } else {
                Fail(line, "expected 'begin raw_codes', found '" + Joined(words) + "'");
            }
        } else if (Is(key, "end")) {
            if (!Is(value, "remote") || words.size() != 2)
                Fail(line, "expected 'end remote', found '" + Joined(words) + "'");
            // Codes are decoded only here, so a gap or flags line placed after the raw_codes block
            // still applies to every code of the remote.
            for (const TRawCode& code : remote_->Codes) codes_.push_back(DecodeRawCode(*remote_, code));
            remote_.reset();
        } else if (Is(key, "name") && words.size() == 2) {
            remote_->Name = value;
        } else if (Is(key, "flags")) {
            // "RAW_CODES|CONST_LENGTH": only CONST_LENGTH changes what is sent.
            std::string flags = Joined(words);
            std::transform(flags.begin(), flags.end(), flags.begin(), [](unsigned char c) { return std::toupper(c); });
            // Any flags text containing CONST_LENGTH sets it, and a later flags line replaces the
            // earlier setting.
            remote_->ConstLength = flags.find("CONST_LENGTH") != std::string::npos;
        } else if (Is(key, "gap")) {
            // A second number is the gap after a repeat; a code sent once
            // ends with the first.
            const auto gap = words.size() > 1 ? ParseMicroseconds(value) : std::nullopt;
            if (!gap) Fail(line, "expected the gap in microseconds, found '" + Joined(words) + "'");
            remote_->Gap = *gap;
        }
        // Other header keys (eps, frequency, ...) do not change the durations.
    }

    void ReadRawCodesLine(const std::vector<std::string_view>& words, std::size_t line) {
        if (Is(words[0], "end")) {
            if (words.size() != 2 || !Is(words[1], "raw_codes"))
                Fail(line, "expected 'end raw_codes', found '" + Joined(words) + "'");
            // Closing returns to header lines; a later 'begin raw_codes' in the same remote adds
            // to the same list of codes.
            raw_ = 0;
        } else if (Is(words[0], "name")) {
            if (words.size() != 2) Fail(line, "expected 'name' and one word, found '" + Joined(words) + "'");
            remote_->Codes.push_back({std::string(words[1]), line, {}});
        } else {
            // Duration lines add to the latest named code, so one code may span many lines.
            if (remote_->Codes.empty())
                Fail(line, "expected 'name' before the durations, found '" + Joined(words) + "'");
            for (const std::string_view word : words) {
                const auto microseconds = ParseMicroseconds(word);
                if (!microseconds) Fail(line, "expected a duration in microseconds, found '" + std::string(word) + "'");
                remote_->Codes.back().Durations.push_back(*microseconds);
            }
        }
    }

    std::optional<TRemote> remote_;
    std::size_t raw_ = 0;  // the line of the open 'begin raw_codes', 0 outside one
    std::size_t remotes_ = 0;
    std::vector<TReadCode> codes_;
};

}  // namespace

std::string TLircConfigWriter::Begin() const {
    return "# Philips RC5 codes made by tovelka-gen. LIRC sends a remote's gap after\n"
           "# each of its codes: here the lead-out of the code's last frame.\n";
}

std::string TLircConfigWriter::Code(std::string_view name, const TDurations& durations) {
    if (name.empty() || name.front() == '#' ||
        std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); }))
        throw std::invalid_argument("'" + std::string(name) +
                                    "' is not a LIRC code name (one word, not beginning with #)");
    // An empty code writes only a comment and leaves the open remote and its gap unchanged.
    if (durations.empty()) return "\n    # " + std::string(name) + ": no frame\n";

    // A code ends with a pulse; the space after it is the gap.
    const bool endsWithSpace = durations.size() % 2 == 0;
    // An even count ends with a space: that last value becomes the remote's gap and is left out of
    // the written durations. An odd count has no gap.
    const std::span<const std::uint32_t> pulses(durations.data(), durations.size() - (endsWithSpace ? 1 : 0));
    const std::uint32_t gap = endsWithSpace ? durations.back() : 0;
    std::string out;
    // A change of gap closes the open remote and starts another: lead-outs of 90000, 90000 and
    // 50000 put two codes in "tovelka" and the third in "tovelka-2".
    if (!remoteOpen_ || gap != gap_) {
        out += CloseRemote();
        ++remotes_;
        out += "\nbegin remote\n";
        AppendKey(out, "name", remotes_ == 1 ? "tovelka" : "tovelka-" + std::to_string(remotes_));
        AppendKey(out, "flags", "RAW_CODES");
        AppendKey(out, "eps", "30");
        AppendKey(out, "aeps", "100");
        AppendKey(out, "frequency", std::to_string(CarrierFrequencyHz));
        // A gap of 0 writes no gap line, which the reader then takes as no trailing space.
        if (gap > 0) AppendKey(out, "gap", std::to_string(gap));
        out += "  begin raw_codes\n";
        remoteOpen_ = true;
        gap_ = gap;
    }
    out += "    name ";
    out += name;
    out += '\n';
    AppendDurations(out, pulses);
    return out;
}

// With no code written, or only empty ones, no remote is open and nothing is returned.
std::string TLircConfigWriter::End() {
    return CloseRemote();
}

std::string TLircConfigWriter::CloseRemote() {
    if (!remoteOpen_) return {};
    remoteOpen_ = false;
    return "  end raw_codes\nend remote\n";
}

std::vector<TReadCode> ReadLircConfig(std::string_view text) {
    return TLircConfigReader().Read(text);
}

}  // namespace tovelka
