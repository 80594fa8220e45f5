// Faulting blocks in on other threads makes every page of them resident and never changes what
// a writer puts in them meanwhile.
#include <kvwa/large_blocks.h>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Blocks freed when the test ends, after the fault-in that visits them.
struct Blocks {
    explicit Blocks(std::vector<size_t> sizes) : sizes(std::move(sizes)) {
        for (const size_t size : this->sizes)
            blocks.push_back(KvWA2000::NewLargeBlock(size, true));
    }
    ~Blocks() {
        for (size_t i = 0; i < blocks.size(); ++i)
            KvWA2000::FreeLargeBlock(blocks[i], sizes[i]);
    }
    std::vector<KvWA2000::BackgroundFaultIn::Range> Ranges() const {
        std::vector<KvWA2000::BackgroundFaultIn::Range> ranges;
        for (size_t i = 0; i < blocks.size(); ++i)
            ranges.push_back({blocks[i], sizes[i]});
        return ranges;
    }
    std::vector<size_t> sizes;
    std::vector<uint8_t *> blocks;
};

const std::vector<std::vector<size_t>> kRangeSets = {
    {size_t{8} << 20},                                          // one range, whole chunks
    {(size_t{6} << 20) + 17, size_t{2} << 20, size_t{5} << 20}, // side by side, uneven ends
    {4096, (size_t{3} << 20) + 1},                              // a range shorter than a chunk
};

TEST(LargeBlocks, WhatAWriterPutsWhileFaultingInStays) {
    for (const std::vector<size_t> &sizes : kRangeSets) {
        const Blocks blocks(sizes);
        {
            const KvWA2000::BackgroundFaultIn faultIn(blocks.Ranges());
            for (size_t i = 0; i < sizes.size(); ++i)
                for (size_t at = 0; at < sizes[i]; ++at)
                    blocks.blocks[i][at] = static_cast<uint8_t>(at * 7 + i);
        }
        for (size_t i = 0; i < sizes.size(); ++i) {
            size_t wrong = 0;
            for (size_t at = 0; at < sizes[i]; ++at)
                wrong += blocks.blocks[i][at] != static_cast<uint8_t>(at * 7 + i);
            EXPECT_EQ(wrong, 0u) << sizes.size() << " ranges, range " << i;
        }
    }
}

// Pages of the block that are not resident yet.
size_t MissingPages(const uint8_t *block, size_t size) {
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(block) / page * page;
    const size_t length = reinterpret_cast<uintptr_t>(block) + size - start;
    std::vector<unsigned char> resident((length + page - 1) / page);
    if (::mincore(reinterpret_cast<void *>(start), length, resident.data()) != 0)
        return resident.size();
    return static_cast<size_t>(
        std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return !(r & 1); }));
}

TEST(LargeBlocks, FaultingInMakesEveryPageOfTheRangesResident) {
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "no core beside this one";
    for (const std::vector<size_t> &sizes : kRangeSets) {
        const Blocks blocks(sizes);
        const KvWA2000::BackgroundFaultIn faultIn(blocks.Ranges());
        // The helpers run on their own; this only waits for them, however loaded the machine.
        auto missing = [&] {
            size_t total = 0;
            for (size_t i = 0; i < sizes.size(); ++i)
                total += MissingPages(blocks.blocks[i], sizes[i]);
            return total;
        };
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (missing() != 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(missing(), 0u) << sizes.size() << " ranges";
    }
}

} // namespace
