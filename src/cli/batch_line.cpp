/*
 * Reads and writes the batch line syntax. HoldsACode and ParseBatchLine split a trimmed line into
 * an optional name and the remaining row text. TBatchRows walks that text word by word and
 * converts each row only when it is visited. BatchNameText writes a name back in the form
 * ParseBatchLine reads, doubling a quote inside a name as TakeQuotedName undoes it.
 */
#include "cli/batch_line.h"

#include "cli/command_line.h"
#include "cli/row_argument.h"
#include "codegen/code_line.h"
#include "formats/text_scanner.h"
#include "text/printable_text.h"

namespace tovelka::cli {
namespace {

using formats::NextWord;
using formats::Trimmed;

constexpr char Quote = '"';

[[noreturn]] void FailName(std::string_view name) {
    throw UsageError{"name '" + std::string(name) +
                     "' is not a code name (text without control characters and without blanks at either end)"};
}

// A quoted name at the front of the line, taken from it: the text up to
// the closing quote, a doubled quote standing for one.
std::string TakeQuotedName(std::string_view& line) {
    std::string name;
    for (std::size_t at = 1;; ++at) {
        // Running off the end throws, so an opening quote without a closing one fails the line.
        if (at >= line.size()) throw UsageError{"name " + std::string(line) + " has no closing quote"};
        if (line[at] != Quote) {
            name += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == Quote) {
            name += Quote;
            ++at;
        } else {
            // The line keeps only what follows the closing quote; the caller then expects ':'.
            line.remove_prefix(at + 1);
            return name;
        }
    }
}

bool NeedsQuotes(std::string_view name) {
    // An unquoted name holding ':' would be cut at the colon, and one starting with a quote or '#'
    // would read as quoted or as a comment.
    return name.empty() || name.find(':') != std::string_view::npos || name.front() == Quote || name.front() == '#';
}

}  // namespace

bool HoldsACode(std::string_view line) {
    line = Trimmed(line);
    return !line.empty() && line.front() != '#';
}

TBatchCode ParseBatchLine(std::string_view line) {
    line = Trimmed(line);
    TBatchCode code;
    if (!line.empty() && line.front() == Quote) {
        code.Name = TakeQuotedName(line);
        line = Trimmed(line);
        if (line.empty() || line.front() != ':')
            throw UsageError{"expected ':' after the quoted name \"" + *code.Name + "\""};
        line.remove_prefix(1);
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        code.Name = std::string(Trimmed(line.substr(0, colon)));
        if (code.Name->empty()) FailName(*code.Name);
        line.remove_prefix(colon + 1);
    }
    // Quoted names can hold end blanks or control characters, so both kinds of name are checked
    // here.
    if (code.Name && (Trimmed(*code.Name).size() != code.Name->size() || !IsPrintableText(*code.Name)))
        FailName(*code.Name);
    code.RowsText = line;
    return code;
}

void TBatchRows::ForEach(const std::function<void(const TCodeRow&)>& visit) const {
    std::string_view rest = text_;
    for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
        // Each blank-separated word is parsed and converted alone, as a span of one row.
        const TRowTexts texts = ParseRowArgument(std::string(word));
        visit(ConvertRows({&texts, 1}).front());
    }
}

std::string BatchNameText(std::string_view name) {
    std::string text = QuotedForTerminal(name);
    // A blank at either end is no part of a batch name.
    if (!text.empty() && text.back() == ' ') text.replace(text.size() - 1, 1, "\\x20");
    if (!text.empty() && text.front() == ' ') text.replace(0, 1, "\\x20");
    if (!NeedsQuotes(text)) return text;
    std::string quoted(1, Quote);
    for (const char c : text) {
        if (c == Quote) quoted += Quote;
        quoted += c;
    }
    return quoted + Quote;
}

}  // namespace tovelka::cli
