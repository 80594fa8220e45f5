// The registration cache reader against the hand-made fixture and damaged copies of it.
#include "tool_cache.h"

#include "lacewyn_test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Loads the whole file into memory; a file that can't be opened gives an empty vector, which the
// size check in the first test reports.
std::vector<uint8_t> Fixture() {
    std::ifstream file(std::string(LACEWYN_TEST_DATA) + "/tools_cache.DDT", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Writes the value low byte first without a bounds check, so `at + 3` must lie inside the vector.
// 1000, for example, becomes E8 03 00 00.
void Put32(std::vector<uint8_t> &bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Offsets in the fixture.
constexpr size_t kLibraryCount = 10;
// These offsets form a chain, so a changed field size moves each one after it. This one comes to
// 282, the next two to 478 and 482.
constexpr size_t kGroupCount = kLibraryCount + 4 + 268;
// Counts on the fixture holding exactly two groups of 96 bytes each.
constexpr size_t kToolCount = kGroupCount + 4 + 2 * 96;
constexpr size_t kFirstTool = kToolCount + 4;
constexpr size_t kFirstPrivateSize = kFirstTool + 4 + 80 + 20 + 50 + 260 + 32 + 4 + 2 + 12;
constexpr size_t kFirstParamCount = kFirstPrivateSize + 4 + 84;
constexpr size_t kFirstParam = kFirstParamCount + 4;

TEST(ToolCache, FixtureReadsAndWritesBackByteForByte) {
    const std::vector<uint8_t> bytes = Fixture();
    ASSERT_EQ(bytes.size(), 3170u);
    const auto data = kvapi::ParseToolCache(bytes);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->libraries.size(), 1u);
    EXPECT_EQ(data->libraries[0].path.View(), "@LIBRARY@");
    ASSERT_EQ(data->groups.size(), 2u);
    EXPECT_EQ(data->groups[0].name.View(), "&Filters");
    ASSERT_EQ(data->tools.size(), 16u);
    EXPECT_EQ(data->tools[2].idName.View(), "TestLevels");
    EXPECT_EQ(data->tools[0].params.size(), 17u);
    EXPECT_EQ(data->tools[0].dialogs.size(), 1u);
    EXPECT_EQ(data->tools[3].used, 0u);
    // Parsing must lose nothing, because writing the parsed data back has to give all 3170 bytes
    // again.
    EXPECT_EQ(kvapi::SerializeToolCache(*data), bytes);
}

// The input must be used up exactly: each shorter prefix, the empty one included, and a single
// extra byte are refused.
TEST(ToolCache, EveryTruncationIsRefused) {
    const std::vector<uint8_t> bytes = Fixture();
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(kvapi::ParseToolCache({bytes.data(), size})) << size;
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(kvapi::ParseToolCache(longer));
}

TEST(ToolCache, InconsistentFieldsAreRefused) {
    struct Case {
        const char *what;
        size_t at;
        uint32_t value;
    };
    const Case cases[] = {
        {"version", 0, 770},
        {"library count beyond the file", kLibraryCount, 1000},
        {"35 groups", kGroupCount, 35},
        {"huge tool count", kToolCount, 0x7fffffff},
        {"parameter type 15", kFirstParam + 8, 15},
        {"parameter count 0", kFirstParam + 12, 0},
        {"parameter past the private data", kFirstParam + 16 + 4, 200},
        {"parameter count beyond the file", kFirstParamCount, 100000},
    };
    for (const Case &c : cases) {
        // A fresh copy for each case keeps the damage to one field, so a refusal can be put down
        // to that field.
        std::vector<uint8_t> bytes = Fixture();
        if (c.at == 0) {
            // The version is patched as two bytes, 770 becoming 02 03. Put32 would also overwrite
            // the two bytes after it.
            bytes[0] = static_cast<uint8_t>(c.value);
            bytes[1] = static_cast<uint8_t>(c.value >> 8);
        } else if (c.at == kFirstParam + 16 + 4) {
            // 200 fits the low byte, and the neighbouring bytes stay as they were.
            bytes[c.at] = static_cast<uint8_t>(c.value); // 16-bit offset field
        } else {
            Put32(bytes, c.at, c.value);
        }
        EXPECT_FALSE(kvapi::ParseToolCache(bytes)) << c.what;
    }
}

TEST(ToolCache, UnterminatedNamesAreCutShort) {
    std::vector<uint8_t> bytes = Fixture();
    // Fills all 20 bytes of the name, leaving no terminator inside the field. The reader keeps 19
    // characters instead of running on into the next field.
    std::fill(bytes.begin() + kFirstTool + 4 + 80, bytes.begin() + kFirstTool + 4 + 100, 'x');
    const auto data = kvapi::ParseToolCache(bytes);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->tools[0].idName.View(), std::string(19, 'x'));
}

} // namespace
