/*
 * Tests TIniText, a profile text held in memory. ReadString looks a key up by the profile rules:
 * names match in any case, blanks are trimmed, one matching pair of quotes is stripped and the
 * first match wins. ReadSection lists a section's keys in file order, within a block of fixed
 * size. WriteString and WriteStrings edit the text in place, touching only the line they change or
 * adding a line where a new key or section belongs. Each table-driven suite pairs a case struct
 * holding a Why text with a PrintTo that prints it, so a failing parameter is named by its reason,
 * and Text() gives the edited text for a byte-for-byte comparison.
 */
#include "settings/ini_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace tovelka {
namespace {

using Keys = std::vector<std::string>;

// One read: Text is the whole profile, Section and Key the lookup, and Expected the value, or
// "default" where the lookup finds no value.
struct ReadCase {
    const char* Why;
    std::string Text;
    std::string Section;
    std::string Key;
    std::string Expected;
};

// Found by gtest when it prints a parameter, so a failing case shows by its Why rather than as raw
// bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.Why;
}

class IniTextRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniTextRead, ReadsTheValueByTheProfileRules) {
    const ReadCase& c = GetParam();
    // Every read passes "default" as the fallback, so Expected is "default" exactly where no entry
    // answers, while an empty Expected means the entry exists with an empty value.
    EXPECT_EQ(TIniText(c.Text).ReadString(c.Section, c.Key, "default"), c.Expected) << c.Why;
}

// Quotes are stripped only as a matching pair around the whole value, so "7' and a lone quote stay
// as written; the first of two equal keys or sections wins, so a k under a later [s] is never
// seen; the header name ends at the last ], so a note after it is ignored, while a [ line without
// ] is an ordinary line inside S.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniTextRead,
    testing::Values(
        ReadCase{"CR LF lines", "[S]\r\nk=v\r\n", "S", "k", "v"}, ReadCase{"LF lines", "[S]\nk=v\n", "S", "k", "v"},
        ReadCase{"last line without a line end", "[S]\nk=v", "S", "k", "v"},
        ReadCase{"section and key in another case", "[checkboxes]\nCHKENABLED1=1\n", "CheckBoxes", "chkEnabled1", "1"},
        ReadCase{"blanks around the line, the key and the value", "  [S]  \r\n \t k \t=  a b  \r\n", "S", "k", "a b"},
        ReadCase{"double quotes", "[S]\nk=\"  5  \"\n", "S", "k", "  5  "},
        ReadCase{"single quotes", "[S]\nk='7'\n", "S", "k", "7"},
        ReadCase{"quotes that do not match", "[S]\nk=\"7'\n", "S", "k", "\"7'"},
        ReadCase{"one quote alone", "[S]\nk=\"\n", "S", "k", "\""},
        ReadCase{"an empty value is a value", "[S]\nk=\n", "S", "k", ""},
        ReadCase{"a line without = has no value", "[S]\nk\n", "S", "k", "default"},
        ReadCase{"missing key", "[S]\nj=1\n", "S", "k", "default"},
        ReadCase{"missing section", "[T]\nk=1\n", "S", "k", "default"}, ReadCase{"empty text", "", "S", "k", "default"},
        ReadCase{"an entry before any section belongs to none", "k=1\n[S]\n", "S", "k", "default"},
        ReadCase{"empty lines ignored", "\r\n[S]\r\n\r\n\r\nk=v\r\n\r\n", "S", "k", "v"},
        ReadCase{"first of two equal keys", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        ReadCase{"only the first of two equal sections", "[S]\nj=1\n[s]\nk=2\n", "S", "k", "default"},
        ReadCase{"the value runs past a second =", "[S]\nk=a=b\n", "S", "k", "a=b"},
        ReadCase{"the section name ends at the last ]", "[S] ; note\nk=v\n", "S", "k", "v"},
        ReadCase{"a [ line without ] is no section", "[S]\n[T\nk=v\n", "S", "k", "v"}));

// The quoted value also comes back as 2047 x's, with no quote left in it.
TEST(IniText, ReadsAValueUpTo2047Characters) {
    const std::string longValue(3000, 'x');
    const TIniText ini("[S]\nplain=" + longValue + "\nquoted=\"" + longValue + "\"\n");
    EXPECT_EQ(ini.ReadString("S", "plain", ""), std::string(2047, 'x'));
    EXPECT_EQ(ini.ReadString("S", "quoted", ""), std::string(2047, 'x'));
}

// S is found as [s]. The list keeps the file's spelling and order, trims the blanks around
// "second", drops the comment, the line without = and the entry with no name, and lists the
// repeated key twice, unlike ReadString, which sees only the first.
TEST(IniText, ListsTheKeysOfASectionInFileOrder) {
    const TIniText ini(
        "[Other]\nz=1\n"
        "[s]\r\n"
        "  second = 2\r\n"
        "; a comment=1\r\n"
        "no equals sign\r\n"
        "=no name\r\n"
        "\r\n"
        "First=1\r\n"
        "second=3\r\n"
        "[T]\nt=1\n");
    EXPECT_EQ(ini.ReadSection("S"), (Keys{"second", "First", "second"}));
    // A missing section gives an empty list, not a default.
    EXPECT_EQ(ini.ReadSection("Missing"), Keys{});
}

TEST(IniText, ListsOnlyTheKeysThatFitTheKeyListBlock) {
    // Each name of 8 characters takes 9 bytes of the 16384-byte block, which
    // also needs one closing byte: 1820 names fit whole, and 2 characters of
    // the next one.
    std::string text = "[S]\n";
    // The names run from key10000 to key11999, all 8 characters long, so each index maps to a
    // known name: index 1819 is key11819.
    for (int i = 0; i < 2000; ++i) text += "key" + std::to_string(10000 + i) + "=1\n";
    const Keys keys = TIniText(text).ReadSection("S");
    // Worked sum: 1820 names take 1820 × 9 = 16380 bytes and leave 4. The cut name "ke" takes 2
    // plus its terminator, and the closing byte takes the last one, so exactly 1821 entries come
    // back.
    ASSERT_EQ(keys.size(), 1821u);
    EXPECT_EQ(keys[1819], "key11819");
    EXPECT_EQ(keys[1820], "ke");
}

// One write: Before is the starting text, and After is the whole text expected once Value has been
// written to Section/Key.
struct WriteCase {
    const char* Why;
    std::string Before;
    std::string Section;
    std::string Key;
    std::string Value;
    std::string After;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.Why;
}

class IniTextWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(IniTextWrite, ChangesTheTextOnlyWhereItMust) {
    const WriteCase& c = GetParam();
    TIniText ini(c.Before);
    ini.WriteString(c.Section, c.Key, c.Value);
    // In every case a written or added line ends in CR LF, whatever line ends the text had; all
    // other bytes, LF-only lines included, stay as they were.
    EXPECT_EQ(ini.Text(), c.After) << c.Why;
}

// The in-place case keeps the key's spelling K and the blanks before it and around =, but drops
// the old value's trailing blanks. A value is quoted only when it starts or ends with a blank or
// is itself wrapped in quotes. A lone leading quote is written bare, since it would not read back
// as a pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniTextWrite,
    testing::Values(WriteCase{"a new file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
                    WriteCase{"a key in place, keeping its spelling and everything around it",
                              "; top\n[s]\n  K = old  \n other=1\n\n[T]\nk=1\n", "S", "k", "new",
                              "; top\n[s]\n  K = new\r\n other=1\n\n[T]\nk=1\n"},
                    WriteCase{"an empty value", "[S]\r\nk=1\r\n", "S", "k", "", "[S]\r\nk=\r\n"},
                    WriteCase{"a line without = gets its value", "[S]\nk\nj=1\n", "S", "k", "v", "[S]\nk=v\r\nj=1\n"},
                    WriteCase{"a new key after the section's last entry, before blank lines and comments",
                              "[S]\na=1\n; note\nb=2\n\n; about T\n[T]\n", "S", "c", "3",
                              "[S]\na=1\n; note\nb=2\nc=3\r\n\n; about T\n[T]\n"},
                    WriteCase{"a new key in a section without entries", "[S]\n\n[T]\n", "S", "k", "v",
                              "[S]\nk=v\r\n\n[T]\n"},
                    WriteCase{"a new key after a last line without a line end", "[S]\r\na=1", "S", "b", "2",
                              "[S]\r\na=1\r\nb=2\r\n"},
                    WriteCase{"a new section at the end", "; top\r\n[T]\r\nt=1\r\n", "S", "k", "v",
                              "; top\r\n[T]\r\nt=1\r\n[S]\r\nk=v\r\n"},
                    WriteCase{"a new section after a last line without a line end", "[T]\nt=1", "S", "k", "v",
                              "[T]\nt=1\r\n[S]\r\nk=v\r\n"},
                    WriteCase{"the first of two equal keys", "[S]\nk=1\nk=2\n", "S", "k", "3", "[S]\nk=3\r\nk=2\n"},
                    WriteCase{"CR and LF dropped from the value", "[S]\r\nk=1\r\n", "S", "k", "a\r\n[T]\r\nb=1\nc\r",
                              "[S]\r\nk=a[T]b=1c\r\n"},
                    WriteCase{"blanks at the ends are kept in quotes", "", "S", "k", " 5\t", "[S]\r\nk=\" 5\t\"\r\n"},
                    WriteCase{"a text in quotes keeps them", "", "S", "k", "'7'", "[S]\r\nk=\"'7'\"\r\n"},
                    WriteCase{"a lone quote needs none", "", "S", "k", "\"a", "[S]\r\nk=\"a\r\n"}));

// Several writes in one call: the Writes run in order, and After is the text once all of them have
// run.
struct WritesCase {
    const char* Why;
    std::string Before;
    std::vector<TIniWrite> Writes;
    std::string After;
};

void PrintTo(const WritesCase& c, std::ostream* out) {
    *out << c.Why;
}

class IniTextWrites : public testing::TestWithParam<WritesCase> {};

// Each write sees the text as the writes before it left it.
TEST_P(IniTextWrites, GiveTheTextOfOneWriteAfterTheOther) {
    const WritesCase& c = GetParam();
    TIniText ini(c.Before);
    ini.WriteStrings(c.Writes);
    EXPECT_EQ(ini.Text(), c.After) << c.Why;
}

// The state carries from one write to the next. An empty write takes the blanks after = with it,
// so the next write lands right after =. A key or section added by one write is found by the next,
// in any case. A section named with outer blanks is written as [ S ] but is not matched again. A
// key such as [T] or ;b writes a line that later reads as a header or a comment.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniTextWrites,
    testing::Values(
        WritesCase{"an empty value takes the blanks after = with it",
                   "[S]\nk = 1\n",
                   {{"S", "k", ""}, {"S", "k", "2"}},
                   "[S]\nk =2\r\n"},
        WritesCase{"a line without = written twice", "[S]\nk\n", {{"S", "k", ""}, {"S", "k", "2"}}, "[S]\nk=2\r\n"},
        WritesCase{
            "a key added, then written again", "[S]\na=1\n", {{"S", "b", "1"}, {"S", "B", "2"}}, "[S]\na=1\nb=2\r\n"},
        WritesCase{"sections added, then written again",
                   "",
                   {{"S", "a", "1"}, {"S", "b", "2"}, {"T", "c", "3"}, {"s", "d", "4"}},
                   "[S]\r\na=1\r\nb=2\r\nd=4\r\n[T]\r\nc=3\r\n"},
        WritesCase{"a key added to the last section goes before the sections added",
                   "[T]\nt=1",
                   {{"S", "k", "v"}, {"T", "u", "2"}},
                   "[T]\nt=1\r\nu=2\r\n[S]\r\nk=v\r\n"},
        WritesCase{"a section with blanks around its name is not found again",
                   "",
                   {{" S ", "k", "1"}, {" S ", "j", "2"}},
                   "[ S ]\r\nk=1\r\n[ S ]\r\nj=2\r\n"},
        WritesCase{"a key that makes a header", "[S]\n", {{"S", "[T]", "1"}, {"T", "k", "2"}}, "[S]\n[T]=1\r\nk=2\r\n"},
        WritesCase{"a last line without = or line end, then a key added after it",
                   "[S]\nk",
                   {{"S", "k", ""}, {"S", "n", "1"}},
                   "[S]\nk=\r\nn=1\r\n"},
        WritesCase{"a key added after a last line without = or line end, then that line written",
                   "[S]\nk",
                   {{"S", "n", "1"}, {"S", "k", "2"}},
                   "[S]\nk=2\r\nn=1\r\n"},
        WritesCase{"a key that makes a comment",
                   "[S]\na=1\n",
                   {{"S", ";b", "1"}, {"S", "c", "2"}},
                   "[S]\na=1\nc=2\r\n;b=1\r\n"}));

// The three bytes that can begin a UTF-8 file; they count as a mark only when they are the very
// first thing in the text.
const std::string Mark = "\xEF\xBB\xBF";

struct MarkCase {
    const char* Why;
    std::string Before;
    std::string Read;   // the value of S/k before the write
    std::string After;  // the text after S/k is written as "v"
};

void PrintTo(const MarkCase& c, std::ostream* out) {
    *out << c.Why;
}

class IniTextByteOrderMark : public testing::TestWithParam<MarkCase> {};

TEST_P(IniTextByteOrderMark, IsSkippedOnReadingAndKeptOnWriting) {
    const MarkCase& c = GetParam();
    TIniText ini(c.Before);
    // The read runs before the write, so one case checks both that the mark hides nothing on the
    // first line and that the write leaves the mark in front.
    EXPECT_EQ(ini.ReadString("S", "k", "default"), c.Read) << c.Why;
    ini.WriteString("S", "k", "v");
    EXPECT_EQ(ini.Text(), c.After) << c.Why;
}

// Only a whole mark at the very start is skipped. On a later line it becomes part of the key, so k
// is not found and a new k=v follows. Its first two bytes alone make the first line no header, so
// a new [S] is added at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniTextByteOrderMark,
    testing::Values(MarkCase{"a header on the first line", Mark + "[S]\r\nk=1\r\n", "1", Mark + "[S]\r\nk=v\r\n"},
                    MarkCase{"blanks before the first header", Mark + " [S]\nk=1", "1", Mark + " [S]\nk=v\r\n"},
                    MarkCase{"an entry on the first line belongs to no section", Mark + "k=1\r\n[S]\r\n", "default",
                             Mark + "k=1\r\n[S]\r\nk=v\r\n"},
                    MarkCase{"the mark alone", Mark, "default", Mark + "[S]\r\nk=v\r\n"},
                    MarkCase{"the mark on a later line is part of it", "[S]\r\n" + Mark + "k=1\r\n", "default",
                             "[S]\r\n" + Mark + "k=1\r\nk=v\r\n"},
                    MarkCase{"half a mark is no mark", "\xEF\xBB[S]\r\nk=1\r\n", "default",
                             "\xEF\xBB[S]\r\nk=1\r\n[S]\r\nk=v\r\n"}));

}  // namespace
}  // namespace tovelka
