// Picture blocks of every size come back zeroed when asked, whole and writable, and go back
// with the size they were asked with.
#include <kvwa/large_blocks.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

TEST(LargeBlocks, BlocksOfEverySizeAreZeroedAndWritable) {
    for (const size_t size : {size_t{1}, size_t{4096}, (size_t{1} << 20) - 1, size_t{1} << 20,
                              (size_t{2} << 20) + 17, size_t{44} << 20}) {
        uint8_t *block = KvWA2000::NewLargeBlock(size, true);
        ASSERT_NE(block, nullptr) << size;
        EXPECT_TRUE(std::all_of(block, block + size, [](uint8_t b) { return b == 0; })) << size;
        std::memset(block, 0xA5, size);
        EXPECT_EQ(block[size - 1], 0xA5) << size;
        KvWA2000::FreeLargeBlock(block, size);
    }
}

TEST(LargeBlocks, LargeBlocksStartOnAHugePageBoundary) {
#if !defined(__SANITIZE_ADDRESS__)
    const size_t size = size_t{3} << 20;
    uint8_t *block = KvWA2000::NewLargeBlock(size, false);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (size_t{2} << 20), 0u);
    KvWA2000::FreeLargeBlock(block, size);
#endif
}

} // namespace
