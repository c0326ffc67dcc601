/*
 * Tests ArduinoFormat both ways. Writing gives, for each code, a comment of its rows, a const
 * uint16_t array and a commented irsend.sendRaw call. Long spaces are split by zero-length marks,
 * names become C identifiers, and keywords, clashes and too many values are refused. Reading takes
 * arrays back, names each code from its nearest comment or its identifier, and gives each bad
 * array its own error. A line that is no array stops the whole reading. The support helpers build
 * rows and compare frames.
 */
#include "formats/arduino.h"

#include "codegen/rc5_timing.h"
#include "format_io.h"
#include "formats/written_text.h"
#include "support/code_rows.h"
#include "support/expect_throw_msg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovelka::formats {
namespace {

using test::Frame;
using test::ReadCodes;
using test::ReadRows;
using test::Row;
using test::WithoutPlaces;
using test::WriteText;

// The values joined by ", ", as in the array body; the empty check keeps the comma off the first
// value.
std::string Joined(const TDurations& durations) {
    std::string text;
    for (const std::uint32_t microseconds : durations)
        text += (text.empty() ? "" : ", ") + std::to_string(microseconds);
    return text;
}

TEST(ArduinoArrays, OneCodeIsACommentAnArrayAndTheCallThatSendsIt) {
    const std::vector<TCodeRow> rows = {Row(0, 12, 25), Row(5, 70, 30, true)};
    const TDurations durations = CodeDurations(rows);
    const std::string count = std::to_string(durations.size());
    // The comment shows each row as four numbers, the last being the toggle as 0 or 1. The array
    // length and the sendRaw count both equal the number of durations.
    EXPECT_EQ(WriteText(ArduinoFormat, {{"POWER", rows}}), "// POWER: 0,12,25,0 5,70,30,1\nconst uint16_t POWER[" +
                                                               count + "] = {" + Joined(durations) +
                                                               "};\n// irsend.sendRaw(POWER, " + count + ", 37);\n");
}

TEST(ArduinoArrays, ACodeWithoutAFrameIsAComment) {
    const std::unique_ptr<TCodeWriter> writer = ArduinoFormat.MakeWriter({});
    TTextCollector text;
    const std::vector<TCodeRow> rows = {Row(0, 0, 6000)};
    // Code reports NoFrame but still writes the comment, followed by "// no frame" in place of an
    // array.
    EXPECT_TRUE(writer->Code("X", TRowSpan(rows), text).NoFrame);
    EXPECT_EQ(text.Text(), "// X: 0,0,6000,0\n// no frame\n");
}

// The lead-out of row 0,0 at a delay of D ms is about D ms: 65 ms fits a
// value, 66 ms is split once, 131 ms still once, 132 ms twice.
TEST(ArduinoArrays, ASpaceOverTheLongestValueIsSplitByZeroLengthMarks) {
    // The pieces add up to the whole space. 65535 + 474 = 66009, which is 1000 more than 65009 at
    // 65 ms, and 65535 + 65535 + 921 = 131991 at 132 ms.
    struct TCase {
        std::uint16_t Delay;
        const char* End;
    } const cases[] = {
        {65, ", 892, 65009};"},
        {66, ", 892, 65535, 0, 474};"},
        {131, ", 892, 65535, 0, 65456};"},
        {132, ", 892, 65535, 0, 65535, 0, 921};"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Delay);
        const std::string text = WriteText(ArduinoFormat, {Row(0, 0, c.Delay)});
        // Cut before the commented sendRaw line, so ends_with sees the end of the array.
        const std::string array = text.substr(0, text.find("\n// irsend"));
        EXPECT_TRUE(array.ends_with(c.End)) << array;
        // Reading it back joins the pieces, which gives the delay that was written.
        EXPECT_EQ(WithoutPlaces(ReadRows(ArduinoFormat, text)), std::vector{Frame(0, 0, c.Delay)});
    }
}

// Spaces joined by zero-length marks read as one, whatever the pieces.
TEST(ArduinoArrays, ZeroLengthMarksJoinTheSpacesAroundThem) {
    // The 23 values of the frame of row 0,12 before its lead-out; each case supplies the 24th
    // value and any pieces of it.
    const std::string prefix =
        "const uint16_t A[] = {892, 892, 1783, 892, 892, 892, 892, 892, 892, 892, 892, 892, "
        "892, 892, 892, 892, 892, 1783, 892, 892, 1783, 892, 892, ";
    const struct {
        const char* LeadOut;
        std::uint32_t Delay;
    } cases[] = {
        {"24993", 25},
        {"1, 0, 24992", 25},
        {"24992, 0, 1", 25},
        {"65535, 0, 34464", 100},
        {"34464, 0, 65535", 100},
        {"30000, 0, 30000, 0, 39999", 100},
        {"65535, 0, 65535, 0, 65535, 0, 65535, 0, 65535, 0, 65535, 0, 65535, 0, 65535, 0, 65535, 0, 65535, 0, "
         "65535, 0, 65535, 0, 65535, 0, 26045",
         878},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.LeadOut);
        EXPECT_EQ(WithoutPlaces(ReadRows(ArduinoFormat, prefix + c.LeadOut + "};")),
                  std::vector{Frame(0, 12, c.Delay)});
    }
}

TEST(ArduinoArrays, NamesBecomeCIdentifiers) {
    const struct {
        const char* Name;
        const char* Identifier;
    } cases[] = {
        {"POWER", "POWER"},
        {"vol+", "vol_"},
        {"16:9", "_16_9"},
        {"9", "_9"},
        {"_x9", "_x9"},
        {"Power Off", "Power_Off"},
        {"h\xC3\xA9t\xE2\x82\xAC", "h_t_"},
        {"", "_"},
    };
    // Characters that are not allowed become "_", and a name that starts with a digit gets a
    // leading "_". Each stretch of non-ASCII bytes here turns into a single underscore, and the
    // empty name becomes "_".
    for (const auto& c : cases) EXPECT_EQ(ArduinoIdentifier(c.Name), c.Identifier) << c.Name;
}

TEST(ArduinoArrays, ANameThatBecomesAKeywordIsRefused) {
    const std::string rule =
        "an Arduino array name must not become a C++ keyword, \"main\", \"uint16_t\", \"PROGMEM\" or \"irsend\"";
    for (const char* name : {"int", "main", "uint16_t", "class", "and"})
        EXPECT_EQ(ArduinoFormat.Names.Refusal(name), rule);
    for (const char* name : {"int8", "Main", "in t", "_int", ""})
        EXPECT_EQ(ArduinoFormat.Names.Refusal(name), std::nullopt);
    // The comment above the array keeps the name on one line.
    for (const char* name : {"A\nB", "A\rB", "bell\x07", "\xFF"})
        EXPECT_EQ(ArduinoFormat.Names.Refusal(name), "an Arduino array name is printable text, as its comment keeps it")
            << name;
}

TEST(ArduinoArrays, TwoNamesOfOneIdentifierWouldNotCompile) {
    const std::unique_ptr<TCodeWriter> writer = ArduinoFormat.MakeWriter({});
    TTextCollector text;
    const std::vector<TCodeRow> rows = {Row(0, 1, 25)};
    // The writer remembers identifiers across calls, so one writer has to serve one whole output.
    // After "a+" is written as a_, "a-" clashes with it, while "a_1" does not.
    writer->Check("a+", TRowSpan(rows));
    writer->Code("a+", TRowSpan(rows), text);
    EXPECT_THROW_MSG(writer->Check("a-", TRowSpan(rows)), EFormatRefused,
                     "the array of name 'a-' would be a_, which is already the array of name 'a+'; two arrays of one "
                     "name do not compile");
    writer->Check("a_1", TRowSpan(rows));
    // A code without a frame has no array, so its name takes none.
    const std::vector<TCodeRow> none = {Row(0, 0, 6000)};
    writer->Code("b+", TRowSpan(none), text);
    // "b+" had no frame and so took no identifier, which lets "b-" pass.
    writer->Check("b-", TRowSpan(rows));
}

// Rows of row 0,0 (delay 25, or 100 for a lead-out split once) making
// exactly count values, an even count: every frame ends with a space.
std::vector<TCodeRow> RowsOfValues(std::size_t count) {
    // perRow is the value count of one frame of row 0,0 at delay 25. Raising a delay to 100 splits
    // its lead-out once, which adds a zero mark and a space, so two more values. The remainder
    // therefore needs (count % perRow) / 2 such rows, and it is assumed to be even and no larger
    // than twice the row count.
    const std::size_t perRow = DurationCount(TRowSpan(std::vector{Row(0, 0, 25)}));
    std::vector<TCodeRow> rows(count / perRow, Row(0, 0, 25));
    for (std::size_t i = 0; i < (count % perRow) / 2; ++i) rows[i].Delay = 100;
    return rows;
}

// As every frame ends with its lead-out, a code has an even number of
// values: 65534 is the most there can be, 65536 too many.
TEST(ArduinoArrays, SendRawTakesAtMost65535Values) {
    const std::string text = WriteText(ArduinoFormat, RowsOfValues(65534));
    // The default name CODE_1 is used, and the declared length is 65534.
    EXPECT_NE(text.find("\nconst uint16_t CODE_1[65534] = {"), std::string::npos);
    const std::unique_ptr<TCodeWriter> writer = ArduinoFormat.MakeWriter({});
    const std::vector<TCodeRow> rows = RowsOfValues(65536);
    // Check refuses 65536 values before anything is written.
    EXPECT_THROW_MSG(writer->Check("X", TRowSpan(rows)), EFormatRefused,
                     "the code has 65536 values; sendRaw takes at most 65535");
}

TEST(ArduinoArrays, ACodeIsNamedByItsCommentWhenTheCommentNamesItsArray) {
    const std::string array =
        "[24] = {892, 892, 1783, 892, 892, 892, 892, 892, 892, 892, 892, 892, 892, 892, 892, "
        "892, 892, 1783, 892, 892, 1783, 892, 892, 24993};\n";
    const std::string text = "// 16:9: 0,12,25,0\nconst uint16_t _16_9" + array +      // the name in the comment
                             "// TV: vol+: 0,12\nconst uint16_t vol_" + array +        // no name of its identifier
                             "uint16_t rawData" + array +                              // no comment
                             "// a:b: 0,12\n\n// learned\nunsigned int a_b" + array +  // the nearest comment only
                             "// POWER 2: 0,12\nuint32_t address = 0x4;\nconst uint16_t POWER_2" + array +
                             "// :: 0,12\nconst uint16_t _" + array;  // ":" and "" both become "_"
    std::vector<std::string> names;
    for (const TReadCode& code : ReadCodes(ArduinoFormat, text)) {
        EXPECT_EQ(code.Error, std::nullopt);
        names.push_back(code.Name.value_or("(none)"));
    }
    // "TV: vol+" and "a:b" fall back to their identifiers, because the first does not map to vol_
    // and the second comment is not the nearest. The POWER comment is cut off by the statement
    // between it and the array, so its identifier is used as well. The ":" comment maps to "_", so
    // ":" is kept.
    EXPECT_EQ(names, (std::vector<std::string>{"16:9", "vol_", "rawData", "a_b", "POWER_2", ":"}));
}

TEST(ArduinoArrays, AnArrayMaySpanLinesAndCarryComments) {
    const std::string text =
        "const uint16_t rawData[24] PROGMEM = {  // RC5\n"
        "  892, 892, 1783, 892, 892, 892, 892, 892, 892, 892, 892, 892,\n"
        "  892, 892, 892, 892, 892, 1783, 892, 892, 1783, 892, 892, 24993\n"
        "};\n";
    // Line breaks, PROGMEM and a trailing // comment inside the braces do not change the frame
    // read.
    EXPECT_EQ(WithoutPlaces(ReadRows(ArduinoFormat, text)), std::vector{Frame(0, 12, 25)});
}

// What keeps one array from reading is its error; the next still reads.
TEST(ArduinoArrays, AValueThatDoesNotReadIsTheErrorOfItsArray) {
    // The good array comes second, to show that an error in the first does not stop the reading.
    const std::string good =
        "const uint16_t B[] = {892, 892, 1783, 892, 892, 892, 892, 892, 892, 892, 892, 892, 892, "
        "892, 892, 892, 892, 1783, 892, 892, 1783, 892, 892, 24993};";
    const struct {
        const char* Values;
        const char* Error;
    } cases[] = {
        {"892, 65536", "value 2: expected a whole number of microseconds, 0 to 65535, found \"65536\""},
        {"892, 65535, 892",
         "value 2: expected a space of 1 or 2 RC5 half-bits (623 to 1155 or 1245 to 2311 us), "
         "found 65535 us"},
        {"892, -892", "value 2: expected a whole number of microseconds, 0 to 65535, found \"-892\""},
        {"892, 0x37C", "value 2: expected a whole number of microseconds, 0 to 65535, found \"0x37C\""},
        {"892 892", "value 2: expected \",\" before \"892\""},
        {"892,, 892", "value 2: expected a value before \",\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Values);
        const std::vector<TReadCode> codes =
            ReadCodes(ArduinoFormat, std::string("const uint16_t A[] = {") + c.Values + "};\n" + good,
                      TReaderOptions{.Strict = true});
        ASSERT_EQ(codes.size(), 2u);
        // Each array error starts with the line where the array begins and the array's name.
        EXPECT_EQ(codes[0].Error, std::string("line 1: array 'A': ") + c.Error);
        EXPECT_EQ(codes[1].Error, std::nullopt);
    }
    const std::vector<TReadCode> declared = ReadCodes(ArduinoFormat, "const uint16_t A[3] = {892, 892};");
    // The declared length must match the number of values held, and an empty array fails at its
    // first value.
    EXPECT_EQ(declared.at(0).Error, "line 1: array 'A': the array declares 3 values and holds 2");
    const std::vector<TReadCode> empty = ReadCodes(ArduinoFormat, "const uint16_t A[] = {};");
    EXPECT_EQ(empty.at(0).Error, "line 1: array 'A': value 1: expected a mark, found the end of the array");
}

TEST(ArduinoArrays, ALineThatIsNoArrayEndsTheReading) {
    // Unlike array errors, these throw EDecodeError for the whole text. The offending line is
    // quoted up to 32 characters, with "..." added when it is longer.
    const std::string expected =
        "expected an array such as \"const uint16_t NAME[N] = {...};\", a \"//\" comment or a statement ending "
        "with \";\", found ";
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"// A\nsendRaw(A, 24, 37)", "line 2: "},
        {"const uint16_t = {892};", "line 1: "},
        {"uint16_t A = {892};", "line 1: "},
        {"A[2] = {892, 892};", "line 1: "},
        {"const uint16_t A[x] = {892, 892};", "line 1: "},
        {"/* A */", "line 1: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string text = c.Text;
        // The last line of the text. When there is no newline, rfind gives npos, and npos + 1
        // wraps to 0, so the whole text is taken.
        const std::string shown = text.substr(text.rfind('\n') + 1);
        EXPECT_THROW_MSG(ReadCodes(ArduinoFormat, text), EDecodeError,
                         c.Error + expected + "\"" + shown.substr(0, 32) + (shown.size() > 32 ? "...\"" : "\""));
    }
    EXPECT_THROW_MSG(ReadCodes(ArduinoFormat, "const uint16_t A[] = {892,\n892"), EDecodeError,
                     "line 3: expected \"}\" to end the array begun on line 1, found the end of the text");
    EXPECT_THROW_MSG(ReadCodes(ArduinoFormat, "const uint16_t A[] = {892} x"), EDecodeError,
                     "line 1: expected \";\" after the array's \"}\", found \" x\"");
}

TEST(ArduinoArrays, TheShapeIsACommentOrAnArrayOfTheLibraries) {
    // The shape asks for a "// " comment with a space, or an array of uint16_t or unsigned int. A
    // plain int array and other statements do not match.
    for (const char* line : {"// POWER: 0,12", "const uint16_t A[24] = {", "  uint16_t rawData[67] = {9024, 4512};",
                             "unsigned int  rawData[67] = {", "const unsigned int A[] = {"})
        EXPECT_TRUE(ArduinoFormat.HasShape(line)) << line;
    for (const char* line : {"# POWER", "//POWER", "uint32_t address = 0x4;", "int A[] = {892};"})
        EXPECT_FALSE(ArduinoFormat.HasShape(line)) << line;
}

}  // namespace
}  // namespace tovelka::formats
