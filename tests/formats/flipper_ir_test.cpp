/*
 * Tests the Flipper IR file format in both directions. A written file is a two-line header
 * followed by signals, each opened by a "# " line and a name line. A code of one frame is written
 * as a parsed RC5 or RC5X signal, with address and command as four hexadecimal bytes. Other codes
 * are written as raw durations at 37010 Hz. The reader accepts other writers' files: key order,
 * case, line ends and carrier may differ. A signal that does not read carries its own error and
 * the signals after it still read, while a broken header or line throws EDecodeError.
 */
#include "formats/flipper_ir.h"

#include "codegen/rc5_timing.h"
#include "format_io.h"
#include "formats/written_text.h"
#include "codegen/rc5_encoder.h"
#include "support/code_rows.h"
#include "support/expect_throw_msg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovelka::formats {
namespace {

using test::ReadCodes;
using test::WriteText;

using test::Frame;
using test::FrameOfPairs;
using test::Row;
using test::WithoutPlaces;

// FlipperSignal strips exactly this many characters, so every written file must begin with it.
const std::string Header = "Filetype: IR signals file\nVersion: 1\n";

TEST(FlipperFile, BeginsWithFlippersHeader) {
    // With no codes, the writer writes the header alone.
    EXPECT_EQ(WriteText(FlipperIrFormat, std::vector<test::TNamedRows>{}), Header);
}

// The signal of one code, without the file's header.
std::string FlipperSignal(const std::string& name, const std::vector<TCodeRow>& rows) {
    return WriteText(FlipperIrFormat, {{name, rows}}).substr(Header.size());
}

std::vector<TReadCode> ReadFlipperFile(const std::string& text) {
    return ReadCodes(FlipperIrFormat, text);
}

// One code to write, the "type:" it must be written as, and the frames that must come back from
// reading it.
struct TRoundTrip {
    const char* What;
    std::vector<TCodeRow> Rows;
    const char* Type;
    std::vector<TDecodedRow> Expected;
};

// All cases go into one file, as a batch writes them; every signal takes
// six lines, so signal i names itself on line 4 + 6 i.
TEST(FlipperFile, RowsComeBackFromTheText) {
    const TCodeRow disabled{false, true, 3, 3, 3};
    // A parsed signal keeps only the address and command, so reading it back gives a toggle of 0
    // and a delay of 0. A raw signal keeps every frame's toggle and delay. The last case expects
    // MaxProntoDelay with the fifth Frame argument set in place of delays of 2000 and 5000.
    const std::vector<TRoundTrip> cases = {
        {"one frame is parsed: its toggle and delay are lost", {Row(5, 12, 25, true)}, "parsed", {Frame(5, 12, 0)}},
        {"a command of 64 or more is RC5X", {Row(31, 100, 0)}, "parsed", {Frame(31, 100, 0)}},
        {"a rejected or disabled row beside one frame leaves it parsed",
         {Row(32, 1, 0), disabled, Row(0, 0, 0)},
         "parsed",
         {Frame(0, 0, 0)}},
        {"several frames are raw: toggles and delays are kept",
         {Row(5, 12, 0, true), Row(5, 12, 25), Row(20, 127, 114, true)},
         "raw",
         {Frame(5, 12, 0, true), Frame(5, 12, 25), Frame(20, 127, 114, true)}},
        {"a delay past the lead-out's reach comes back saturated",
         {Row(1, 2, 2000), Row(1, 70, 5000, true)},
         "raw",
         {Frame(1, 2, MaxProntoDelay, false, true), Frame(1, 70, MaxProntoDelay, true, true)}},
    };

    std::string text = Header;
    // Each signal is six lines: "# ", name, type, and then either protocol, address and command,
    // or frequency, duty_cycle and data.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string signal = FlipperSignal("code " + std::to_string(i + 1), cases[i].Rows);
        EXPECT_NE(signal.find(std::string("\ntype: ") + cases[i].Type + "\n"), std::string::npos) << cases[i].What;
        text += signal;
    }

    const std::vector<TReadCode> codes = ReadFlipperFile(text);
    ASSERT_EQ(codes.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].What);
        EXPECT_EQ(codes[i].Name, "code " + std::to_string(i + 1));
        EXPECT_EQ(codes[i].Line, 4 + 6 * i);
        EXPECT_EQ(codes[i].Error, std::nullopt);
        EXPECT_EQ(WithoutPlaces(codes[i].Rows), cases[i].Expected);
    }
}

// Bytes 2 to 4 are always 00. Row 5, 12 becomes 05 and 0C, and its toggle and delay of 25 are not
// written.
TEST(FlipperFile, WritesOneFrameAsFlipperWritesADecodedButton) {
    EXPECT_EQ(FlipperSignal("Power", std::vector{Row(5, 12, 25, true)}),
              "# \nname: Power\ntype: parsed\nprotocol: RC5\naddress: 05 00 00 00\ncommand: 0C 00 00 00\n");
    // Flipper keeps command bit 6 in the protocol name: 100 is RC5X 36.
    EXPECT_EQ(FlipperSignal("Menu", std::vector{Row(31, 100, 0)}),
              "# \nname: Menu\ntype: parsed\nprotocol: RC5X\naddress: 1F 00 00 00\ncommand: 24 00 00 00\n");
}

TEST(FlipperFile, WritesOtherCodesAsRawMicroseconds) {
    // System 0, command 0, toggle 0 then 1, no delay: runs of one half-bit
    // last 892 us, of two 1783 us. Bits 13..0 are 11 0 00000 000000 and
    // 11 1 00000 000000; the last space of each frame is its lead-out (the
    // shortest, 33 carrier periods, for no delay).
    EXPECT_EQ(
        FlipperSignal("Twice", std::vector{Row(0, 0, 0), Row(0, 0, 0, true)}),
        "# \nname: Twice\ntype: raw\nfrequency: 37010\nduty_cycle: 0.330000\ndata: "
        "892 892 1783 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 "
        "892 892 892 892 1783 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892\n");
}

// Flipper fails a signal whose data is empty, and with a signal after it
// reads the next line as data: a code without a frame is a comment only,
// and the writer says so.
TEST(FlipperFile, ACodeWithoutAFrameIsAComment) {
    // Neither row of none gives a frame, so Code reports NoFrame. What it writes is a comment line
    // that the reader skips, so the file reads as no signals.
    const std::unique_ptr<TCodeWriter> writer = FlipperIrFormat.MakeWriter({});
    TTextCollector text;
    const std::vector rows{Row(1, 128, 0), Row(0, 0, 0, false)};
    const std::vector<TCodeRow> none{rows[0], TCodeRow{false, false, 1, 1, 1}};
    EXPECT_TRUE(writer->Code("Nothing", TRowSpan(none), text).NoFrame);
    EXPECT_EQ(text.Text(), "# Nothing: no frame\n");
    EXPECT_TRUE(ReadFlipperFile(Header + text.Text()).empty());
}

// Flipper loads at most 1,024 durations of a raw signal. A frame has two
// durations per burst pair, so a code's count is even: 1,022 and 1,026 are
// the counts beside the limit. 42 frames of 12 pairs have 1,008.
TEST(FlipperFile, ARawSignalHoldsAtMost1024Durations) {
    // 42 frames of 12 pairs give 1,008 durations. A last frame of 7, 8 or 9 pairs adds 14, 16 or
    // 18, giving 1,022, 1,024 or 1,026, and only the last is refused.
    for (const auto& [pairs, refused] : std::vector<std::pair<int, bool>>{{7, false}, {8, false}, {9, true}}) {
        std::vector<TCodeRow> code(42, FrameOfPairs(12));
        code.push_back(FrameOfPairs(pairs));
        const std::size_t durations = CodeDurations(code).size();
        // CodeDurations yields two durations per burst pair, which is what this count relies on.
        ASSERT_EQ(durations, 1008u + 2 * pairs);
        const std::unique_ptr<TCodeWriter> writer = FlipperIrFormat.MakeWriter({});
        if (refused)
            EXPECT_THROW_MSG(writer->Check("Long", TRowSpan(code)), EFormatRefused,
                             "the code has 1026 durations; Flipper loads at most 1024 in a raw signal");
        else
            EXPECT_NO_THROW(writer->Check("Long", TRowSpan(code))) << durations;
    }
}

TEST(FlipperFile, NamesArePrintableTextWithoutBlanksAtEitherEnd) {
    // Refused: the empty name, a blank at either end, an ASCII control character, DEL, a control
    // character encoded as two UTF-8 bytes, and a byte that is no UTF-8. Inner blanks, a leading
    // "#" and non-ASCII letters are accepted.
    for (const std::string name : {"", " Power", "Power ", "Po\nwer", "Po\x1Bwer", "Po\x7Fwer", "\xC2\x85", "\xFF"})
        EXPECT_EQ(FlipperIrFormat.Names.Refusal(name),
                  "a Flipper signal name is printable text without a blank at either end")
            << name;
    for (const std::string name : {"Power", "Power Off", "16:9", "Pow\xC3\xA9r", "#1"})
        EXPECT_EQ(FlipperIrFormat.Names.Refusal(name), std::nullopt) << name;
    EXPECT_FALSE(FlipperIrFormat.Names.Unique);  // library files repeat names
}

// The lines of one signal after its name, and the frames it must read as.
struct TOtherSignal {
    const char* What;
    std::string Body;
    std::vector<TDecodedRow> Expected;
};

TEST(FlipperFile, ReadsSignalsOfOtherWriters) {
    // The durations of system 3, command 9 without the lead-out, as Flipper
    // records a frame: the capture ends with the last mark.
    TDurations captured = CodeDurations(std::vector{Row(3, 9, 100)});
    // Dropping the last duration removes the lead-out space, so the data ends with a mark and
    // carries no delay; it reads back with a delay of 0.
    captured.pop_back();
    std::string capturedData;
    // Each value brings its own leading blank, so it can follow "data:" directly.
    for (const std::uint32_t microseconds : captured) capturedData += ' ' + std::to_string(microseconds);

    // In RC5X the command byte may be the low six bits, here 06, or the whole command, here 46
    // hex. Both read as 70, and the hexadecimal address may be written in lowercase.
    const std::vector<TOtherSignal> cases = {
        {"RC5X with the low six command bits, as Flipper writes it",
         "type: parsed\nprotocol: RC5X\naddress: 0a 00 00 00\ncommand: 06 00 00 00\n",
         {Frame(10, 70, 0)}},
        {"RC5X with the whole command",
         "type: parsed\nprotocol: RC5X\naddress: 0A 00 00 00\ncommand: 46 00 00 00\n",
         {Frame(10, 70, 0)}},
        {"keys in another order, blanks, tabs and CRLF line ends",
         "command:\t3F 00 00 00 \r\n\r\n  address: 1F 00 00 00\r\ntype: parsed\r\nprotocol: RC5\r\n",
         {Frame(31, 63, 0)}},
        {"a raw capture on another carrier that ends with a mark",
         "type: raw\nfrequency: 38000\nduty_cycle: 0.5\ndata:" + capturedData + "\n",
         {Frame(3, 9, 0)}},
    };
    for (const TOtherSignal& c : cases) {
        SCOPED_TRACE(c.What);
        // The reader accepts an "IR library file" header and a comment before the first name, both
        // of which this writer never produces.
        const std::vector<TReadCode> codes =
            ReadFlipperFile("Filetype: IR library file\nVersion: 1\n# comment\nname: Other\n" + c.Body);
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(codes[0].Error, std::nullopt);
        EXPECT_EQ(WithoutPlaces(codes[0].Rows), c.Expected);
    }
}

struct TSignalError {
    std::string Body;
    std::string Message;
};

// The faulty signal stands on line 4; the signal after it still reads.
TEST(FlipperFile, ASignalThatDoesNotReadCarriesItsError) {
    const std::string parsed = "type: parsed\nprotocol: RC5\n";
    const std::string raw = "type: raw\nfrequency: 36000\nduty_cycle: 0.33\n";
    const std::vector<TSignalError> cases = {
        {"", "expected a \"type: ...\" line, found none"},
        {"type: parsed_array\n", "expected \"type: parsed\" or \"type: raw\", found \"type: parsed_array\""},
        {"type: parsed\nprotocol: NECext\naddress: EE 87 00 00\ncommand: 5D A0 00 00\n",
         "expected protocol RC5 or RC5X, found NECext"},
        {"type: parsed\naddress: 05 00 00 00\ncommand: 01 00 00 00\n", "expected a \"protocol: ...\" line, found none"},
        {parsed + "address: 05 00 00\ncommand: 01 00 00 00\n",
         "expected address as 4 hexadecimal bytes such as \"05 00 00 00\", found \"05 00 00\""},
        {parsed + "address: 5 00 00 00\ncommand: 01 00 00 00\n",
         "expected address as 4 hexadecimal bytes such as \"05 00 00 00\", found \"5 00 00 00\""},
        {parsed + "address: 20 00 00 00\ncommand: 01 00 00 00\n",
         "expected an RC5 address (00 to 1F, then 00 00 00), found \"20 00 00 00\""},
        {parsed + "address: 05 01 00 00\ncommand: 01 00 00 00\n",
         "expected an RC5 address (00 to 1F, then 00 00 00), found \"05 01 00 00\""},
        {parsed + "address: 05 00 00 00\ncommand: 40 00 00 00\n",
         "expected an RC5 command (00 to 3F, then 00 00 00), found \"40 00 00 00\""},
        {"type: parsed\nprotocol: RC5X\naddress: 05 00 00 00\ncommand: 80 00 00 00\n",
         "expected an RC5X command (00 to 7F, then 00 00 00), found \"80 00 00 00\""},
        {parsed + "address: 05 00 00 00\n", "expected a \"command: ...\" line, found none"},
        {parsed + "address: 05 00 00 00\ncommand: 01 00 00 00\ncommand: 02 00 00 00\n",
         "expected one \"command: ...\" line, found another at line 9"},
        {"type: raw\nduty_cycle: 0.33\ndata: 889\n", "expected a \"frequency: ...\" line, found none"},
        {"type: raw\nfrequency: 38k\nduty_cycle: 0.33\ndata: 889\n",
         "expected a frequency of 10000 to 1000000 Hz, found \"38k\""},
        {"type: raw\nfrequency: 9999\nduty_cycle: 0.33\ndata: 889\n",
         "expected a frequency of 10000 to 1000000 Hz, found \"9999\""},
        {"type: raw\nfrequency: 1000001\nduty_cycle: 0.33\ndata: 889\n",
         "expected a frequency of 10000 to 1000000 Hz, found \"1000001\""},
        {"type: raw\nfrequency: 38000\nduty_cycle: 1.000001\ndata: 889\n",
         "expected a duty cycle above 0 and at most 1, found \"1.000001\""},
        {"type: raw\nfrequency: 38000\nduty_cycle: 0\ndata: 889\n",
         "expected a duty cycle above 0 and at most 1, found \"0\""},
        {"type: raw\nfrequency: 38000\nduty_cycle: 33%\ndata: 889\n",
         "expected a duty cycle above 0 and at most 1, found \"33%\""},
        {raw, "expected a \"data: ...\" line, found none"},
        {raw + "data: 889 889 -889\n", "value 3: expected a whole number of microseconds, found \"-889\""},
        {raw + "data: 889 1778 1778\n",
         "value 2: expected a mark and a space in frame bit 12 (Manchester coding), found two spaces"},
    };
    for (const TSignalError& c : cases) {
        SCOPED_TRACE(c.Body);
        const std::vector<TReadCode> codes =
            ReadFlipperFile(Header + "# \nname: Bad one\n" + c.Body + "# \nname: Good\n" + parsed +
                            "address: 00 00 00 00\ncommand: 00 00 00 00\n");
        ASSERT_EQ(codes.size(), 2u);
        EXPECT_EQ(codes[0].Name, "Bad one");
        // A signal that does not read keeps its name, has no rows, and its error starts with the
        // line of its name.
        EXPECT_EQ(codes[0].Error, "line 4: signal 'Bad one': " + c.Message);
        EXPECT_TRUE(codes[0].Rows.empty());
        EXPECT_EQ(codes[1].Error, std::nullopt);
        EXPECT_EQ(WithoutPlaces(codes[1].Rows), std::vector{Frame(0, 0, 0)});
    }
}

struct TFileError {
    std::string Text;
    std::string Message;
};

TEST(FlipperFile, ATextThatIsNoFlipperSignalFileThrows) {
    const std::vector<TFileError> cases = {
        {"", "line 1: expected \"Filetype: IR signals file\", found the end of the text"},
        {"# only a comment\n", "line 2: expected \"Filetype: IR signals file\", found the end of the text"},
        {"Filetype: IR tests file\nVersion: 1\n",
         "line 1: expected \"Filetype: IR signals file\", found \"Filetype: IR tests file\""},
        {"Filetype: IR signals file\n", "line 2: expected \"Version: 1\", found the end of the text"},
        {"Filetype: IR signals file\n#\nVersion: 2\n", "line 3: expected \"Version: 1\", found \"Version: 2\""},
        {Header + "type: raw\n", "line 3: expected \"name: ...\" to begin a signal, found \"type: raw\""},
        {Header + "#\nname: A\ntype raw\n", "line 5: expected \"key: value\" or a \"#\" comment, found \"type raw\""},
        {Header + "#\nname: A\n: raw\n", "line 5: expected \"key: value\" or a \"#\" comment, found \": raw\""},
    };
    for (const TFileError& c : cases) EXPECT_THROW_MSG(ReadFlipperFile(c.Text), EDecodeError, c.Message);
}

TEST(FlipperFile, AFileWithoutSignalsReadsAsNone) {
    // A header with no signals is a valid file, and it reads as an empty list.
    EXPECT_TRUE(ReadFlipperFile(Header).empty());
}

// The limits Flipper puts on a raw signal it sends, each read at the limit
// and beside it.
TEST(FlipperFile, CarrierAndDutyCycleLimitsReadAtTheLimit) {
    // Every pairing of frequency and duty cycle below reads this same data, so only the carrier
    // and duty cycle decide the outcome.
    const std::string data = " 892 892 1783 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 892 "
                             "892 892 892 892 892\n";
    // Both frequency bounds are included, and a duty of exactly 1 reads in either spelling, while
    // 0.000001 is just above the lower limit of 0.
    for (const char* frequency : {"10000", "10001", "999999", "1000000"})
        for (const char* duty : {"0.000001", "0.5", "1", "1.0"}) {
            const std::vector<TReadCode> codes = ReadFlipperFile(Header + "name: A\ntype: raw\nfrequency: " +
                                                                 frequency + "\nduty_cycle: " + duty + "\ndata:" + data);
            ASSERT_EQ(codes.size(), 1u);
            EXPECT_EQ(codes[0].Error, std::nullopt) << frequency << ' ' << duty;
        }
}

}  // namespace
}  // namespace tovelka::formats
