/*
 * Pins down how INI text is read, using text in memory only. One table covers finding and trimming
 * values, a second covers numbers, and single tests cover listings, fallbacks, the size limit and
 * malformed input. The value cases and the malformed text also check that Text returns the input
 * unchanged.
 */
#include <platform/ini/ini_file.h>

#include <gtest/gtest.h>

#include <climits>

using platform::IniError;
using platform::IniFile;

namespace {

struct ValueCase {
    const char *name;
    std::string_view text;
    const char *section;
    const char *key;
    // nullopt stands for no value at all and "" for a key with an empty one; the tests keep the
    // two apart.
    std::optional<std::string> expected;
};

void PrintTo(const ValueCase &c, std::ostream *os) {
    *os << c.name;
}

class IniValueTest : public testing::TestWithParam<ValueCase> {};

// The parsed object is const, and the text comparison also proves that splitting into lines and
// joining them again loses nothing, not even a missing final break.
TEST_P(IniValueTest, ReadsAsWindowsDoes) {
    const ValueCase &c = GetParam();
    const IniFile ini = IniFile::Parse(c.text);
    EXPECT_EQ(ini.Value(c.section, c.key), c.expected);
    EXPECT_EQ(ini.Text(), c.text); // reading never changes a byte
}

using namespace std::string_view_literals;

// The case with a NUL byte needs the sv suffix, since a plain literal would be cut at the NUL when
// converted to a string_view. The two broken headers belong together: "[A" opens no section, so
// its key is unreachable, while "[B" inside section A leaves the following key in A.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniValueTest,
    testing::Values(ValueCase{"Plain", "[A]\r\nk=v\r\n", "A", "k", "v"},
                    ValueCase{"NamesIgnoreCase", "[Print]\nFit=3\n", "PRINT", "fIT", "3"},
                    ValueCase{"NamesAndValuesTrimmed", "  [ My Section ]  \n\t key \t=  some value \t\n",
                              "my section", "KEY", "some value"},
                    ValueCase{"FirstSectionWins", "[A]\nx=1\n[a]\nx=2\ny=3\n", "A", "x", "1"},
                    ValueCase{"LaterSectionOfSameNameIsHidden", "[A]\nx=1\n[a]\ny=3\n", "a", "y",
                              std::nullopt},
                    ValueCase{"FirstKeyWins", "[A]\nk=1\nK=2\n", "A", "k", "1"},
                    ValueCase{"CommentIsSkipped", "[A]\n; k=1\n  ;k=1\nk=2\n", "A", "k", "2"},
                    ValueCase{"CommentIsNoKey", "[A]\n;k=1\n", "A", ";k", std::nullopt},
                    ValueCase{"SemicolonInsideValueIsKept", "[A]\nk=a ; b\n", "A", "k", "a ; b"},
                    ValueCase{"EqualsInsideValueIsKept", "[A]\nk=a=b\n", "A", "k", "a=b"},
                    ValueCase{"KeyWithoutEqualsHasNoValue", "[A]\nk\nk=2\n", "A", "k", std::nullopt},
                    ValueCase{"EmptyValue", "[A]\nk=\n", "A", "k", ""},
                    ValueCase{"DoubleQuotesRemoved", "[A]\nk=\"  q ; r \"\n", "A", "k", "  q ; r "},
                    ValueCase{"SingleQuotesRemoved", "[A]\nk='x'\n", "A", "k", "x"},
                    ValueCase{"UnmatchedQuotesKept", "[A]\nk=\"x'\n", "A", "k", "\"x'"},
                    ValueCase{"LoneQuoteKept", "[A]\nk=\"\n", "A", "k", "\""},
                    ValueCase{"KeyBeforeAnySectionIsUnreachable", "k=1\n[A]\n", "A", "k", std::nullopt},
                    ValueCase{"BrokenHeaderOpensNoSection", "[A\nk=v\n", "A", "k", std::nullopt},
                    ValueCase{"BrokenHeaderKeepsThePreviousSection", "[A]\n[B\nk=v\n", "A", "k", "v"},
                    ValueCase{"EmptyKeyNameIsNoKey", "[A]\n=v\n", "A", "", std::nullopt},
                    ValueCase{"Utf8MarkBeforeTheFirstSection", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
                    ValueCase{"NoFinalLineBreak", "[A]\nk=v", "A", "k", "v"},
                    ValueCase{"NulInsideValue", "[A]\nk=v\0w\n"sv, "A", "k", std::string("v\0w", 3)},
                    ValueCase{"MissingSection", "[A]\nk=v\n", "B", "k", std::nullopt},
                    ValueCase{"EmptyText", "", "A", "k", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

struct IntCase {
    const char *value; // nullptr: the key is missing
    int32_t expected;
};

// Streaming a null char pointer is undefined behaviour, so the missing key needs a text of its
// own.
void PrintTo(const IntCase &c, std::ostream *os) {
    *os << (c.value ? c.value : "(missing)");
}

class IniIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(IniIntTest, ReadsLeadingDigits) {
    const IntCase &c = GetParam();
    const std::string text = c.value ? std::string("[A]\nk=") + c.value + "\n" : "[A]\n";
    // No case has -77 as its number, so that result can only come from the fallback.
    EXPECT_EQ(IniFile::Parse(text).GetInt("A", "k", -77), c.expected) << (c.value ? c.value : "(missing)");
}

// Quotes are removed before the digits are read, so "'42'" gives 42, while "- 3" stops at the
// space and gives 0. Of the last value only the first 19 digits count: 1234567890123456789 modulo
// 2^32 is 2112454933.
INSTANTIATE_TEST_SUITE_P(Cases, IniIntTest,
                         testing::Values(IntCase{"12", 12}, IntCase{"12x", 12}, IntCase{"x", 0},
                                         IntCase{"", -77}, IntCase{nullptr, -77}, IntCase{"-5", -5},
                                         IntCase{"+7", 7}, IntCase{"  8  ", 8}, IntCase{"'42'", 42},
                                         IntCase{"0x10", 0}, IntCase{"- 3", 0},
                                         IntCase{"-2147483648", INT32_MIN}, IntCase{"4294967297", 1},
                                         IntCase{"12345678901234567890123", 2112454933}));

TEST(IniFile, ListsSectionsAndKeysOnceInFileOrder) {
    // "Z" repeats "z", and ";c" is a comment, so neither is listed. The second "[b]" is hidden
    // behind "[B]", which is why its key w does not appear under "b".
    const IniFile ini = IniFile::Parse("[B]\nz=1\ny=2\nZ=3\n;c=4\n[a]\n[b]\nw=5\n[A]\n");
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"B", "a"}));
    EXPECT_EQ(ini.Keys("b"), (std::vector<std::string>{"z", "y"}));
    EXPECT_TRUE(ini.Keys("missing").empty());
}

TEST(IniFile, GetStringFallsBackOnlyWhenThereIsNoValue) {
    // Puts a key with an empty value next to one without "=": the first is a value and is
    // returned, the second is none and gives way to the fallback.
    const IniFile ini = IniFile::Parse("[A]\nempty=\nbare\n");
    EXPECT_EQ(ini.GetString("A", "empty", "d"), "");
    EXPECT_EQ(ini.GetString("A", "bare", "d"), "d");
    EXPECT_EQ(ini.GetString("A", "missing", "d"), "d");
}

TEST(IniFile, RefusesTextLargerThanTheLimit) {
    // The limit itself is still allowed and one byte more is not. Text made of line breaks alone
    // is also the worst case for the number of lines, one for each byte.
    EXPECT_NO_THROW(IniFile::Parse(std::string(IniFile::kMaxBytes, '\n')));
    EXPECT_THROW(IniFile::Parse(std::string(IniFile::kMaxBytes + 1, '\n')), IniError);
}

TEST(IniFile, ManyLinesWithoutBreaksOrSectionsParse) {
    // None of these lines is a section: the long run of "[" has no "]", "=" has an empty name, and
    // "]]]" reads as a bare key outside any section. All of them must still come back unchanged
    // from Text.
    std::string text(100000, '[');
    text += "\n;\n=\n]]]\n";
    const IniFile ini = IniFile::Parse(text);
    EXPECT_TRUE(ini.Sections().empty());
    EXPECT_EQ(ini.Text(), text);
}

} // namespace
