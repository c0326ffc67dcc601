/*
 * Tests the ESPHome format in both directions. The writer turns each code into a template button
 * whose on_press sends remote_transmitter.transmit_raw at 37010Hz, with marks as positive and
 * spaces as negative microseconds, and it escapes names as double-quoted YAML strings. It refuses
 * names that are not well-formed UTF-8, and names whose object id a button already written has.
 * The reader finds each transmit_raw code under its button and turns it back into frames. A fault
 * inside one code list becomes that code's Error, while a line outside the expected YAML shape
 * throws EDecodeError. Code0_12 is the list both directions share.
 */
#include "formats/esphome.h"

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
using test::Row;
using test::WithoutPlaces;
using test::WriteText;

// The code of row 0,12 as transmit_raw lists it.
const std::string Code0_12 =
    "892, -892, 1783, -892, 892, -892, 892, -892, 892, -892, 892, -892, 892, -892, 892, "
    "-892, 892, -1783, 892, -892, 1783, -892, 892, -24993";

// The second name shows the escaping: each quote and each backslash gets a backslash before it.
// Both buttons carry the same list, because both codes are the one row 0, 12, 25.
TEST(EsphomeButtons, OneTemplateButtonPerCode) {
    EXPECT_EQ(WriteText(EsphomeFormat, {{"POWER", {Row(0, 12, 25)}}, {"say \"hi\" \\o/", {Row(0, 12, 25)}}}),
              "button:\n"
              "  - platform: template\n"
              "    name: \"POWER\"\n"
              "    on_press:\n"
              "      - remote_transmitter.transmit_raw:\n"
              "          carrier_frequency: 37010Hz\n"
              "          code: [" +
                  Code0_12 +
                  "]\n"
                  "  - platform: template\n"
                  "    name: \"say \\\"hi\\\" \\\\o/\"\n"
                  "    on_press:\n"
                  "      - remote_transmitter.transmit_raw:\n"
                  "          carrier_frequency: 37010Hz\n"
                  "          code: [" +
                  Code0_12 + "]\n");
}

TEST(EsphomeButtons, ANameThatIsNoTextIsRefused) {
    // The empty name is accepted here; only bytes that do not form UTF-8 are refused.
    EXPECT_EQ(EsphomeFormat.Names.Refusal("Power \"Off\" \\ h\xC3\xA9"), std::nullopt);
    EXPECT_EQ(EsphomeFormat.Names.Refusal(""), std::nullopt);
    // The last byte starts a two-byte UTF-8 sequence that never ends, so the name is not
    // well-formed.
    EXPECT_EQ(EsphomeFormat.Names.Refusal("a\xC3"), "an ESPHome button name is printable text of well-formed UTF-8");
}

// Two names clash when their object ids are equal, even though the names themselves differ.
TEST(EsphomeButtons, NamesOfOneObjectIdAreRefused) {
    const struct {
        const char* Name;
        const char* Id;
    } ids[] = {{"POWER", "power"}, {"Vol +", "vol__"},    {"16:9", "16_9"},
               {"a-b_C", "a-b_c"}, {"h\xC3\xA9t", "h_t"}, {"", ""}};
    // The object id is lowercased, and each character outside letters, digits, "-" and "_" becomes
    // one "_". For example, "Vol +" gives "vol__", and the two-byte letter in the fifth name gives
    // a single "_".
    for (const auto& c : ids) EXPECT_EQ(EsphomeObjectId(c.Name), c.Id) << c.Name;

    // One writer remembers the ids across calls: once Code has written "Power", a later Check of
    // "POWER" sees power taken.
    const std::unique_ptr<TCodeWriter> writer = EsphomeFormat.MakeWriter({});
    TTextCollector text;
    const std::vector<TCodeRow> rows = {Row(0, 1, 25)};
    writer->Check("Power", TRowSpan(rows));
    writer->Code("Power", TRowSpan(rows), text);
    EXPECT_THROW_MSG(writer->Check("POWER", TRowSpan(rows)), EFormatRefused,
                     "the button of name 'POWER' would have the object id power, which the button of name 'Power' "
                     "already has; ESPHome refuses two buttons of one object id");
    // "Power 2" gives power_2, which is still free.
    writer->Check("Power 2", TRowSpan(rows));
    // A code without a frame is a comment, no button.
    const std::vector<TCodeRow> none = {Row(0, 0, 6000)};
    // Check passes here although power is taken, because a code without a frame will write no
    // button.
    writer->Check("power", TRowSpan(none));
    // The frameless "A+" claims no id, so "A-", whose id is also a_, still passes below.
    EXPECT_TRUE(writer->Code("A+", TRowSpan(none), text).NoFrame);
    writer->Check("A-", TRowSpan(rows));
}

// A configuration as people write it: other sections, comments, keys in
// any order, block and flow lists over several lines.
TEST(EsphomeButtons, ReadsTheCodesOfAConfigurationUnderTheirButtons) {
    // The reader must skip the restart button and other sections, and accept comments and a
    // whitespace-only line inside a block list. It must also accept a name given after on_press or
    // before platform, and an on_press written as a mapping instead of a list.
    const std::string text =
        "esphome:\n"
        "  name: living-room  # the hub\n"
        "remote_transmitter:\n"
        "  pin: GPIO4\n"
        "\n"
        "button:\n"
        "  - platform: restart\n"
        "    name: \"Restart\"\n"
        "  - platform: template\n"
        "    on_press:\n"
        "    - logger.log: \"power\"\n"
        "    - remote_transmitter.transmit_raw:\n"
        "        code:\n"
        "          - 892\n"
        "          - -892  # a space\n"
        "          - 1783\n"
        "          - -892\n"
        "          - 892\n" +
        std::string(12 * 2, ' ') +
        "\n"
        "          - -892\n"
        "          - 892\n"
        "          - -892\n"
        "          - 892\n"
        "          - -892\n"
        "          - 892\n"
        "          - -892\n"
        "          - 892\n"
        "          - -892\n"
        "          - 892\n"
        "          - -892\n"
        "          - 892\n"
        "          - -1783\n"
        "          - 892\n"
        "          - -892\n"
        "          - 1783\n"
        "          - -892\n"
        "          - 892\n"
        "          - -24993\n"
        "        carrier_frequency: 37.01kHz\n"
        "    - delay: 1s\n"
        "    - remote_transmitter.transmit_raw:\n"
        "        carrier_frequency: 38kHz\n"
        "        code: [892, -892, 1783, -892, 892, -892, 892, -892, 892, -892, 892, -892,\n"
        "               892, -892, 892, -892, 892, -1783, 892, -892, 1783, -892, 892, -24993]\n"
        "    name: 'it''s \"on\"'\n"
        "  - name: \"\\u00e9t\\xE9 \\\"2\\\"\"\n"
        "    platform: template\n"
        "    on_press:\n"
        "      remote_transmitter.transmit_raw:\n"
        "        code: [" +
        Code0_12 + "]\n" + "logger:\n";
    // The first template button holds two transmit_raw codes, so it yields two codes with one
    // name.
    const std::vector<TReadCode> codes = ReadCodes(EsphomeFormat, text);
    ASSERT_EQ(codes.size(), 3u);
    const std::vector<std::string> names = {"it's \"on\"", "it's \"on\"", "\xC3\xA9t\xC3\xA9 \"2\""};
    const std::vector<std::size_t> lines = {13, 43, 50};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(codes[i].Error, std::nullopt);
        EXPECT_EQ(codes[i].Name, names[i]);
        EXPECT_EQ(codes[i].Line, lines[i]);
        EXPECT_EQ(WithoutPlaces(codes[i].Rows), std::vector{Frame(0, 12, 25)});
    }
    // 37.01kHz is the same carrier as 37010Hz, so it draws no warning.
    EXPECT_EQ(codes[0].Warnings, std::vector<std::string>{});
    // A different carrier warns but does not stop the reading: the values still give Frame(0, 12,
    // 25).
    EXPECT_EQ(codes[1].Warnings, std::vector<std::string>{"carrier_frequency \"38kHz\" is not our 37010Hz; the values "
                                                          "are read as microseconds all the same"});
}

// What keeps one list from reading is the error of its code.
TEST(EsphomeButtons, AValueThatDoesNotReadIsTheErrorOfItsCode) {
    // Values are counted from 1, and a space of 1200 us falls between the ranges of one and two
    // half-bits.
    const struct {
        const char* Code;
        const char* Error;
    } cases[] = {
        {"[-892, 892]", "value 1: expected a mark (a positive number of microseconds), found \"-892\""},
        {"[892, 892]", "value 2: expected a space (a negative number of microseconds), found \"892\""},
        {"[892, -x]", "value 2: expected a space (a negative number of microseconds), found \"-x\""},
        {"[892, , -892]", "value 2: expected a value before \",\""},
        {"[892, -1200]",
         "value 2: expected a space of 1 or 2 RC5 half-bits (623 to 1155 or 1245 to 2311 us), found "
         "1200 us"},
        {"[]", "value 1: expected a mark, found the end of the list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        // A faulty list for button A comes first, then a good list for button B, to show that the
        // error stays with A.
        const std::string text = std::string(
                                     "button:\n  - name: A\n    on_press:\n      - remote_transmitter.transmit_raw:\n"
                                     "          code: ") +
                                 c.Code + "\n  - name: B\n    on_press:\n      - remote_transmitter.transmit_raw:\n" +
                                 "          code: [" + Code0_12 + "]\n";
        const std::vector<TReadCode> codes = ReadCodes(EsphomeFormat, text, TReaderOptions{.Strict = true});
        ASSERT_EQ(codes.size(), 2u);
        // The error names the line of the faulty "code:" key, then the button.
        EXPECT_EQ(codes[0].Error, std::string("line 5: button 'A': ") + c.Error);
        EXPECT_EQ(codes[1].Error, std::nullopt);
    }
    // Here the options are left at their defaults, and a code under a button with no name still
    // comes back, carrying its own error.
    const std::vector<TReadCode> unnamed =
        ReadCodes(EsphomeFormat, "button:\n  - on_press:\n      - remote_transmitter.transmit_raw:\n          code: [" +
                                     Code0_12 + "]\n");
    ASSERT_EQ(unnamed.size(), 1u);
    EXPECT_EQ(unnamed[0].Error, "line 4: expected a \"name:\" for the button of this code, found none");
}

// Unlike a bad value, a line that breaks the section's shape throws and returns no codes at all.
TEST(EsphomeButtons, ALineOutsideTheShapeEndsTheReading) {
    const std::string button = "button:\n  - name: A\n    on_press:\n      - remote_transmitter.transmit_raw:\n";
    const struct {
        std::string Text;
        const char* Error;
    } cases[] = {
        {"button:\n  - name: A\n    platform template\n",
         "line 3: expected \"key: value\", \"- item\" or a \"#\" comment, found \"platform template\""},
        {"button:\n  name: A\n", "line 2: expected a button (\"- platform: ...\"), found \"name: A\""},
        {"button:\n    - name: A\n  - name: B\n", "line 3: expected a button at column 5, found \"- name: B\""},
        {"button:\n  - name: \"A\n", "line 2: expected the name as a YAML string on its line, found \"\"A\""},
        {"button:\n  - name: \"\\q\"\n", "line 2: expected the name as a YAML string on its line, found \"\"\\q\"\""},
        {"button:\n  - name: A\n\tplatform: template\n", "line 3: expected spaces to indent, found a tab"},
        {"button:\nthis is not yaml\n",
         "line 2: expected a top-level key such as \"button:\", found \"this is not yaml\""},
        {button + "          code: 892\n", "line 5: expected a list of microseconds after \"code:\", found \"892\""},
        {button + "          code: [892] x\n", "line 5: expected nothing after the list's \"]\", found \"x\""},
        {button + "          code: [892,\n  -892\n",
         "line 7: expected \"]\" to end the code list begun on line 5, "
         "found the end of the text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_THROW_MSG(ReadCodes(EsphomeFormat, c.Text), EDecodeError, c.Error);
    }
}

// Only a top-level "button:" key with no value counts as the shape. A trailing comment or a
// carriage return is allowed after it; indentation, another key, an inline value or a leading "#"
// are not.
TEST(EsphomeButtons, TheShapeIsTheButtonSection) {
    for (const char* line : {"button:", "button:  # remotes", "button:\r"})
        EXPECT_TRUE(EsphomeFormat.HasShape(line)) << line;
    for (const char* line : {"  button:", "buttons:", "button: []", "# button:"})
        EXPECT_FALSE(EsphomeFormat.HasShape(line)) << line;
}

}  // namespace
}  // namespace tovelka::formats
