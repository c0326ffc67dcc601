// Nothing tovelka-gen prints on stderr can act on the terminal.
#include "text/printable_text.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovelka::test {
namespace {

// Checks QuotedForTerminal directly. Bytes below 0x20, 0x7F, and each byte of a sequence that is
// not well-formed UTF-8 or that falls in the C1 range become \xHH with two uppercase hex digits.
// Printable ASCII and well-formed sequences outside that range pass unchanged. Backslashes and
// double quotes are not escaped either.
TEST(QuotedForTerminal, QuotesEveryByteThatIsNoPrintableText) {
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"plain text, a backslash \\ and \"quotes\"", "plain text, a backslash \\ and \"quotes\""},
        {"\x1B]0;title\x07\x1B[2J", "\\x1B]0;title\\x07\\x1B[2J"},
        {std::string("\0\t\n\r\x1F", 5), "\\x00\\x09\\x0A\\x0D\\x1F"},
        {"\x7F", "\\x7F"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E \xC2\xA0", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E \xC2\xA0"},
        {"\xC2\x80\xC2\x9B"
         "2J\xC2\x9F",
         "\\xC2\\x80\\xC2\\x9B"
         "2J\\xC2\\x9F"},  // C1 controls
        {"\x9B"
         "2J",
         "\\x9B"
         "2J"},             // a lone continuation byte
        {"\xC3", "\\xC3"},  // cut short
        {"\xE2\x82 ", "\\xE2\\x82 "},
        {"\xC0\xAF\xE0\x80\xAF", "\\xC0\\xAF\\xE0\\x80\\xAF"},  // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                    // a surrogate
        {"\xF4\x90\x80\x80\xFF", "\\xF4\\x90\\x80\\x80\\xFF"},  // above U+10FFFF
    };
    // The failure note prints the expected quoted form rather than the raw text, so a failing case
    // cannot itself act on the terminal.
    for (const auto& c : cases) EXPECT_EQ(tovelka::QuotedForTerminal(c.text), c.quoted) << c.quoted;
}

// Each case fails at a different stage: decoding a token, parsing options, converting a row's
// number, or opening the --from file. Each stage must quote the part of the input it reports.
TEST(TovelkaGenMessages, QuoteWhatCameFromTheInput) {
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--decode", "\x1B]0;title\x07\x1B[2J"},
         "tovelka-gen: line 1: token 1: expected a Pronto header (\"0000\") or the internal header (\"02\"), found "
         "\"\\x1B]0;title\\x07\\x1B[2J\"\n"},
        {{"--\xC2\x9B"
          "2J"},
         "tovelka-gen: unknown option '--\\xC2\\x9B2J'\nTry 'tovelka-gen --help' for more information.\n"},
        {{"0,\x1B[2J"}, "tovelka-gen: '\\x1B[2J' is not a valid integer value.\n"},
        {{"--from", "no\nsuch\x9B", "--ascii", "unused"},
         "tovelka-gen: cannot read 'no\\x0Asuch\\x9B': No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTovelkaGenInProcess(c.args);
        // Any failure status is accepted here; only the text on stderr is under test.
        EXPECT_NE(run.ExitStatus, 0);
        EXPECT_EQ(run.Err, c.err);
    }
}

// A NUL, as any control byte, shows as \xHH inside its quotes, and the
// quote closes: the message is not cut at the NUL.
TEST(TovelkaGenMessages, ANulInAQuotedTextShowsAndTheQuoteCloses) {
    using namespace std::string_literals;
    // The s suffix builds a std::string with the embedded NUL kept, where a plain char pointer
    // would end the text there. Splitting the literal after \0 keeps the 2 from being read as part
    // of an octal escape.
    const ToolRun batch = RunTovelkaGenInProcess({"--batch", "-"}, "0,12\0" "2\n"s);
    // A line of a batch whose row does not convert gives exit status 2.
    EXPECT_EQ(batch.ExitStatus, 2);
    EXPECT_EQ(batch.Err, "tovelka-gen: line 1: '12\\x002' is not a valid integer value.\n");
    const ToolRun decode = RunTovelkaGenInProcess({"--decode", "--from", "-"}, "+892 -8\0" "9\n"s);
    // A decoding error gives exit status 3, unlike the batch's 2.
    EXPECT_EQ(decode.ExitStatus, 3);
    EXPECT_EQ(decode.Err,
              "tovelka-gen: line 1: token 2: expected a space in microseconds (\"-\" and digits), found "
              "\"-8\\x009\"\n");
}

}  // namespace
}  // namespace tovelka::test
