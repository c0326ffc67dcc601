/*
 * Writes codes as a lircd.conf of raw codes and reads such files back. The writer keeps one remote
 * open from code to code. Each code walks its rows twice: first to count its durations and find a
 * trailing space, then to write its pulses six to a line. A code whose trailing space differs from
 * the open remote's gap closes that remote and opens a new one, and End closes the last. The
 * reader moves line by line through three nested states: outside a remote, in a remote's header,
 * and inside its raw codes. It gives each code only once the next name or 'end raw_codes' shows it
 * is complete.
 */
#include "formats/lircd_conf.h"

#include "codegen/rc5_encoder.h"
#include "formats/capture_reading.h"
#include "formats/text_scanner.h"
#include "formats/written_text.h"

#include <algorithm>
#include <cctype>

namespace tovelka::formats {
namespace {

constexpr std::size_t DurationsPerLine = 6;  // as irrecord writes them

// Pads the key to 11 columns so that every value starts at the same column: "name" is followed by
// 7 blanks, "frequency" by 2.
void AppendKey(std::string& out, std::string_view key, std::string_view value) {
    out += "  ";
    out += key;
    out.append(11 - key.size(), ' ');
    out += value;
    out += '\n';
}

// Remotes are numbered as they open: the first is "tovelka", the second "tovelka-2". Codes sharing
// a gap share a remote only while they follow one another.
class TLircWriter : public TCodeWriter {
public:
    void Begin(TTextSink& out) override {
        out.Write(
            "# Philips RC5 codes made by tovelka-gen. LIRC sends a remote's gap after\n"
            "# each of its codes: here the lead-out of the code's last frame.\n");
    }

    void Check(std::string_view, const TRowSequence&) override {}

    TWriteNotes Code(std::string_view name, const TRowSequence& rows, TTextSink& out) override {
        // The first walk only counts and keeps the last duration, so the gap is known before the
        // remote header, which may need it, is written.
        std::size_t count = 0;
        std::uint32_t last = 0;
        ForEachDuration(rows, [&](std::uint32_t microseconds, std::size_t) {
            ++count;
            last = microseconds;
        });
        TPieceWriter piece(out);
        // A code without durations becomes a comment line and opens no remote, so it never changes
        // the gap of the remote that is open.
        if (count == 0) {
            piece << "\n    # " << name << ": no frame\n";
            piece.Finish();
            return {.NoFrame = true};
        }

        // A code ends with a pulse; the space after it is the gap.
        const bool endsWithSpace = count % 2 == 0;
        // Example: durations pulse, space, pulse, space give a count of 4, so 3 pulses are written
        // and the last space becomes the gap. A count of 3 writes all 3 with gap 0.
        const std::size_t pulses = count - (endsWithSpace ? 1 : 0);
        const std::uint32_t gap = endsWithSpace ? last : 0;
        // CloseRemote gives nothing when no remote is open, so the first code opens a remote
        // without writing an "end remote" first.
        if (!remoteOpen_ || gap != gap_) {
            piece << CloseRemote();
            ++remotes_;
            piece << "\nbegin remote\n";
            AppendKey(piece.Text(), "name", remotes_ == 1 ? "tovelka" : "tovelka-" + std::to_string(remotes_));
            AppendKey(piece.Text(), "flags", "RAW_CODES");
            AppendKey(piece.Text(), "eps", "30");
            AppendKey(piece.Text(), "aeps", "100");
            AppendKey(piece.Text(), "frequency", std::to_string(ProntoCarrierHz));
            // A gap of 0 writes no gap key, and the reader reads a missing gap as 0, meaning none.
            if (gap > 0) AppendKey(piece.Text(), "gap", std::to_string(gap));
            piece << "  begin raw_codes\n";
            remoteOpen_ = true;
            gap_ = gap;
        }
        piece << "    name " << name << '\n';
        ForEachDuration(rows, [&](std::uint32_t microseconds, std::size_t i) {
            // Durations from index pulses on, which can only be the trailing space, are left out,
            // since the remote's gap stands for that space.
            if (i >= pulses) return;
            const std::string value = std::to_string(microseconds);
            // Each line is indented six blanks, and each value is right-aligned in 7 characters:
            // 889 is written as four blanks and then 889.
            piece << (i % DurationsPerLine == 0 ? "      " : " ");
            piece.Text().append(value.size() < 7 ? 7 - value.size() : 0, ' ');
            piece << value;
            // A line ends after every sixth value (index 5, 11, ...) and after the last pulse.
            if (i % DurationsPerLine == DurationsPerLine - 1 || i + 1 == pulses) {
                piece << '\n';
                piece.Flush();
            }
        });
        piece.Finish();
        return {};
    }

    // Writes nothing when no remote was opened, for example when every code had no frame.
    void End(TTextSink& out) override {
        const std::string close = CloseRemote();
        if (!close.empty()) out.Write(close);
    }

private:
    // Returns the text rather than writing it, so that Code can put it into its own piece and End
    // can write it straight to the sink.
    std::string CloseRemote() {
        if (!remoteOpen_) return {};
        remoteOpen_ = false;
        return "  end raw_codes\nend remote\n";
    }

    bool remoteOpen_ = false;
    std::uint32_t gap_ = 0;  // of the open remote
    int remotes_ = 0;
};

// ---- Reading ----

// LIRC compares its keywords without regard to case.
bool Is(std::string_view word, std::string_view keyword) {
    // Only the word is lowered, so the keyword must be given in lowercase: "BEGIN" and "Begin"
    // both match "begin".
    return word.size() == keyword.size() && std::equal(word.begin(), word.end(), keyword.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// A code is held here from its name line until the next name or 'end raw_codes'; Line is the line
// of its name.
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
};

// The space LIRC sends after a code that ends with a pulse; none when the
// code ends with a space of its own (LIRC refuses those; we keep the space).
std::optional<std::uint32_t> TrailingSpace(const TRemote& remote, const TRawCode& code) {
    // An even count ends with a space of its own, and a gap of 0 means none was given; in both
    // cases nothing is added.
    if (code.Durations.size() % 2 == 0 || remote.Gap == 0) return std::nullopt;
    if (!remote.ConstLength) return remote.Gap;
    // CONST_LENGTH: the gap is the length of the code and its space together.
    std::uint64_t length = 0;
    for (const std::uint32_t microseconds : code.Durations) length += microseconds;
    if (length >= remote.Gap)
        throw EDecodeError("the gap " + std::to_string(remote.Gap) + " us of remote '" + remote.Name +
                           "' (CONST_LENGTH) is not longer than the code's " + std::to_string(length) + " us");
    return static_cast<std::uint32_t>(remote.Gap - length);
}

TReadCode DecodeRawCode(const TRemote& remote, const TRawCode& code, const TReaderOptions& options) {
    return ReadNamedCode(code.Name, code.Line, "code", [&](TReadCode& read) {
        TCaptureReading reading("value", options);
        std::size_t place = 0;
        // Durations are numbered as values from 1, and the added space takes the next number. Five
        // durations and a gap give places 1 to 6, and the end is reported as value 7.
        for (const std::uint32_t microseconds : code.Durations) reading.Add({microseconds, ++place});
        if (const auto space = TrailingSpace(remote, code)) reading.Add({*space, ++place});
        reading.Finish(place + 1, "the end of the durations");
        reading.TakeInto(read);
    });
}

// remote_ is set between 'begin remote' and 'end remote', and raw_ inside 'begin raw_codes'. A
// mistake in the file's structure throws from Line and ends the whole reading, while a code that
// does not decode carries its own error.
class TLircReader : public TCodeReader {
public:
    explicit TLircReader(const TReaderOptions& options) : options_(options) {}

    void Line(std::string_view text, std::size_t line, const TReadSink& sink) override {
        const std::vector<std::string_view> words = Words(text, '#');
        if (words.empty()) return;
        if (!remote_) {
            if (words.size() != 2 || !Is(words[0], "begin") || !Is(words[1], "remote"))
                Fail(line, "expected 'begin remote', found '" + Joined(words) + "'");
            // A new remote starts with no name, no gap and no CONST_LENGTH, so nothing carries
            // over from the remote before it.
            remote_ = TRemote{"", line, false, 0};
            ++remotes_;
        } else if (raw_) {
            ReadRawCodesLine(words, line, sink);
        } else {
            ReadRemoteLine(words, line);
        }
    }

    // An open raw_codes section is reported at its 'begin' line and checked first, since it always
    // lies inside an open remote. A text with no remote is reported at the line after the last
    // one.
    void End(std::size_t linesRead, const TReadSink&) override {
        if (raw_) Fail(raw_, "'begin raw_codes' without 'end raw_codes'");
        if (remote_) Fail(remote_->Line, "'begin remote' without 'end remote'");
        if (remotes_ == 0) Fail(linesRead + 1, "expected 'begin remote', found the end of the text");
    }

private:
    [[noreturn]] static void Fail(std::size_t line, const std::string& message) {
        throw EDecodeError("line", line, message);
    }

    void ReadRemoteLine(const std::vector<std::string_view>& words, std::size_t line) {
        const std::string_view key = words[0];
        const std::string_view value = words.size() > 1 ? words[1] : std::string_view();
        if (Is(key, "begin")) {
            // raw_ holds the line number, which is never 0 because lines count from 1, so 0 can
            // mark being outside a section.
            if (Is(value, "raw_codes") && words.size() == 2) {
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
            remote_.reset();
        } else if (Is(key, "name") && words.size() == 2) {
            remote_->Name = value;
        } else if (Is(key, "flags")) {
            // "RAW_CODES|CONST_LENGTH": only CONST_LENGTH changes what is sent.
            std::string flags = Joined(words);
            // The words are joined and uppercased, so CONST_LENGTH is found in any case and
            // wherever it stands among the flags.
            std::transform(flags.begin(), flags.end(), flags.begin(), [](unsigned char c) { return std::toupper(c); });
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

    // Inside raw codes, a line holds 'end raw_codes', a 'name' opening the next code, or only
    // durations; a bad word in a duration line fails the whole text.
    void ReadRawCodesLine(const std::vector<std::string_view>& words, std::size_t line, const TReadSink& sink) {
        if (Is(words[0], "end")) {
            if (words.size() != 2 || !Is(words[1], "raw_codes"))
                Fail(line, "expected 'end raw_codes', found '" + Joined(words) + "'");
            // The last code is given before raw_ is cleared, while remote_ still holds its gap and
            // flags.
            GiveCode(sink);
            raw_ = 0;
        } else if (Is(words[0], "name")) {
            if (words.size() != 2) Fail(line, "expected 'name' and one word, found '" + Joined(words) + "'");
            // Giving the previous code before replacing it keeps at most one code held at a time.
            GiveCode(sink);
            code_ = TRawCode{std::string(words[1]), line, {}};
        } else {
            if (!code_) Fail(line, "expected 'name' before the durations, found '" + Joined(words) + "'");
            for (const std::string_view word : words) {
                const auto microseconds = ParseMicroseconds(word);
                if (!microseconds) Fail(line, "expected a duration in microseconds, found '" + std::string(word) + "'");
                code_->Durations.push_back(*microseconds);
            }
        }
    }

    // The code read so far is complete: the next name or the end of the
    // raw codes follows it.
    void GiveCode(const TReadSink& sink) {
        if (!code_) return;
        sink(DecodeRawCode(*remote_, *code_, options_));
        code_.reset();
    }

    TReaderOptions options_;
    std::optional<TRemote> remote_;
    std::optional<TRawCode> code_;
    std::size_t raw_ = 0;  // the line of the open 'begin raw_codes', 0 outside one
    // Counts the remotes begun, only so that End can refuse a text with none.
    std::size_t remotes_ = 0;
};

// A LIRC code name is one word: LIRC splits its lines at blanks and takes
// "#" as the start of a comment.
std::optional<std::string> NameRefusal(std::string_view name) {
    // Only the first character is checked for "#": "KEY#1" is accepted, while "VOL UP", an empty
    // name and a name with a control character are refused.
    const bool oneWord =
        !name.empty() && name.front() != '#' &&
        std::none_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); });
    if (oneWord) return std::nullopt;
    return std::string("a LIRC code name is one word, without blanks, not beginning with \"#\"");
}

bool HasShape(std::string_view line) {
    const std::string_view text = Trimmed(line);
    // Compared as written, unlike Is, so only a lowercase "begin remote" first line, or a "#"
    // comment, shows the shape.
    return text.starts_with('#') || Words(text) == std::vector<std::string_view>{"begin", "remote"};
}

}  // namespace

const TFormat LircdConfFormat{
    .Name = "lirc",
    .Summary = "a lircd.conf of raw codes (remote \"tovelka\", codes CODE_1, ...)",
    .Example = "begin remote / name tovelka / ... / begin raw_codes / ...",
    .LeadOut = TLeadOutLimit{MaxProntoDelay, "FFFF"},
    .Names = {.Refusal = NameRefusal, .Unique = true},
    .MakeWriter = WriterOf<TLircWriter>,
    .HasShape = HasShape,
    .MakeReader = ReaderOf<TLircReader>,
    .ReadCapped = true,
};

}  // namespace tovelka::formats
