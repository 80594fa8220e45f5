/*
 * Checks the code page conversions in both directions, first byte by byte through a table and a
 * full sweep, then on whole strings. A single character without a byte yields an empty result,
 * while the string conversion puts '?' in its place.
 */
#include <platform/win32/cp1252.h>

#include <gtest/gtest.h>

namespace {

struct MappingCase {
    uint8_t byte;
    char16_t unicode;
};

// The cast prints the byte as a number; a uint8_t would be streamed as a character.
void PrintTo(const MappingCase &c, std::ostream *os) {
    *os << int(c.byte);
}

class Cp1252MappingTest : public testing::TestWithParam<MappingCase> {};

TEST_P(Cp1252MappingTest, MapsBothWays) {
    const MappingCase &c = GetParam();
    EXPECT_EQ(cp1252::ToUnicode(c.byte), c.unicode);
    EXPECT_EQ(cp1252::FromUnicode(c.unicode), c.byte);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cp1252MappingTest,
    testing::Values(MappingCase{0x00, 0x0000}, MappingCase{0x41, u'A'}, MappingCase{0x7F, 0x007F},
                    MappingCase{0x80, u'€'}, MappingCase{0x81, 0x0081}, MappingCase{0x8A, u'Š'},
                    MappingCase{0x8D, 0x008D}, MappingCase{0x8F, 0x008F}, MappingCase{0x90, 0x0090},
                    MappingCase{0x96, u'–'}, MappingCase{0x99, u'™'}, MappingCase{0x9D, 0x009D},
                    MappingCase{0x9F, u'Ÿ'}, MappingCase{0xA0, 0x00A0}, MappingCase{0xAD, 0x00AD},
                    MappingCase{0xDC, u'Ü'}, MappingCase{0xFF, u'ÿ'}));

// The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(cp1252::FromUnicode(cp1252::ToUnicode(static_cast<uint8_t>(byte))), byte) << byte;
}

// U+0080 and U+009F fail because bytes 0x80 and 0x9F stand for € and Ÿ, so narrowing the unit to a
// byte would be wrong here.
TEST(Cp1252, CharactersOutsideTheCodePageHaveNoByte) {
    for (char16_t unit : std::initializer_list<char16_t>{u'\u0100', u'\u0080', u'\u009F', u'\u2028',
                                                         u'\uFFFD', char16_t{0xD83D}})
        EXPECT_FALSE(cp1252::FromUnicode(unit).has_value()) << int(unit);
}

TEST(Cp1252, ConvertsStrings) {
    EXPECT_EQ(cp1252::ToUtf16("\x80 5\x99 \xFC\x81"), u"€ 5™ ü\u0081");
    EXPECT_EQ(cp1252::FromUtf16(u"€ 5™ ü\u0081"), "\x80 5\x99 \xFC\x81");
}

TEST(Cp1252, UnmappableCharactersBecomeTheDefaultCharacter) {
    EXPECT_EQ(cp1252::FromUtf16(u"a\u0100b"), "a?b");
    EXPECT_EQ(cp1252::FromUtf16(u"x\U0001F600y"), "x?y"); // one pair, one character
    EXPECT_EQ(cp1252::FromUtf16(u"\xD800"), "?");         // lone surrogate
}

} // namespace
