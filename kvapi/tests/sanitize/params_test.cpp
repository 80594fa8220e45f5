// Building a tool's parameter records from its declarations and the reserved table.
#include "tool_params.h"

#include <gtest/gtest.h>

namespace {

using Caps = uint32_t[kKvImageTypeCount];

// The result is a bit mask. First entries 4 and 5 both give bit 4, ones mixed with zeros give 3,
// which is bits 0 and 1 together, and a table of twos gives no kind.
TEST(ToolParams, KindsFollowTheFirstCapabilityEntry) {
    struct Case {
        uint32_t caps[kKvImageTypeCount];
        uint32_t kinds;
    };
    const Case cases[] = {
        {{3, 0, 0, 0, 0, 0, 0}, 1u << 3}, {{4, 1, 1, 1, 1, 1, 1}, 1u << 4}, {{5, 0, 0, 0, 0, 0, 0}, 1u << 4},
        {{0, 0, 0, 0, 0, 0, 0}, 1u << 0}, {{1, 1, 1, 1, 1, 1, 1}, 1u << 1}, {{1, 1, 1, 1, 1, 0, 0}, 3u},
        {{2, 2, 2, 2, 2, 2, 2}, 0u},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kvapi::ToolKinds(c.caps), c.kinds) << c.caps[0];
}

TEST(ToolParams, KindZeroAppendsSeventeenRecordsOf116Bytes) {
    // Seven zero entries select kind 0, whose reserved records are appended.
    const Caps caps{};
    const auto built = kvapi::BuildToolParams(nullptr, 0, caps);
    EXPECT_EQ(built.error, 0);
    EXPECT_EQ(built.records.size(), 17u);
    EXPECT_EQ(built.privateSize, 116);
    // An odd private size: pointer-sized records align to 8.
    const auto odd = kvapi::BuildToolParams(nullptr, 3, caps);
    // The 3 private bytes are padded to 8 before the first record, so the total is 8 + 116 = 124.
    EXPECT_EQ(odd.records[0].offset, 8);
    EXPECT_EQ(odd.privateSize, 8 + 116);
}

TEST(ToolParams, DeclaredReservedIdsMergeAndAreNotAppended) {
    // Declares the reserved id -4 at offset 16. The merged type 11 stands in no declaration here;
    // it comes from the reserved table.
    const KV_TOOLPARAMDESC inputs{-4, 9, 0, 2, 2, 16, 0};
    const KV_TOOLPARAMDESC again{-4, 0, 0, 1, 0, 0, 0};
    const KV_TOOLPARAMDESC own{7, 1, 2, 4, 0, 0, 0};
    const KV_TOOLPARAMDESC *const declared[] = {&own, &inputs, &again, nullptr};
    const Caps caps{};
    const auto built = kvapi::BuildToolParams(declared, 32, caps);
    ASSERT_EQ(built.error, 0);
    // Two records remain of the three declared, as both -4 entries merge. Of the 17 reserved ones
    // 16 are appended, since -4 is already there: 18 in total.
    ASSERT_EQ(built.records.size(), 2u + 16u);
    EXPECT_EQ(built.records[0].id, 7);
    const KV_TOOLPARAMDESC &merged = built.records[1];
    EXPECT_EQ(merged.id, -4);
    EXPECT_EQ(merged.type, 11);
    EXPECT_EQ(merged.count, 2);
    // Count, flags and offset are those of the first -4 declaration; the repeated one does not
    // overwrite them.
    EXPECT_EQ(merged.flags, 2);
    EXPECT_EQ(merged.offset, 16);
    for (size_t i = 2; i < built.records.size(); ++i)
        EXPECT_NE(built.records[i].id, -4);
}

TEST(ToolParams, UnsoundDeclarationsAndOverflowAreRefused) {
    const Caps caps{};
    struct Case {
        KV_TOOLPARAMDESC param;
        uint16_t privateSize;
        int error;
    };
    // The two type 9 rows differ only in their offset: 4 is refused and 0 accepted. In the last
    // row 65530 + 116 = 65646 exceeds the 65535 that a 16-bit size can hold, which gives 16
    // instead of 102.
    const Case cases[] = {
        {{1, 0, 15, 1, 0, 0, 0}, 16, 102},  {{1, 0, 2, 0, 0, 0, 0}, 16, 102},
        {{1, 0, 9, 1, 0, 4, 0}, 16, 102},   {{1, 0, 9, 1, 0, 0, 0}, 16, 0},
        {{1, 0, 0, 1, 0, 0, 0}, 65530, 16},
    };
    for (const Case &c : cases) {
        // The declaration list ends with a null pointer, not with a count.
        const KV_TOOLPARAMDESC *const declared[] = {&c.param, nullptr};
        EXPECT_EQ(kvapi::BuildToolParams(declared, c.privateSize, caps).error, c.error) << c.param.type;
    }
}

} // namespace
