/*
 * Tests the lircd.conf format: several codes written into one file and read back, the exact text
 * with remotes split by lead-out, the comment for a code with no frame, the names allowed, how a
 * remote's gap becomes each code's lead-out, and the errors. When one code fails to decode, the
 * error stays on that code and the others still read, while a file whose structure LIRC can't read
 * makes ReadCodes throw with the line. DurationsError takes the expected message from
 * DecodeDurations itself, and one test feeds lines by hand to see when each code is given.
 */
#include "formats/lircd_conf.h"

#include "codegen/code_line.h"
#include "codegen/rc5_timing.h"
#include "format_io.h"
#include "formats/written_text.h"
#include "support/code_rows.h"
#include "support/expect_throw_msg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tovelka::formats {
namespace {

using test::ReadBack;
using test::ReadCodes;
using test::WriteText;
using test::Row;
using test::WithoutPlaces;

// One named code for the shared round-trip file; the name becomes its LIRC code name and the rows
// its frames.
struct TRoundTripCase {
    const char* Name;
    std::vector<TCodeRow> Rows;
};

// Every case is one code of the same file, written as a batch streams it.
const std::vector<TRoundTripCase> RoundTripCases = {
    {"plain", {Row(0, 12, 25)}},
    {"toggle", {Row(0, 12, 25, true)}},
    {"command_64_and_up", {Row(5, 70, 25, true), Row(31, 127, 25)}},
    {"delay_0", {Row(31, 127, 0)}},
    {"delay_0_between_frames", {Row(1, 2, 0), Row(3, 4, 25)}},
    {"saturated", {Row(3, 7, 2000)}},
    {"several_frames", {Row(0, 12, 25), Row(5, 70, 0, true), Row(31, 127, 100), Row(0, 0, 1770)}},
};

TEST(LircConfig, RowsReadBackFromTheirText) {
    std::vector<test::TNamedRows> named;
    for (const TRoundTripCase& c : RoundTripCases) named.push_back({c.Name, c.Rows});
    // All cases go into one text, so codes with different lead-outs split it into several remotes,
    // and the reader must follow them across.
    const std::string text = WriteText(LircdConfFormat, named);

    const std::vector<TReadCode> codes = ReadCodes(LircdConfFormat, text);
    ASSERT_EQ(codes.size(), RoundTripCases.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const TRoundTripCase& c = RoundTripCases[i];
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(codes[i].Name, c.Name);
        EXPECT_EQ(codes[i].Error, std::nullopt);
        std::vector<TDecodedRow> expected;
        // ReadBack gives the row that decoding the written row yields, which is what the reader
        // must return.
        for (const TCodeRow& row : c.Rows) expected.push_back(ReadBack(row));
        EXPECT_EQ(WithoutPlaces(codes[i].Rows), expected);
        // The code's name line, counted in the whole text.
        const std::size_t nameAt = text.find("    name " + std::string(c.Name) + "\n");
        // Lines count from 1, so the LFs before the name line plus one give its number; a code's
        // Line is its name line, not its durations.
        EXPECT_EQ(codes[i].Line, 1 + std::count(text.begin(), text.begin() + nameAt, '\n'));
    }
}

// LIRC ends a raw code with a pulse; the space after it is the remote's gap.
// Codes with the same last lead-out share the remote; another lead-out
// starts the next remote, so the codes keep their order.
TEST(LircConfig, LastSpaceIsTheGapAndDurationsWrapAtSix) {
    // 0,0 and 0,63 with no delay: 26 durations each, the last the shortest
    // lead-out (33 periods, 892 us), which is the remote's gap; 0,12,25 has
    // another lead-out, so it starts a remote of its own.
    const std::string text = WriteText(
        LircdConfFormat, {{"k", {Row(0, 0, 0)}}, {"l", {Row(0, 63, 0)}}, {"m", {Row(0, 12, 25)}}});
    // The header lines both remotes repeat; only the name and the gap differ between them.
    const std::string header =
        "  flags      RAW_CODES\n"
        "  eps        30\n"
        "  aeps       100\n"
        "  frequency  37010\n";
    // Each code's durations run six to a line, and the last one, the lead-out, is left out as the
    // gap: k lists 25 of its 26 durations, and m lists 23.
    EXPECT_EQ(text,
              "# Philips RC5 codes made by tovelka-gen. LIRC sends a remote's gap after\n"
              "# each of its codes: here the lead-out of the code's last frame.\n"
              "\nbegin remote\n"
              "  name       tovelka\n" +
                  header +
                  "  gap        892\n"
                  "  begin raw_codes\n"
                  "    name k\n"
                  "          892     892    1783     892     892     892\n"
                  "          892     892     892     892     892     892\n"
                  "          892     892     892     892     892     892\n"
                  "          892     892     892     892     892     892\n"
                  "          892\n"
                  "    name l\n"
                  "          892     892    1783     892     892     892\n"
                  "          892     892     892     892     892     892\n"
                  "          892    1783     892     892     892     892\n"
                  "          892     892     892     892     892     892\n"
                  "          892\n"
                  "  end raw_codes\n"
                  "end remote\n"
                  "\nbegin remote\n"
                  "  name       tovelka-2\n" +
                  header +
                  "  gap        24993\n"
                  "  begin raw_codes\n"
                  "    name m\n"
                  "          892     892    1783     892     892     892\n"
                  "          892     892     892     892     892     892\n"
                  "          892     892     892     892     892    1783\n"
                  "          892     892    1783     892     892\n"
                  "  end raw_codes\n"
                  "end remote\n");
}

// LIRC refuses an empty code, so a code without a frame is a comment, and
// the writer says so.
TEST(LircConfig, NoFrameGivesACommentOnly) {
    // Code and End are called without Begin or Check, so the text holds only what the empty code
    // writes.
    const std::unique_ptr<TCodeWriter> writer = LircdConfFormat.MakeWriter({});
    TTextCollector text;
    // Command 128 gives no frame, as NoFrame shows, so the code has nothing LIRC could send.
    const std::vector rows{Row(1, 128, 0)};
    EXPECT_TRUE(writer->Code("none", TRowSpan(rows), text).NoFrame);
    writer->End(text);
    EXPECT_EQ(text.Text(), "\n    # none: no frame\n");
}

TEST(LircConfig, NamesAreOneWord) {
    // The empty name, blanks, a tab, LF and a leading "#" are all refused with the same message.
    for (const char* name : {"", "two words", "#hash", "tab\there", "new\nline"})
        EXPECT_EQ(LircdConfFormat.Names.Refusal(name),
                  "a LIRC code name is one word, without blanks, not beginning with \"#\"")
            << name;
    // A "#" inside a name, a ":" and non-ASCII bytes are accepted.
    for (const char* name : {"KEY_POWER", "a#b", "16:9", "\xC3\xA9"})
        EXPECT_EQ(LircdConfFormat.Names.Refusal(name), std::nullopt) << name;
    EXPECT_TRUE(LircdConfFormat.Names.Unique);
}

// Durations of one frame, 0,12 with a 25 ms lead-out, as LIRC files hold
// them: without the lead-out, which is the gap.
const std::string Frame0_12 =
    "892 892 1783 892 892 892 892 892 892 892 892 892 892 892 892 892 892 1783 892 892 1783 892 892";

TEST(LircConfig, GapFollowsCodesThatEndWithAPulse) {
    // Keywords read in any case, a comment may follow a value, and only the first gap value
    // counts; each code holds an odd count of durations and ends on a pulse.
    const std::vector<TReadCode> codes = ReadCodes(LircdConfFormat, 
        "# a comment\n"
        "BEGIN REMOTE\n"
        "  name other\n"
        "  flags RAW_CODES|CONST_LENGTH   # a comment after a value\n"
        "  frequency 36000\n"
        "  gap 48182 60000\n"
        "  begin raw_codes\n"
        "    name const\n" +
        Frame0_12 +
        "\n"
        "  end raw_codes\n"
        "end remote\n"
        "begin remote\n"
        "  name plain\n"
        "  gap 24993\n"
        "  begin raw_codes\n"
        "    name plain\n" +
        Frame0_12 +
        "\n"
        "    name own_space\n" +
        Frame0_12 +
        " 99999\n"
        "  end raw_codes\n"
        "end remote\n"
        "begin remote\n"
        "  begin raw_codes\n"
        "    name no_gap\n" +
        Frame0_12 +
        "\n"
        "  end raw_codes\n"
        "end remote\n");
    // CONST_LENGTH: 48182 us less the code's 23189 us is the 25 ms lead-out.
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {"const", 25}, {"plain", 25}, {"own_space", 100}, {"no_gap", 0}};
    // plain reads its 24993 us gap as a 25 ms delay; own_space ends with its own 99999 us space,
    // read as 100; no_gap, in a remote without a gap, gets delay 0.
    ASSERT_EQ(codes.size(), expected.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(codes[i].Name, expected[i].first);
        EXPECT_EQ(codes[i].Error, std::nullopt);
        ASSERT_EQ(codes[i].Rows.size(), 1u);
        EXPECT_EQ(codes[i].Rows[0].Command, 12);
        EXPECT_EQ(codes[i].Rows[0].Delay, expected[i].second);
    }
}

// Runs DecodeDurations on the given durations and returns its message, so the expected error
// follows the decoder instead of repeating its text; "no error" if they decode.
std::string DurationsError(const std::vector<TPlacedDuration>& durations) {
    try {
        DecodeDurations(durations, "value");
    } catch (const EDecodeError& e) {
        return e.Message();
    }
    return "no error";
}

TEST(LircConfig, ACodeThatDoesNotDecodeKeepsItsErrorAndTheOthersRead) {
    const std::vector<TReadCode> codes = ReadCodes(LircdConfFormat, 
        "begin remote\n"
        "  name r\n"
        "  flags RAW_CODES|CONST_LENGTH\n"
        "  gap 26000\n"
        "  begin raw_codes\n"
        "    name bad\n"
        "      892 892 5000\n"
        "    name good\n" +
        Frame0_12 +
        "\n"
        "    name long\n" +
        Frame0_12 + " 5000 " + Frame0_12 +
        "\n"
        "  end raw_codes\n"
        "end remote\n");
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0].Line, 6u);
    // Under CONST_LENGTH the gap less the code is the last space: 26000 − (892 + 892 + 5000) =
    // 19216, placed as the fourth duration, and these four durations do not decode.
    EXPECT_EQ(codes[0].Error, "line 6: code 'bad': " + DurationsError({{892, 1}, {892, 2}, {5000, 3}, {19216, 4}}));
    // The failing code gives no rows, yet the reader goes on to good and long.
    EXPECT_TRUE(codes[0].Rows.empty());
    EXPECT_EQ(codes[1].Error, std::nullopt);
    EXPECT_EQ(codes[1].Rows.size(), 1u);
    // long is two frames around a 5000 us space: 2 × 23189 + 5000 = 51378 us, longer than the
    // 26000 us gap.
    EXPECT_EQ(codes[2].Error,
              "line 10: code 'long': the gap 26000 us of remote 'r' (CONST_LENGTH) is not longer than the code's "
              "51378 us");
}

// Under CONST_LENGTH the gap must be longer than the code: the code of
// 0,12 without its lead-out lasts 23,189 us.
TEST(LircConfig, ConstLengthGapMustBeLongerThanTheCode) {
    // One below, at and one above the code's length: only a gap strictly longer reads.
    for (const std::uint32_t gap : {23188u, 23189u, 23190u}) {
        SCOPED_TRACE(gap);
        const std::vector<TReadCode> codes = ReadCodes(
            LircdConfFormat, "begin remote\n  name r\n  flags RAW_CODES|CONST_LENGTH\n  gap " + std::to_string(gap) +
                                 "\n  begin raw_codes\n    name k\n" + Frame0_12 +
                                 "\n  end raw_codes\nend remote\n");
        ASSERT_EQ(codes.size(), 1u);
        if (gap > 23189) {
            EXPECT_EQ(codes[0].Error, std::nullopt);
            // 23190 − 23189 leaves a 1 us lead-out, read as delay 0.
            EXPECT_EQ(WithoutPlaces(codes[0].Rows), std::vector{test::Frame(0, 12, 0)});
        } else {
            EXPECT_EQ(codes[0].Error, "line 6: code 'k': the gap " + std::to_string(gap) +
                                          " us of remote 'r' (CONST_LENGTH) is not longer than the code's 23189 us");
        }
    }
}

// A code is given as soon as the next name or the end of the raw codes
// shows it complete, before the rest of the file is read.
TEST(LircConfig, EachCodeIsGivenOnceItEnds) {
    const std::string text = WriteText(LircdConfFormat, {{"a", {Row(0, 1, 25)}}, {"b", {Row(0, 2, 25)}}});
    const std::unique_ptr<TCodeReader> reader = LircdConfFormat.MakeReader({});
    std::vector<std::string> given;
    std::size_t number = 0;
    // Lines are fed by hand and End is never called, so every code recorded was given by a Line
    // call, tagged with that line.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        reader->Line(line, ++number, [&](TReadCode&& code) { given.push_back(*code.Name + " at " + line); });
        start = end + 1;
    }
    // a comes out on b's name line and b on "end raw_codes"; neither waits for the end of the
    // text.
    EXPECT_EQ(given, (std::vector<std::string>{"a at     name b", "b at   end raw_codes"}));
}

struct TErrorCase {
    const char* Text;
    const char* Message;
};

TEST(LircConfig, FilesLircCannotReadThrowWithTheLine) {
    // These break the file's structure rather than one code's durations, so ReadCodes throws
    // instead of storing the error on a code.
    const TErrorCase cases[] = {
        {"", "line 1: expected 'begin remote', found the end of the text"},
        {"# nothing\n\n", "line 3: expected 'begin remote', found the end of the text"},
        {"name x\n", "line 1: expected 'begin remote', found 'name x'"},
        {"begin remote\n  begin raw_codes\n    name a\n      892\n",
         "line 2: 'begin raw_codes' without 'end raw_codes'"},
        {"\nbegin remote\n  name r\n", "line 2: 'begin remote' without 'end remote'"},
        {"begin remote\n  begin raw_codes\n    name a\n      892 abc 892\n",
         "line 4: expected a duration in microseconds, found 'abc'"},
        {"begin remote\n  begin raw_codes\n    name a\n      892 -5\n",
         "line 4: expected a duration in microseconds, found '-5'"},
        {"begin remote\n  begin raw_codes\n      892 892 892\n",
         "line 3: expected 'name' before the durations, found '892 892 892'"},
        {"begin remote\n  begin raw_codes\n    name a b\n", "line 3: expected 'name' and one word, found 'name a b'"},
        {"begin remote\n  begin raw_codes\n    name a\n  end remote\n",
         "line 4: expected 'end raw_codes', found 'end remote'"},
        {"begin remote\n  name rc5\n  flags RC5|CONST_LENGTH\n  begin codes\n    KEY 0x100C\n  end codes\nend remote\n",
         "line 4: remote 'rc5' holds decoded codes ('begin codes'): only raw codes ('begin raw_codes') are read"},
        {"begin remote\n  begin toggles\n", "line 2: expected 'begin raw_codes', found 'begin toggles'"},
        {"begin remote\n  gap 25ms\n", "line 2: expected the gap in microseconds, found 'gap 25ms'"},
        {"begin remote\nend remote\nend remote\n", "line 3: expected 'begin remote', found 'end remote'"},
    };
    for (const TErrorCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_THROW_MSG(ReadCodes(LircdConfFormat, c.Text), EDecodeError, c.Message);
    }
}

}  // namespace
}  // namespace tovelka::formats
