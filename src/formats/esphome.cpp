/*
 * Writes codes as an ESPHome "button:" YAML section and reads that section back one line at a
 * time. TEsphomeWriter writes a header and then one template button per code, with a transmit_raw
 * list of alternating positive marks and negative spaces. It also keeps a map from object id to
 * name, so Check can refuse a name whose id an already written button holds. TEsphomeReader tracks
 * the current top-level section, the current button item, the transmit_raw action inside that item
 * and at most one open code list, flow or block; each list's values pass through a TCodeList into
 * a TCaptureReading. A button's codes are held until the button ends (at a new item, a new
 * top-level key or End), so each code can take the button's name even when "name:" comes after
 * "code:".
 */
#include "formats/esphome.h"

#include "formats/capture_reading.h"
#include "formats/text_scanner.h"
#include "formats/written_text.h"
#include "text/printable_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <unordered_map>

namespace tovelka::formats {
namespace {

// The writer puts this text after carrier_frequency, IsOurCarrier compares against it and
// FrequencyWarning quotes it.
constexpr std::string_view Carrier = "37010Hz";

// ---- Writing

// A YAML double-quoted string; the name is printable text, so only the
// quote and the backslash need escapes.
std::string DoubleQuoted(std::string_view name) {
    std::string text = "\"";
    for (const char c : name) {
        // Example: the name a"b becomes "a\"b", with the escape placed before the character it
        // guards.
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    return text + '"';
}

class TEsphomeWriter : public TCodeWriter {
public:
    void Begin(TTextSink& out) override { out.Write("button:\n"); }

    void Check(std::string_view name, const TRowSequence& rows) override {
        // Buttons are looked up by derived object id, not by name, so "Power On" is refused after
        // "power_on" because both give "power_on".
        const auto named = buttons_.find(EsphomeObjectId(name));
        if (named == buttons_.end() || DurationCount(rows) == 0) return;  // a comment has no object id
        throw EFormatRefused("the button of name '" + std::string(name) + "' would have the object id " + named->first +
                             ", which the button of name '" + named->second +
                             "' already has; ESPHome refuses two buttons of one object id");
    }

    TWriteNotes Code(std::string_view name, const TRowSequence& rows, TTextSink& out) override {
        TPieceWriter piece(out);
        // A code without durations becomes a YAML comment line and takes no object id, which is
        // why Check skips such codes too.
        if (DurationCount(rows) == 0) {
            piece << "  # " << name << ": no frame\n";
            piece.Finish();
            return {.NoFrame = true};
        }
        piece << "  - platform: template\n    name: " << DoubleQuoted(name)
              << "\n    on_press:\n      - remote_transmitter.transmit_raw:\n          carrier_frequency: " << Carrier
              << "\n          code: [";
        // Index 0 is a mark and every odd index is a space, written with a leading '-'; for
        // example, durations 892, 892, 1783 give "892, -892, 1783".
        ForEachDuration(rows, [&](std::uint32_t microseconds, std::size_t index) {
            if (index > 0) piece << ", ";
            if (index % 2 == 1) piece << '-';
            piece << std::to_string(microseconds);
            piece.Flush();
        });
        piece << "]\n";
        piece.Finish();
        // A button is registered only after it has been written, so Check sees only the names that
        // earlier Code calls accepted; emplace keeps the first name if an id repeats.
        buttons_.emplace(EsphomeObjectId(name), std::string(name));
        return {};
    }

private:
    std::unordered_map<std::string, std::string> buttons_;  // object id: name
};

// YAML holds Unicode text only, and a control character would need an
// escape that no other reader of ours writes.
std::optional<std::string> NameRefusal(std::string_view name) {
    // nullopt accepts the name; a string is the reason for refusing it.
    if (IsPrintableText(name)) return std::nullopt;
    return std::string("an ESPHome button name is printable text of well-formed UTF-8");
}

// ---- Reading

// The line up to a YAML comment: a "#" at its start or after a blank,
// outside quotes.
std::string_view WithoutComment(std::string_view line) {
    // quote holds the quote character that is open, or 0. Inside double quotes a backslash skips
    // the next character, so \" does not close the string. Example: name: "a # b" # c is cut to
    // name: "a # b" with its trailing blank, while a#b keeps its "#".
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            if (c == '\\' && quote == '"')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#' && (i == 0 || IsBlank(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Example: U+00E9 takes the two-byte branch and gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
// Scalar passes only points up to 0x10FFFF that are not surrogates.
void AppendUtf8(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// A scalar on one line: double-quoted (with YAML's escapes), single-quoted
// ('' for a quote) or plain. nullopt for a quote that does not close on the
// line or an escape YAML does not have.
std::optional<std::string> Scalar(std::string_view text) {
    // A plain scalar is returned unchanged; the reader has already trimmed it and cut its comment.
    if (text.empty() || (text.front() != '"' && text.front() != '\'')) return std::string(text);
    const char quote = text.front();
    std::string value;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == quote) {
            // Inside single quotes, a doubled quote stands for one quote and does not close the
            // string.
            if (quote == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
                value += '\'';
                ++i;
                continue;
            }
            // The closing quote must be the last non-blank character, so "a" b is refused.
            if (!Trimmed(text.substr(i + 1)).empty()) return std::nullopt;
            return value;
        }
        // Single-quoted strings have no backslash escapes, so a backslash there is kept as
        // written.
        if (c != '\\' || quote == '\'') {
            value += c;
            continue;
        }
        // A backslash as the last character of the line has no escape after it.
        if (++i == text.size()) return std::nullopt;
        const char escape = text[i];
        static constexpr std::string_view Plain = "\"\\/ ";
        static constexpr std::string_view Letters = "0abtnvfre";
        static constexpr std::string_view Controls = "\0\a\b\t\n\v\f\r\x1B";
        if (Plain.find(escape) != std::string_view::npos) {
            value += escape;
        } else if (const std::size_t letter = Letters.find(escape); letter != std::string_view::npos) {
            value += std::string_view(Controls.data(), Controls.size() + 1)[letter];
        } else if (escape == 'x' || escape == 'u' || escape == 'U') {
            const std::size_t digits = escape == 'x' ? 2 : escape == 'u' ? 4 : 8;
            std::uint32_t point = 0;
            const char* first = text.data() + i + 1;
            // Every digit must lie on the line, so at least digits characters must follow the
            // escape letter.
            if (i + digits >= text.size()) return std::nullopt;
            const auto [end, error] = std::from_chars(first, first + digits, point, 16);
            const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
            // from_chars must use exactly the digit count; points beyond Unicode and surrogate
            // halves are refused.
            if (error != std::errc() || end != first + digits || point > 0x10FFFF || surrogate) return std::nullopt;
            AppendUtf8(value, point);
            i += digits;
        } else {
            return std::nullopt;
        }
    }
    // Reached only when the opening quote never closes on the line.
    return std::nullopt;
}

// A "key: value" line, or nullopt.
struct TKeyValue {
    std::string_view Key;
    std::string_view Value;
};
std::optional<TKeyValue> KeyValue(std::string_view text) {
    std::size_t colon = text.find(": ");
    if (colon == std::string_view::npos && text.ends_with(':')) colon = text.size() - 1;
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    return TKeyValue{Trimmed(text.substr(0, colon)), Trimmed(text.substr(colon + 1))};
}

// One "code:" list being read.
class TCodeList {
public:
    // reading_ names each place "value"; the code's Line is the line of its "code:" key.
    TCodeList(std::size_t line, const TReaderOptions& options) : reading_("value", options) {
        code_.Line = line;
        code_.PlaceName = "value";
    }

    void Value(std::string_view token) {
        // The place is counted before the error check, so values after an error still advance the
        // count, and Values() stays right for the reader's later messages.
        const std::size_t place = ++values_;
        if (error_) return;
        // Places count from 1, so odd places are marks and must be unsigned. Even places are
        // spaces and must start with '-'; for example, 892 at place 2 is an error.
        const bool mark = place % 2 == 1;
        const std::optional<std::uint32_t> microseconds =
            mark ? ParseMicroseconds(token)
                 : (token.starts_with('-') ? ParseMicroseconds(token.substr(1)) : std::nullopt);
        if (!microseconds) {
            error_ = EDecodeError("value", place,
                                  mark ? "expected a mark (a positive number of microseconds), found " + Quoted(token)
                                       : "expected a space (a negative number of microseconds), found " + Quoted(token))
                         .Message();
            return;
        }
        // A capture error is stored instead of thrown, so the rest of the list is still consumed
        // and only this code fails.
        try {
            reading_.Add({*microseconds, place});
        } catch (const EDecodeError& e) {
            error_ = e.Message();
        }
    }

    void Fail(const std::string& message) {
        // Only the first error of a list is kept.
        if (!error_) error_ = message;
    }

    // The code, its error still without its place (TCode::Error is set
    // once the button's name is known).
    TReadCode Finish() {
        if (!error_) try {
                // An empty list such as [] fails at place 1, because a code needs at least one
                // mark.
                if (values_ == 0) throw EDecodeError("value", 1, "expected a mark, found the end of the list");
                // The end is reported one place past the last value.
                reading_.Finish(values_ + 1, "the end of the list");
                reading_.TakeInto(code_);
            } catch (const EDecodeError& e) {
                error_ = e.Message();
            }
        if (error_) {
            // A failed code carries only its error, with no partial rows or warnings.
            code_.Rows.clear();
            code_.Warnings.clear();
            code_.Error = *error_;
        }
        return std::move(code_);
    }

    std::size_t Values() const { return values_; }

private:
    TCaptureReading reading_;
    TReadCode code_;
    std::size_t values_ = 0;
    std::optional<std::string> error_;
};

std::string FrequencyWarning(std::string_view frequency) {
    return "carrier_frequency " + Quoted(frequency) + " is not our " + std::string(Carrier) +
           "; the values are read as microseconds all the same";
}

// Blanks and quotes are dropped before the comparison, so 37010 Hz, "37010Hz" and 37.01kHz all
// match; 37010hz in lower case does not match and gives a warning.
bool IsOurCarrier(std::string_view frequency) {
    std::string text;
    for (const char c : frequency)
        if (!IsBlank(c) && c != '"' && c != '\'') text += c;
    return text == Carrier || text == "37010" || text == "37.01kHz";
}

class TEsphomeReader : public TCodeReader {
public:
    explicit TEsphomeReader(const TReaderOptions& options) : options_(options) {}

    void Line(std::string_view text, std::size_t number, const TReadSink& sink) override {
        // Only spaces count toward indent; a tab is caught below once any open list has had its
        // chance at the line.
        std::size_t indent = 0;
        while (indent < text.size() && text[indent] == ' ') ++indent;
        const std::string_view content = Trimmed(WithoutComment(text.substr(indent)));
        if (content.empty()) return;
        // While a flow list is open, every non-empty line belongs to it, whatever its indent.
        if (flow_) return ReadFlow(content, number);
        if (block_) {
            // A "- " at the column of "code:" or deeper continues a block list, as YAML allows;
            // any other line ends the list and is then read as usual.
            if (indent >= blockColumn_ && (content == "-" || content.starts_with("- "))) {
                const std::string_view value = Trimmed(content.substr(1));
                // A bare "-" gives an error for this code only, and reading goes on.
                if (value.empty())
                    return block_->Fail(
                        EDecodeError("value", block_->Values() + 1, "expected a value after \"-\"").Message());
                block_->Value(value);
                return;
            }
            EndCode(block_);
        }
        // text[indent] is the first non-space character; content is not empty, so the index is in
        // range.
        if (text[indent] == '\t') throw EDecodeError("line", number, "expected spaces to indent, found a tab");
        if (indent == 0) return TopLevel(content, number, sink);
        // Indented lines of any section other than button: are skipped.
        if (!inButtons_) return;
        Button(content, indent, number, sink);
    }

    void End(std::size_t linesRead, const TReadSink& sink) override {
        // An unclosed flow list stops the whole reading; an open block list simply ends with the
        // text.
        if (flow_)
            throw EDecodeError("line", linesRead + 1,
                               "expected \"]\" to end the code list begun on line " + std::to_string(listLine_) +
                                   ", found the end of the text");
        if (block_) EndCode(block_);
        GiveItem(sink);
    }

private:
    // Column is where the transmit_raw key starts, and only deeper keys belong to it. Codes holds
    // indexes into the item's Codes, so a carrier_frequency that comes after "code:" can still
    // warn them.
    struct TTransmit {
        std::size_t Column = 0;
        std::optional<std::string> Frequency;  // a carrier other than ours
        std::vector<std::size_t> Codes;        // its codes among the item's
    };
    struct TItem {
        std::optional<std::string> Name;
        // The column of the button's first key; only a "name" at that column names the button, not
        // a nested one.
        std::optional<std::size_t> KeyColumn;
        std::vector<TReadCode> Codes;
    };

    void TopLevel(std::string_view content, std::size_t number, const TReadSink& sink) {
        // Any other top-level key ends the current button and leaves the section; document markers
        // leave the state as it was.
        if (content == "button:") {
            inButtons_ = true;
            return;
        }
        if (content == "---" || content == "...") return;  // document markers
        // Any line at column 0 that is not a key is an error, even outside button:.
        if (!KeyValue(content))
            throw EDecodeError("line", number,
                               "expected a top-level key such as \"button:\", found " + Quoted(content));
        GiveItem(sink);
        inButtons_ = false;
    }

    void Button(std::string_view content, std::size_t column, std::size_t number, const TReadSink& sink) {
        const std::string expected = "expected \"key: value\", \"- item\" or a \"#\" comment, found ";
        // Each dash moves the column past the dash and its spaces. Example: "  - platform:
        // template" sets itemColumn_ to 2 and starts a new item; the key then sits at column 4,
        // which becomes KeyColumn, so "    name:" at column 4 names the button.
        while (content == "-" || content.starts_with("- ")) {
            if (!itemColumn_) itemColumn_ = column;
            // The column of the first button's dash fixes where every later button must begin.
            if (column < *itemColumn_)
                throw EDecodeError(
                    "line", number,
                    "expected a button at column " + std::to_string(*itemColumn_ + 1) + ", found " + Quoted(content));
            // Only a dash at the item column starts a new button; deeper dashes, such as the
            // action under on_press, do not.
            if (column == *itemColumn_) {
                GiveItem(sink);
                item_.emplace();
            }
            std::size_t skipped = 1;
            while (skipped < content.size() && content[skipped] == ' ') ++skipped;
            column += skipped;
            content = content.substr(skipped);
            // A bare "-" leaves its content to the following lines.
            if (content.empty()) return;
        }
        if (!item_ || column <= *itemColumn_)
            throw EDecodeError("line", number, "expected a button (\"- platform: ...\"), found " + Quoted(content));
        const std::optional<TKeyValue> entry = KeyValue(content);
        if (!entry) throw EDecodeError("line", number, expected + Quoted(content));
        if (!item_->KeyColumn) item_->KeyColumn = column;
        // A key at or left of transmit_raw's column closes that action, so later carrier or code
        // keys are not taken as its own.
        if (transmit_ && column <= transmit_->Column) transmit_.reset();

        // A later name at this column replaces an earlier one; a name that is not a one-line
        // scalar stops the reading.
        if (column == *item_->KeyColumn && entry->Key == "name") {
            item_->Name = Scalar(entry->Value);
            if (!item_->Name)
                throw EDecodeError("line", number,
                                   "expected the name as a YAML string on its line, found " + Quoted(entry->Value));
        } else if (entry->Key == "remote_transmitter.transmit_raw") {
            if (!entry->Value.empty())
                throw EDecodeError(
                    "line", number,
                    "expected the keys of transmit_raw on the lines below it, found " + Quoted(entry->Value));
            transmit_ = TTransmit{column, std::nullopt, {}};
        } else if (transmit_ && column > transmit_->Column && entry->Key == "carrier_frequency") {
            // Our own carrier gives no warning. Any other carrier is kept for codes still to come
            // and is also added to the codes already read under this action.
            if (IsOurCarrier(entry->Value)) return;
            transmit_->Frequency = std::string(entry->Value);
            for (const std::size_t code : transmit_->Codes)
                item_->Codes[code].Warnings.push_back(FrequencyWarning(entry->Value));
        } else if (transmit_ && column > transmit_->Column && entry->Key == "code") {
            // End uses listLine_ to name where an unclosed flow list began.
            listLine_ = number;
            if (entry->Value.empty()) {
                block_.emplace(number, options_);
                blockColumn_ = column;
            } else if (entry->Value.starts_with('[')) {
                flow_.emplace(number, options_);
                ReadFlow(entry->Value.substr(1), number);
            } else {
                throw EDecodeError("line", number,
                                   "expected a list of microseconds after \"code:\", found " + Quoted(entry->Value));
            }
        }
    }

    // Values of a flow list up to its "]".
    void ReadFlow(std::string_view text, std::size_t number) {
        while (true) {
            const std::size_t end = text.find_first_of(",]");
            const std::string_view value = Trimmed(text.substr(0, end));
            if (end == std::string_view::npos) {
                if (!value.empty()) flow_->Value(value);
                valueBefore_ = !value.empty();
                return;
            }
            if (!value.empty()) {
                flow_->Value(value);
            } else if (text[end] == ',' || valueBefore_) {
                if (text[end] == ',' && !valueBefore_)
                    flow_->Fail(EDecodeError("value", flow_->Values() + 1, "expected a value before \",\"").Message());
            }
            valueBefore_ = false;
            if (text[end] == ']') {
                const std::string_view rest = Trimmed(text.substr(end + 1));
                // Text after "]" stops the whole reading, not just this code.
                if (!rest.empty())
                    throw EDecodeError("line", number,
                                       "expected nothing after the list's \"]\", found " + Quoted(rest));
                EndCode(flow_);
                return;
            }
            text = text.substr(end + 1);
        }
    }

    void EndCode(std::optional<TCodeList>& list) {
        TReadCode code = list->Finish();
        // The list is cleared first, so the next line starts fresh even if item_ is absent.
        list.reset();
        valueBefore_ = false;
        if (!item_) return;
        if (transmit_) {
            // The carrier warning reaches codes read after carrier_frequency; codes read before it
            // were warned when it was read.
            if (transmit_->Frequency) code.Warnings.push_back(FrequencyWarning(*transmit_->Frequency));
            transmit_->Codes.push_back(item_->Codes.size());
        }
        item_->Codes.push_back(std::move(code));
    }

    // The codes of a button, once its name is sure to be known.
    void GiveItem(const TReadSink& sink) {
        // transmit_ is reset even when there is no item, so an action never carries over into the
        // next button or section.
        transmit_.reset();
        if (!item_) return;
        for (TReadCode& code : item_->Codes) {
            const std::string line = "line " + std::to_string(code.Line) + ": ";
            // A button without a name fails every one of its codes, each at its own "code:" line.
            if (!item_->Name) {
                code.Rows.clear();
                code.Warnings.clear();
                code.Error = line + "expected a \"name:\" for the button of this code, found none";
            } else {
                code.Name = item_->Name;
                code.Where = line + "button '" + *item_->Name + "': ";
                if (code.Error) code.Error = code.Where + *code.Error;
            }
            sink(std::move(code));
        }
        item_.reset();
    }

    TReaderOptions options_;
    bool inButtons_ = false;
    std::optional<std::size_t> itemColumn_;  // of the "-" of every button
    std::optional<TItem> item_;
    std::optional<TTransmit> transmit_;
    std::optional<TCodeList> flow_;
    std::optional<TCodeList> block_;
    std::size_t blockColumn_ = 0;
    std::size_t listLine_ = 0;
    bool valueBefore_ = false;  // a flow list's value ended its last line
};

// The section's key, at the left margin as a top-level key is.
bool HasShape(std::string_view line) {
    // The line must start at column 0 and be exactly "button:" once a comment is cut, so "button:
    // # remotes" matches.
    return line.starts_with("button:") && Trimmed(WithoutComment(line)) == "button:";
}

}  // namespace

std::string EsphomeObjectId(std::string_view name) {
    std::string id;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes are skipped, so each multibyte character gives a single '_'. Example:
        // "Vol+ Ü" gives "vol___": '+', the blank and Ü each become '_'.
        if ((byte & 0xC0) == 0x80) continue;  // the rest of a UTF-8 character
        const bool kept = byte < 0x80 && (std::isalnum(byte) || c == '-' || c == '_');
        id += kept ? static_cast<char>(std::tolower(byte)) : '_';
    }
    return id;
}

// The format joins the writer, the reader and the shape test above, refuses names by NameRefusal
// and asks for unique names.
const TFormat EsphomeFormat{
    .Name = "esphome",
    .Summary =
        "an ESPHome button: section, one template button per code sending signed microseconds with "
        "transmit_raw",
    .Example = "button: / ... / name: \"CODE_1\" / ... / code: [892, -892, ...]",
    .LeadOut = TLeadOutLimit{MaxProntoDelay, "FFFF"},
    .Names = {.Refusal = NameRefusal, .Unique = true},
    .MakeWriter = WriterOf<TEsphomeWriter>,
    .HasShape = HasShape,
    .MakeReader = ReaderOf<TEsphomeReader>,
    .ReadCapped = true,
};

}  // namespace tovelka::formats
