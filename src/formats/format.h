#pragma once

// What every interchange format provides: a writer and a reader of codes,
// the shape that recognises its text, and the rule for the names of its
// codes. Each format is one file of this folder and one row of the table
// (format_table.h).

#include "codegen/code_line.h"
#include "codegen/decode_error.h"
#include "codegen/rc5_decoder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tovelka::formats {

// Where a writer's text goes, a piece at a time. A piece never cuts a
// token in two.
class TTextSink {
public:
    virtual ~TTextSink() = default;
    virtual void Write(std::string_view text) = 0;
};

// The rows of one code, which a writer may walk more than once (once to
// count, once to write), so a code of very many rows need never be held as
// rows: a batch line is read again instead.
class TRowSequence {
public:
    virtual ~TRowSequence() = default;
    // Every row in order, disabled ones included.
    virtual void ForEach(const std::function<void(const TCodeRow&)>& visit) const = 0;
};

// Rows already held.
class TRowSpan : public TRowSequence {
public:
    explicit TRowSpan(std::span<const TCodeRow> rows) : rows_(rows) {}
    void ForEach(const std::function<void(const TCodeRow&)>& visit) const override {
        for (const TCodeRow& row : rows_) visit(row);
    }

private:
    std::span<const TCodeRow> rows_;
};

// A code the format cannot hold: a name it cannot carry, or more than its
// limits. The message says which rule; the code is not written.
class EFormatRefused : public EQuotingError {
public:
    using EQuotingError::EQuotingError;
};

// What a writer noticed about a code it wrote, for a warning.
struct TWriteNotes {
    bool NoFrame = false;  // written as a comment only: there was no frame
};

// The text of one or more codes in one format, written as it is made:
// Begin, then Check and Code for every code in order, then End.
class TCodeWriter {
public:
    virtual ~TCodeWriter() = default;
    virtual void Begin(TTextSink& out) { (void)out; }
    // Throws EFormatRefused when the code cannot be written: nothing of it
    // has been written then, and the writer goes on with the next code.
    virtual void Check(std::string_view name, const TRowSequence& rows) = 0;
    // Writes a code that passed Check, ending with a line feed.
    virtual TWriteNotes Code(std::string_view name, const TRowSequence& rows, TTextSink& out) = 0;
    virtual void End(TTextSink& out) { (void)out; }
};

struct TWriterOptions {
    bool Repeat = false;  // Pronto frames in the repeat sequence
};

struct TReaderOptions {
    // Captures demand that every duration be part of a frame, as our own
    // code lines always do, instead of finding the frames among the rest.
    bool Strict = false;
};

// One code read back. A code that does not read carries its error and no
// rows, and the other codes of the text still read.
struct TReadCode {
    std::optional<std::string> Name;  // formats that name their codes
    std::size_t Line = 0;             // where the code begins, from 1
    // How messages about the code's rows begin: "line 3: ",
    // "line 3: code 'POWER': " or nothing.
    std::string Where;
    std::vector<TDecodedRow> Rows;
    // Rows of the same code given before these (a capture given frame by
    // frame), so rows are numbered through the code.
    std::size_t RowsBefore = 0;
    std::string_view PlaceName = "value";  // what a row's Token counts
    // A saturated lead-out as the text writes it.
    std::string_view SaturatedAs = "FFFF periods of carrier 0070 or longer";
    std::optional<std::string> Error;  // the whole message
    // What a capture's reading skipped or merged, each beginning with its
    // place ("value 4: ..."); the code is still read.
    std::vector<std::string> Warnings;
};

// Takes the codes a reader gives, in order.
using TReadSink = std::function<void(TReadCode&&)>;

// Reads one text a line at a time (lines without their line ends, numbered
// from 1) and gives every code once it is complete, so that what it holds
// stays within one code. Throws EDecodeError for a text that cannot go on
// (the codes given before it stand).
class TCodeReader {
public:
    virtual ~TCodeReader() = default;
    virtual void Line(std::string_view line, std::size_t number, const TReadSink& sink) = 0;
    // linesRead: the number of the last line.
    virtual void End(std::size_t linesRead, const TReadSink& sink) = 0;
};

// What names a format's codes can have, and how it writes them.
struct TNameRule {
    // Nothing, or why the name cannot be written, naming the rule:
    // "a LIRC code name is one word without blanks".
    std::optional<std::string> (*Refusal)(std::string_view name) = nullptr;
    // Whether the codes of one text must have different names.
    bool Unique = false;
};

// How a format writes a lead-out too long for its word, for warnings.
struct TLeadOutLimit {
    std::uint32_t LongestDelay = 0;  // ms
    std::string_view WrittenAs;      // "FFFF"
};

// One row of the table.
struct TFormat {
    std::string_view Name;     // what --format takes
    std::string_view Summary;  // one line for --help and the manual
    std::string_view Example;  // the row 0,12 in this format, on one line
    // One of the window's code lines, which --binary and --ascii write too;
    // Layout is then the window's layout index (-1: no layout).
    bool CodeLine = false;
    int Layout = -1;
    bool TakesRepeat = false;
    // Saturated lead-outs are written this way; nullopt: no lead-out at all.
    std::optional<TLeadOutLimit> LeadOut;
    TNameRule Names;
    std::unique_ptr<TCodeWriter> (*MakeWriter)(const TWriterOptions& options) = nullptr;
    // Whether the first line of a text that shows a shape is this format's.
    bool (*HasShape)(std::string_view line) = nullptr;
    // Every line is a code of its own (code lines); otherwise the text is
    // one file of codes.
    bool CodePerLine = false;
    std::unique_ptr<TCodeReader> (*MakeReader)(const TReaderOptions& options) = nullptr;
    // A code may be as long as the text (a lircd.conf, a Flipper file), so
    // --decode reads at most 64 MiB of it.
    bool ReadCapped = false;
};

// A table row's makers for writer and reader classes that need nothing.
template <class TWriter>
std::unique_ptr<TCodeWriter> WriterOf(const TWriterOptions&) {
    return std::make_unique<TWriter>();
}
template <class TReader>
std::unique_ptr<TCodeReader> ReaderOf(const TReaderOptions& options) {
    if constexpr (std::is_constructible_v<TReader, const TReaderOptions&>)
        return std::make_unique<TReader>(options);
    else
        return std::make_unique<TReader>();
}

// A named code of a file (kind: "code", "signal"), read by read(code); an
// error it throws stays with that code, which then has no rows, so the
// other codes of the file still read.
template <class TRead>
TReadCode ReadNamedCode(const std::string& name, std::size_t line, std::string_view kind, TRead&& read) {
    TReadCode code;
    code.Name = name;
    code.Line = line;
    code.Where = "line " + std::to_string(line) + ": " + std::string(kind) + " '" + name + "': ";
    try {
        read(code);
    } catch (const EQuotingError& e) {
        code.Rows.clear();
        code.Warnings.clear();
        code.Error = code.Where + e.Message();
    }
    return code;
}

// A reader of texts in which every line is a code of its own: a line that
// does not read carries its error, and the next line reads all the same.
// Decode reads one line's rows (throws EDecodeError).
template <class TDecode>
class TLinePerCodeReader : public TCodeReader {
public:
    TLinePerCodeReader() = default;
    explicit TLinePerCodeReader(const TReaderOptions& options) : options_(options) {}

    void Line(std::string_view line, std::size_t number, const TReadSink& sink) override {
        TReadCode code;
        code.Line = number;
        code.Where = "line " + std::to_string(number) + ": ";
        code.PlaceName = "token";
        try {
            TDecode::Read(line, options_, code);
        } catch (const EDecodeError& e) {
            code.Error = code.Where + e.Message();
        }
        sink(std::move(code));
    }
    void End(std::size_t, const TReadSink&) override {}

private:
    TReaderOptions options_;
};

}  // namespace tovelka::formats
