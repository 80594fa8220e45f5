/*
 * Checks the reader that walks a parameter string and a format string side by side and yields one
 * typed value per conversion. ReadAll calls Next until it answers empty and flattens each value to
 * a line of text, so a table row can state kind, text and numbers together. Running out of
 * parameters, running out of format and a value that does not fit all end the sequence the same
 * way, and values read before that stay valid.
 */
#include <lacewyn/picture/tool_params.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lacewyn::ToolParamKind;
using lacewyn::ToolParamReader;

// Each value read, as "kind:text:n0,n1,n2,n3".
std::vector<std::string> ReadAll(std::string_view params, std::string_view format) {
    ToolParamReader reader(params, format);
    std::vector<std::string> values;
    while (const auto value = reader.Next()) {
        std::string line =
            std::to_string(static_cast<int>(value->kind)) + ":" + std::string(value->text) + ":";
        // All four numbers are printed, so the table also pins the unused ones to 0.
        for (int i = 0; i < 4; ++i)
            line += std::to_string(value->numbers[i]) + (i < 3 ? "," : "");
        values.push_back(line);
    }
    return values;
}

TEST(ToolParamReader, ColourInRoundBracketsPacksRedLow) {
    ToolParamReader reader("(10,20,30)", "%c");
    const auto value = reader.Next();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->kind, ToolParamKind::Colour);
    // Red 10 is 0x0A in the lowest byte, green 20 is 0x14 above it and blue 30 is 0x1E in the
    // third.
    EXPECT_EQ(static_cast<uint32_t>(value->numbers[0]), 0x1E140Au);
    EXPECT_FALSE(reader.Next());
}

struct ParamCase {
    const char *name;
    const char *params;
    const char *format;
    std::vector<std::string> values;
};

// In the expected lines kind 0 is an integer, 1 a string, 3 a point and 4 a rectangle. The text
// has lost its blanks and its outer bracket pair, but inner brackets stay, and a comma inside
// brackets does not end the value.
const ParamCase kParamCases[] = {
    {"four integers", "3,3,0,0", "%d,%d,%d,%d", {"0:3:3,0,0,0", "0:3:3,0,0,0", "0:0:0,0,0,0", "0:0:0,0,0,0"}},
    {"one integer", "9", "%d", {"0:9:9,0,0,0"}},
    {"blanks and tabs before values", " \t-4 ,\t7", "%d %d", {"0:-4:-4,0,0,0", "0:7:7,0,0,0"}},
    {"nesting over all three bracket kinds",
     "{(1,2),[3]},x",
     "%s,%s",
     {"1:(1,2),[3]:0,0,0,0", "1:x:0,0,0,0"}},
    {"point and rectangle", "(5,6),[1,2,3,4]", "%p,%r", {"3:5,6:5,6,0,0", "4:1,2,3,4:1,2,3,4"}},
    {"an unclosed bracket holds the rest", "(1,2", "%p,%d", {"3:1,2:1,2,0,0"}},
    {"parameters exhausted first", "1", "%d,%d,%d", {"0:1:1,0,0,0"}},
    {"format exhausted first", "1,2,3", "%d", {"0:1:1,0,0,0"}},
    {"empty parameters", "", "%d", {}},
    {"unknown conversion stops quietly", "1,2,3", "%d,%x,%d", {"0:1:1,0,0,0"}},
    {"a missing integer stops", "1,abc,3", "%d,%d,%d", {"0:1:1,0,0,0"}},
    {"a colour needs three", "(1,2)", "%c", {}},
};

TEST(ToolParamReader, ReadsEachValueByItsConversion) {
    for (const ParamCase &c : kParamCases)
        EXPECT_EQ(ReadAll(c.params, c.format), c.values) << c.name;
}

} // namespace
