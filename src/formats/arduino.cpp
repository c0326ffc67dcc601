/*
 * Writes and reads the "arduino" format: one commented C array of microsecond durations per code,
 * for sendRaw. TArduinoWriter checks each code's value count and that its identifier is still
 * free. It then writes a comment with the name and rows, the array, and a commented send call, and
 * remembers identifiers across codes. TArduinoReader goes line by line: it keeps a comment line as
 * a possible name, and a line with "{" starts a TArray through Begin. The TArray collects values
 * until "}" and passes them to the capture reading. Both sides compare names through
 * ArduinoIdentifier.
 */
#include "formats/arduino.h"

#include "formats/capture_reading.h"
#include "formats/text_scanner.h"
#include "formats/written_text.h"
#include "text/printable_text.h"

#include <algorithm>
#include <iterator>
#include <cctype>
#include <charconv>
#include <limits>
#include <unordered_map>

namespace tovelka::formats {
namespace {

// IRremote takes the carrier in kHz, IRremoteESP8266 in Hz or, below 1000,
// in kHz: 37 is our carrier of 37,010 Hz to both.
constexpr std::string_view CarrierKilohertz = "37";

bool IsIdentifierCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Words no array can be named: the keywords and alternative tokens of C++
// (and C's own), main, the array's type and what the sketch sends with.
constexpr std::string_view ReservedWords[] = {
    "alignas",     "alignof",   "and",        "and_eq",    "asm",        "auto",         "bitand",
    "bitor",       "bool",      "break",      "case",      "catch",      "char",         "char8_t",
    "char16_t",    "char32_t",  "class",      "compl",     "concept",    "const",        "consteval",
    "constexpr",   "constinit", "const_cast", "continue",  "co_await",   "co_return",    "co_yield",
    "decltype",    "default",   "delete",     "do",        "double",     "dynamic_cast", "else",
    "enum",        "explicit",  "export",     "extern",    "false",      "float",        "for",
    "friend",      "goto",      "if",         "inline",    "int",        "long",         "mutable",
    "namespace",   "new",       "noexcept",   "not",       "not_eq",     "nullptr",      "operator",
    "or",          "or_eq",     "private",    "protected", "public",     "register",     "reinterpret_cast",
    "requires",    "return",    "short",      "signed",    "sizeof",     "static",       "static_assert",
    "static_cast", "struct",    "switch",     "template",  "this",       "thread_local", "throw",
    "true",        "try",       "typedef",    "typeid",    "typename",   "union",        "unsigned",
    "using",       "virtual",   "void",       "volatile",  "wchar_t",    "while",        "xor",
    "xor_eq",      "restrict",  "_Bool",      "_Complex",  "_Imaginary", "main",         "uint16_t",
    "PROGMEM",     "irsend",
};

// ---- Writing

std::string RowText(const TCodeRow& row) {
    // Example: System 0, Command 12, Delay 25 and toggle off give "0,12,25,0", as in the format's
    // example.
    return std::to_string(row.System) + ',' + std::to_string(row.Command) + ',' + std::to_string(row.Delay) + ',' +
           (row.Toggle ? '1' : '0');
}

// A space over the longest value is split into pieces joined by
// zero-length marks: two more values for each split.
std::size_t ValuesOf(std::uint32_t microseconds, bool mark) {
    // Example, writing L for ArduinoMaxValue: a space of 2L+1 gives 1 + 2*(2L/L) = 5 values, L, 0,
    // L, 0, 1; a space of exactly 2L gives 3 values, L, 0, L.
    if (mark || microseconds <= ArduinoMaxValue) return 1;
    return 1 + 2 * ((microseconds - 1) / ArduinoMaxValue);
}

std::size_t ValueCount(const TRowSequence& rows) {
    std::size_t count = 0;
    ForEachDuration(
        rows, [&](std::uint32_t microseconds, std::size_t index) { count += ValuesOf(microseconds, index % 2 == 0); });
    return count;
}

class TArduinoWriter : public TCodeWriter {
public:
    void Check(std::string_view name, const TRowSequence& rows) override {
        const std::size_t count = ValueCount(rows);
        // With no durations, the writer emits only the comment and "no frame", and no identifier
        // is claimed, so uniqueness is not checked.
        if (count == 0) return;  // a comment only
        // The count is of written values, including the pieces of split spaces, so a code may have
        // few durations and still be refused.
        if (count > ArduinoMaxValues)
            throw EFormatRefused("the code has " + std::to_string(count) + " values; sendRaw takes at most " +
                                 std::to_string(ArduinoMaxValues));
        const std::string identifier = ArduinoIdentifier(name);
        // Two names can map to one identifier, as "a b" and "a-b" both become a_b; the error names
        // the earlier one.
        if (const auto named = arrays_.find(identifier); named != arrays_.end())
            throw EFormatRefused("the array of name '" + std::string(name) + "' would be " + identifier +
                                 ", which is already the array of name '" + named->second +
                                 "'; two arrays of one name do not compile");
    }

    TWriteNotes Code(std::string_view name, const TRowSequence& rows, TTextSink& out) override {
        TPieceWriter piece(out);
        piece << "// " << name << ':';
        rows.ForEach([&](const TCodeRow& row) {
            if (!row.Enabled) return;
            piece << ' ' << RowText(row);
            piece.Flush();
        });
        piece << '\n';
        const std::size_t count = ValueCount(rows);
        if (count == 0) {
            piece << "// no frame\n";
            piece.Finish();
            // The identifier is not recorded here, so a later code may still take it.
            return {.NoFrame = true};
        }
        const std::string identifier = ArduinoIdentifier(name);
        const std::string size = std::to_string(count);
        piece << "const uint16_t " << identifier << '[' << size << "] = {";
        bool first = true;
        const auto value = [&](std::uint32_t microseconds) {
            if (!first) piece << ", ";
            first = false;
            piece << std::to_string(microseconds);
            piece.Flush();
        };
        ForEachDuration(rows, [&](std::uint32_t microseconds, std::size_t index) {
            if (index % 2 == 1)
                for (; microseconds > ArduinoMaxValue; microseconds -= ArduinoMaxValue) {
                    value(ArduinoMaxValue);
                    value(0);
                }
            value(microseconds);
        });
        // The length printed in the brackets is repeated as sendRaw's length; the send line stays
        // a comment.
        piece << "};\n// irsend.sendRaw(" << identifier << ", " << size << ", " << CarrierKilohertz << ");\n";
        piece.Finish();
        // The identifier is recorded only after a full write, so Check on a later code finds it
        // taken.
        arrays_.emplace(identifier, std::string(name));
        return {};
    }

private:
    std::unordered_map<std::string, std::string> arrays_;  // identifier: name
};

// Gives the reason a name is refused, or nothing when it is accepted. The test is on the
// identifier, so any name that maps to a reserved word, such as "int", is refused.
std::optional<std::string> NameRefusal(std::string_view name) {
    // The name stands in a "//" comment, which a line end or another control
    // character would break.
    if (!IsPrintableText(name)) return std::string("an Arduino array name is printable text, as its comment keeps it");
    const std::string identifier = ArduinoIdentifier(name);
    if (std::find(std::begin(ReservedWords), std::end(ReservedWords), identifier) == std::end(ReservedWords))
        return std::nullopt;
    return std::string(
        "an Arduino array name must not become a C++ keyword, \"main\", \"uint16_t\", \"PROGMEM\" or \"irsend\"");
}

// ---- Reading

constexpr std::string_view ShapeStarts[] = {"// ", "const uint16_t ", "uint16_t ", "const unsigned int ",
                                            "unsigned int "};

bool IsIdentifier(std::string_view word) {
    return !word.empty() && !std::isdigit(static_cast<unsigned char>(word.front())) &&
           std::all_of(word.begin(), word.end(), IsIdentifierCharacter);
}

// The line without a "//" comment at its end.
std::string_view WithoutComment(std::string_view line) {
    return line.substr(0, line.find("//"));
}

const std::string ExpectedArray =
    "expected an array such as \"const uint16_t NAME[N] = {...};\", a \"//\" comment or a statement ending with "
    "\";\", found ";

// The name a comment line gives the array: the longest text before one of
// its ":" that becomes the identifier. Our comment is the name, ":" and
// rows without one, so the longest is the name even when a shorter text
// becomes the same identifier (":" and the empty name are both "_").
std::optional<std::string> NameInComment(std::string_view comment, std::string_view identifier) {
    // Colons are scanned right to left, so the first match is the longest prefix; the loop stops
    // after colon 0, since colon - 1 would wrap. Example: "a:b: 0,12,25,0" with identifier a_b
    // matches "a:b" at the colon at index 3.
    for (std::size_t colon = comment.rfind(':'); colon != std::string_view::npos;
         colon = colon == 0 ? std::string_view::npos : comment.rfind(':', colon - 1)) {
        const std::string_view name = comment.substr(0, colon);
        if (ArduinoIdentifier(name) == identifier) return std::string(name);
    }
    return std::nullopt;
}

// One array being read: its values go through the capture reading, the
// pieces of a split space joined first.
class TArray {
public:
    TArray(std::string identifier, std::optional<std::string> name, std::size_t line,
           std::optional<std::size_t> declared, const TReaderOptions& options)
        : identifier_(std::move(identifier)), declared_(declared), reading_("value", options) {
        // Without a matching comment, the array's identifier serves as the code's name.
        code_.Name = name.value_or(identifier_);
        code_.Line = line;
        code_.Where = "line " + std::to_string(line) + ": array '" + identifier_ + "': ";
        code_.PlaceName = "value";
    }

    // The values of one line; true when the array's "}" was read, and rest
    // is what follows it.
    bool Read(std::string_view text, std::string_view& rest) {
        // Blanks between values are skipped anywhere, so values may run over several lines; the
        // text after "}" goes back through rest for the caller to check.
        for (std::size_t at = 0; at < text.size();) {
            const char c = text[at];
            if (IsBlank(c)) {
                ++at;
            } else if (c == '}') {
                rest = text.substr(at + 1);
                return true;
            } else if (c == ',') {
                // Only the first error is kept, and the scan goes on so that values are still
                // counted and "}" is still found.
                if (!valueBefore_ && !error_) Fail(EDecodeError("value", values_ + 1, "expected a value before \",\""));
                valueBefore_ = false;
                ++at;
            } else {
                std::size_t end = at;
                while (end < text.size() && !IsBlank(text[end]) && text[end] != ',' && text[end] != '}') ++end;
                Value(text.substr(at, end - at));
                at = end;
            }
        }
        return false;
    }

    TReadCode Finish() {
        if (!error_) try {
                if (values_ == 0) throw EDecodeError("value", 1, "expected a mark, found the end of the array");
                Flush();
                // A trailing zero mark that found no space to join is passed on as a real mark of
                // length zero, at its own place.
                if (joinNext_) reading_.Add({0, zeroMarkPlace_});
                // The declared size is compared with the values as written, zero-mark pieces
                // included, not with the durations after joining.
                if (declared_ && *declared_ != values_)
                    throw EDecodeError("the array declares " + std::to_string(*declared_) + " values and holds " +
                                       std::to_string(values_));
                // values_ + 1 is the place just after the last value, passed together with what
                // stands there.
                reading_.Finish(values_ + 1, "the end of the array");
                reading_.TakeInto(code_);
            } catch (const EDecodeError& e) {
                Fail(e);
            }
        // A failed array still gives its code with name and line, but with no rows or warnings,
        // and an error prefixed by the array's location.
        if (error_) {
            code_.Rows.clear();
            code_.Warnings.clear();
            code_.Error = code_.Where + *error_;
        }
        return std::move(code_);
    }

private:
    void Value(std::string_view token) {
        const std::size_t place = ++values_;
        if (valueBefore_ && !error_) Fail(EDecodeError("value", place, "expected \",\" before " + Quoted(token)));
        valueBefore_ = true;
        if (error_) return;
        std::uint32_t microseconds = 0;
        const auto [end, failed] = std::from_chars(token.data(), token.data() + token.size(), microseconds);
        // The whole token must be decimal digits within the limit, so "0x10" (parsing stops at
        // "x") or "12u" is refused.
        if (failed != std::errc() || end != token.data() + token.size() || microseconds > ArduinoMaxValue ||
            !std::isdigit(static_cast<unsigned char>(token.front())))
            return Fail(EDecodeError("value", place,
                                     "expected a whole number of microseconds, 0 to " +
                                         std::to_string(ArduinoMaxValue) + ", found " + Quoted(token)));
        try {
            Add(microseconds, place);
        } catch (const EDecodeError& e) {
            Fail(e);
        }
    }

    // Marks at odd places, spaces at even ones; a zero-length mark between
    // two spaces joins them.
    void Add(std::uint32_t microseconds, std::size_t place) {
        // Example: values 100, L, 0, 50, 200 give mark 100, then a space of L+50 at place 2, then
        // mark 200; the zero at place 3 is dropped.
        if (place % 2 == 1) {
            if (microseconds == 0 && space_) {
                joinNext_ = true;
                zeroMarkPlace_ = place;
                return;
            }
            Flush();
            reading_.Add({microseconds, place});
            return;
        }
        if (joinNext_) {
            const std::uint64_t joined = std::uint64_t{space_->Microseconds} + microseconds;
            space_->Microseconds =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(joined, std::numeric_limits<std::uint32_t>::max()));
            joinNext_ = false;
            return;
        }
        space_ = TPlacedDuration{microseconds, place};
    }

    void Flush() {
        if (space_) reading_.Add(*space_);
        space_.reset();
    }

    void Fail(const EDecodeError& e) {
        if (!error_) error_ = e.Message();
    }

    std::string identifier_;
    std::optional<std::size_t> declared_;
    TCaptureReading reading_;
    TReadCode code_;
    std::size_t values_ = 0;
    // Whether the last token was a value, so that two values without a comma, or a comma without a
    // value, are caught.
    bool valueBefore_ = false;
    std::optional<TPlacedDuration> space_;
    bool joinNext_ = false;
    // The place of a zero mark held back for joining, used when no space follows it.
    std::size_t zeroMarkPlace_ = 0;
    std::optional<std::string> error_;
};

class TArduinoReader : public TCodeReader {
public:
    explicit TArduinoReader(const TReaderOptions& options) : options_(options) {}

    void Line(std::string_view text, std::size_t number, const TReadSink& sink) override {
        const std::string_view trimmed = Trimmed(text);
        // Comment lines count as names only outside an array; inside one, WithoutComment empties
        // them. Only the last comment before an array is kept.
        if (!array_ && trimmed.starts_with("//")) {
            comment_ = std::string(Trimmed(trimmed.substr(2)));
            return;
        }
        std::string_view line = Trimmed(WithoutComment(text));
        if (array_) {
            std::string_view rest;
            if (!array_->Read(line, rest)) return;
            sink(array_->Finish());
            array_.reset();
            // The array's code has already gone to sink when a missing ";" after "}" throws.
            if (Trimmed(rest) != ";")
                throw EDecodeError("line", number, "expected \";\" after the array's \"}\", found " + Quoted(rest));
            return;
        }
        if (line.empty()) return;
        if (line.find('{') == std::string_view::npos) {
            // Any other statement ending in ";" is skipped, and it separates a comment from a
            // later array.
            if (!line.ends_with(';')) throw EDecodeError("line", number, ExpectedArray + Quoted(trimmed));
            comment_.reset();
            return;
        }
        Begin(line, number, sink);
    }

    void End(std::size_t linesRead, const TReadSink&) override {
        if (array_)
            throw EDecodeError("line", linesRead + 1,
                               "expected \"}\" to end the array begun on line " + std::to_string(arrayLine_) +
                                   ", found the end of the text");
    }

private:
    // "[const] TYPE NAME[N] [WORDS] = {" and the first values.
    void Begin(std::string_view line, std::size_t number, const TReadSink& sink) {
        const std::size_t brace = line.find('{');
        const std::string_view head = line.substr(0, brace);
        const std::size_t open = head.find('[');
        const std::size_t close = head.find(']');
        const std::size_t equals = head.find('=');
        // Example: "const uint16_t A[3] = " passes, with declaration const, uint16_t, A, size "3"
        // and no words after "]", so A becomes the identifier. Words between "]" and "=", such as
        // PROGMEM, must be identifiers as well.
        const bool ordered = open != std::string_view::npos && close != std::string_view::npos &&
                             equals != std::string_view::npos && open < close && close < equals;
        const std::vector<std::string_view> declaration =
            ordered ? Words(head.substr(0, open)) : std::vector<std::string_view>{};
        const std::string_view size = ordered ? Trimmed(head.substr(open + 1, close - open - 1)) : std::string_view();
        const std::vector<std::string_view> after =
            ordered ? Words(head.substr(close + 1, equals - close - 1)) : std::vector<std::string_view>{};
        std::optional<std::size_t> declared;
        if (!size.empty()) {
            std::size_t value = 0;
            const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), value);
            if (error == std::errc() && end == size.data() + size.size()) declared = value;
        }
        const bool valid = ordered && declaration.size() >= 2 &&
                           std::all_of(declaration.begin(), declaration.end(), IsIdentifier) &&
                           std::all_of(after.begin(), after.end(), IsIdentifier) &&
                           Trimmed(head.substr(equals + 1)).empty() && (size.empty() || declared);
        if (!valid) throw EDecodeError("line", number, ExpectedArray + Quoted(line));

        const std::string identifier(declaration.back());
        std::optional<std::string> name;
        if (comment_) name = NameInComment(*comment_, identifier);
        comment_.reset();
        array_.emplace(identifier, name, number, declared, options_);
        arrayLine_ = number;
        // The rest of the line after "{" goes back through Line as the array's first values, so
        // "{1, 2};" on one line ends the array at once.
        Line(line.substr(brace + 1), number, sink);
    }

    TReaderOptions options_;
    std::optional<std::string> comment_;  // the last comment line since the last array
    std::optional<TArray> array_;
    std::size_t arrayLine_ = 0;
};

// Our own text begins with the comment that names a code; a pasted array
// may begin with its declaration, as IRremoteESP8266 ("uint16_t") and
// older IRremote ("unsigned int") print them.
bool HasShape(std::string_view line) {
    const std::string_view text = Trimmed(line);
    return std::any_of(std::begin(ShapeStarts), std::end(ShapeStarts),
                       [&](std::string_view start) { return text.starts_with(start); });
}

}  // namespace

std::string ArduinoIdentifier(std::string_view name) {
    std::string identifier;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Each multibyte UTF-8 character becomes one "_": its continuation bytes are skipped, and
        // its lead byte, above 0x7F, is replaced. Example: "café 2" becomes "caf__2".
        if ((byte & 0xC0) == 0x80) continue;  // the rest of a UTF-8 character
        identifier += IsIdentifierCharacter(c) && byte < 0x80 ? c : '_';
    }
    if (identifier.empty() || std::isdigit(static_cast<unsigned char>(identifier.front())))
        identifier.insert(0, 1, '_');
    return identifier;
}

const TFormat ArduinoFormat{
    .Name = "arduino",
    .Summary = "C arrays of microseconds for sendRaw of IRremote and IRremoteESP8266, one per code",
    .Example = "// CODE_1: 0,12,25,0 / const uint16_t CODE_1[24] = {892, ...",
    .LeadOut = TLeadOutLimit{MaxProntoDelay, "FFFF"},
    .Names = {.Refusal = NameRefusal, .Unique = true},
    .MakeWriter = WriterOf<TArduinoWriter>,
    .HasShape = HasShape,
    .MakeReader = ReaderOf<TArduinoReader>,
    .ReadCapped = true,
};

}  // namespace tovelka::formats
