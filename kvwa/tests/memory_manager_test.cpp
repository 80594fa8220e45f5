/*
 * Exercises the process-wide memory manager: which pages may be swapped out, in what order,
 * whether their bytes survive, and how memory is prepared for pictures about to be filled. Tests
 * fill bands with a known pattern, force or provoke eviction, look at the page's data pointer and
 * then read the band back. Reading brings a page in again, so the pointer has to be checked first.
 * The manager's counters span all images in the process, so tests mostly compare them with a value
 * taken earlier or clear spare memory before they begin.
 */
#include "../src/actual_wa.h"
#include "../src/memory_manager.h"

#include <kvwa/kvwa.h>
#include <kvwa/prepare_fill.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

using namespace KvWA2000;

namespace {

MemoryManager &Manager() {
    return MemoryManager::Instance();
}

// Swaps out every unpinned page now, without waiting for an allocation to set the event.
void SwapOutAll() {
    ReadWA::MM_OnTerminateThread();
    ReadWA::MM_FreePhysicalStorage();
}

// The band's current page, without taking a reference. Its data is null while the pixels are
// swapped out or were never allocated.
Page *BandPage(const ActualWA &wa, int band) {
    return wa.Bands()[static_cast<size_t>(band)]->CurrentPage().get();
}

class MemoryManagerTest : public testing::Test {
protected:
    // Limit and enable switch belong to the whole process and would carry over into the next test.
    void TearDown() override {
        ReadWA::MM_SetMemoryLimits(0);
        ReadWA::MM_EnableAll(true);
    }
};

// A swappable image of one-row bands: `bands` pages of `bytes` each.
Ptr<ActualWA> SwappableImage(int bytes, int bands) {
    // Each band has 256 rows of `bytes` pixels, one byte each, so a width of 4096 makes pages of 1
    // MiB.
    Ptr<ActualWA> wa(new ActualWA(WA_GRAY, bytes, 256 * bands, {}));
    wa->MM_Enable(true);
    return wa;
}

// Writes seed + 7x + y modulo 256: seed 5 at x 2, y 3 gives 22. The pattern repeats every 256
// rows, so bands filled with one seed look alike; tests that must tell bands apart give each its
// own seed.
void FillBand(ActualWA &wa, int band, uint8_t seed) {
    auto access = wa.GetAccess();
    for (int y = band * 256; y < std::min(wa.GetH(), band * 256 + 256); ++y) {
        uint8_t *row = access->GetWriteRow(y);
        for (int x = 0; x < wa.GetBPLine(); ++x)
            row[x] = static_cast<uint8_t>(seed + x * 7 + y);
    }
}

// Expects the pattern FillBand wrote with the same seed. Getting the rows loads a swapped-out
// page, so afterwards the band is resident again.
bool BandMatches(const ActualWA &wa, int band, uint8_t seed) {
    auto access = wa.GetReadAccess();
    for (int y = band * 256; y < std::min(wa.GetH(), band * 256 + 256); ++y) {
        const uint8_t *row = access->GetReadRow(y);
        for (int x = 0; x < wa.GetBPLine(); ++x)
            if (row[x] != static_cast<uint8_t>(seed + x * 7 + y))
                return false;
    }
    return true;
}

TEST_F(MemoryManagerTest, WithoutALimitNothingIsEvictedAndAllIsEnabled) {
    EXPECT_TRUE(ReadWA::MM_IsAllEnabled());
    Ptr<ActualWA> wa = SwappableImage(4096, 8);
    for (int band = 0; band < 8; ++band)
        FillBand(*wa, band, 1);
    for (int band = 0; band < 8; ++band)
        EXPECT_NE(BandPage(*wa, band)->data, nullptr);
}

TEST_F(MemoryManagerTest, LimitSetsTheLowWaterMarkAndZeroKeepsIt) {
    ReadWA::MM_SetMemoryLimits(1000001);
    // Half the limit, rounded up: 1000001 gives 500001.
    EXPECT_EQ(Manager().LowWaterMark(), 500001);
    ReadWA::MM_SetMemoryLimits(0);
    EXPECT_EQ(Manager().LowWaterMark(), 500001);
}

TEST_F(MemoryManagerTest, SwapLockedPagesAreNeverEvictedAndAllocationStillSucceeds) {
    // MM_Enable is not called on this image, so its pages may not be swapped out.
    Ptr<ActualWA> locked(new ActualWA(WA_GRAY, 4096, 256 * 4, {}));
    for (int band = 0; band < 4; ++band)
        FillBand(*locked, band, 2);
    // Far below the size of a single page, so the next allocation cannot meet the limit and must
    // go over it.
    ReadWA::MM_SetMemoryLimits(4096);
    Ptr<ActualWA> more(new ActualWA(WA_GRAY, 4096, 256, {}));
    FillBand(*more, 0, 3);
    SwapOutAll();
    for (int band = 0; band < 4; ++band)
        EXPECT_NE(BandPage(*locked, band)->data, nullptr);
    EXPECT_NE(BandPage(*more, 0)->data, nullptr);
}

TEST_F(MemoryManagerTest, EvictionAndReadBackAreByteExact) {
    Ptr<ActualWA> wa = SwappableImage(10000, 3);
    for (int band = 0; band < 3; ++band)
        FillBand(*wa, band, static_cast<uint8_t>(band * 40));
    SwapOutAll();
    for (int band = 0; band < 3; ++band) {
        // Has to come before BandMatches, which loads the page.
        EXPECT_EQ(BandPage(*wa, band)->data, nullptr);
        EXPECT_TRUE(BandMatches(*wa, band, static_cast<uint8_t>(band * 40))) << band;
    }
}

TEST_F(MemoryManagerTest, AllocationOverTheLimitEvictsTheOldestUnpinnedPages) {
    Ptr<ActualWA> old = SwappableImage(4096, 4);
    for (int band = 0; band < 4; ++band)
        FillBand(*old, band, 5);
    // Leaves room for 100 more bytes, so the new 1 MiB page forces an eviction. Band 0 of the old
    // image was filled first and is the oldest.
    ReadWA::MM_SetMemoryLimits(static_cast<unsigned>(Manager().BytesInUse() + 100));
    Ptr<ActualWA> fresh(new ActualWA(WA_GRAY, 4096, 256, {}));
    FillBand(*fresh, 0, 6);
    EXPECT_EQ(BandPage(*old, 0)->data, nullptr);
    EXPECT_NE(BandPage(*fresh, 0)->data, nullptr);
    EXPECT_TRUE(BandMatches(*old, 0, 5));
}

TEST_F(MemoryManagerTest, UntouchedBandsStayOutUntilTheyHoldMemoryAndReadBandsStayResident) {
    WA wa(WA_GRAY, 4096, 512);
    wa.MM_LockEnable();
    // Taken with the image already constructed: its untouched bands add nothing, so this is the
    // level to return to.
    const int64_t empty = Manager().BytesInUse();
    {
        auto reader = wa.GetReadAccess();
        ASSERT_NE(reader->GetReadRow(0), nullptr);
        const int64_t reading = Manager().BytesInUse();
        EXPECT_GT(reading, empty);
        // The reader is still alive and pins the page whose row it handed out. Once the scope
        // closes, the same call can evict it.
        SwapOutAll();
        EXPECT_EQ(Manager().BytesInUse(), reading);
    }
    SwapOutAll();
    EXPECT_EQ(Manager().BytesInUse(), empty);
    wa.MM_UnlockEnable();
}

TEST_F(MemoryManagerTest, DisableLocksWinOverEnableLocks) {
    WA wa(WA_GRAY, 4096, 256);
    wa.GetAccess()->GetWriteRow(0)[0] = 1;
    const int64_t resident = Manager().BytesInUse();
    wa.MM_LockEnable();
    wa.MM_LockDisable();
    // One enable and one disable lock are held, and the page must stay. Releasing the disable lock
    // alone lets it go.
    SwapOutAll();
    EXPECT_EQ(Manager().BytesInUse(), resident);
    wa.MM_UnlockDisable();
    SwapOutAll();
    EXPECT_LT(Manager().BytesInUse(), resident);
    wa.MM_UnlockEnable();
    EXPECT_EQ(wa.GetReadAccess()->GetReadRow(0)[0], 1);
}

TEST_F(MemoryManagerTest, TenThousandBytePageOwnsThreeSlotsAndIsRewrittenOnlyAfterAWrite) {
    Ptr<ActualWA> wa = SwappableImage(10000, 1);
    ASSERT_EQ(wa->GetH(), 256);
    Ptr<ActualWA> single(new ActualWA(WA_GRAY, 10000, 1, {}));
    single->MM_Enable(true);
    single->GetAccess()->GetWriteRow(0)[9999] = 42;
    // The counter runs for the whole process, so only the growth from here is meaningful.
    const int64_t writes = Manager().SlotWrites();
    SwapOutAll();
    Page *page = BandPage(*single, 0);
    ASSERT_EQ(page->swapSlots.size(), 3u);
    EXPECT_EQ(Manager().SlotWrites(), writes + 3);
    const auto swapSlots = page->swapSlots;

    EXPECT_EQ(single->GetReadAccess()->GetReadRow(0)[9999], 42);
    SwapOutAll();
    // The page was only read since it was written out, so its slots are still valid and eviction
    // just drops the memory.
    EXPECT_EQ(Manager().SlotWrites(), writes + 3);
    EXPECT_EQ(page->data, nullptr);

    // Changing one byte makes the whole page dirty: all three slots are written again, 3 + 3 = 6,
    // and in the same places.
    single->GetAccess()->GetWriteRow(0)[0] = 1;
    SwapOutAll();
    EXPECT_EQ(Manager().SlotWrites(), writes + 6);
    EXPECT_EQ(page->swapSlots, swapSlots);
    EXPECT_EQ(single->GetReadAccess()->GetReadRow(0)[9999], 42);
}

TEST_F(MemoryManagerTest, FreedSlotsAreReusedLastInFirstOut) {
    Ptr<ActualWA> a(new ActualWA(WA_GRAY, 4096, 1, {}));
    Ptr<ActualWA> b(new ActualWA(WA_GRAY, 4096, 1, {}));
    for (ActualWA *wa : {a.get(), b.get()}) {
        wa->MM_Enable(true);
        wa->GetAccess()->GetWriteRow(0)[0] = 1;
    }
    SwapOutAll();
    const int32_t slotOfB = BandPage(*b, 0)->swapSlots.at(0);
    ASSERT_NE(BandPage(*a, 0)->swapSlots.at(0), slotOfB);
    // Order matters: b is released last, so its slot is on top of the free list and the next page
    // to be swapped out gets it.
    a = nullptr;
    b = nullptr;
    Ptr<ActualWA> c(new ActualWA(WA_GRAY, 4096, 1, {}));
    c->MM_Enable(true);
    c->GetAccess()->GetWriteRow(0)[0] = 1;
    SwapOutAll();
    EXPECT_EQ(BandPage(*c, 0)->swapSlots.at(0), slotOfB);
}

TEST_F(MemoryManagerTest, SwapFileIsDeletedAndLivesUnderTheCacheFolder) {
    Ptr<ActualWA> wa = SwappableImage(4096, 1);
    FillBand(*wa, 0, 9);
    // Forces a page out so that the swap file exists before the descriptors are searched.
    SwapOutAll();
    const char *xdgCache = std::getenv("XDG_CACHE_HOME");
    const std::string cache =
        (xdgCache && *xdgCache ? std::string(xdgCache) : std::string(std::getenv("HOME")) + "/.cache") +
        "/lacewyn/";
    bool found = false;
    // On Linux each entry here links to the open file's path, and the kernel appends "(deleted)"
    // once the name is unlinked.
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // With an error code, a descriptor that cannot be read yields an empty path instead of an
        // exception.
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.find("velx40") == std::string::npos)
            continue;
        found = true;
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(target.rfind(cache, 0), 0u) << target;
        EXPECT_NE(target.find("(deleted)"), std::string::npos) << target;
    }
    EXPECT_TRUE(found);
}

TEST_F(MemoryManagerTest, PagesStayResidentWhenNoSwapFileCanBeMade) {
    // The attempt to make the file happens once per process; after it, changing the folders below
    // would have no effect.
    if (Manager().SwapFileAttempted())
        GTEST_SKIP() << "this process made its swap file already";
    // No folder can be created under /proc, so neither location can take the file.
    setenv("XDG_CACHE_HOME", "/proc/no-such-folder", 1);
    setenv("TMPDIR", "/proc/no-such-folder", 1);
    Ptr<ActualWA> wa = SwappableImage(4096, 2);
    FillBand(*wa, 0, 11);
    FillBand(*wa, 1, 12);
    SwapOutAll();
    EXPECT_NE(BandPage(*wa, 0)->data, nullptr);
    EXPECT_TRUE(BandMatches(*wa, 0, 11));
    EXPECT_TRUE(BandMatches(*wa, 1, 12));
}

TEST_F(MemoryManagerTest, FreePhysicalStorageWithTheManagerDisabledReturnsAtOnce) {
    // With the event cleared, a call that waited for it would hang; returning at all is what is
    // tested here.
    Manager().ResetEvent();
    ReadWA::MM_EnableAll(false);
    EXPECT_FALSE(ReadWA::MM_IsAllEnabled());
    ReadWA::MM_FreePhysicalStorage();
}

TEST_F(MemoryManagerTest, UsingMovesPagesToTheNewEndSoOthersGoFirst) {
    Ptr<ActualWA> first = SwappableImage(4096, 1);
    Ptr<ActualWA> second = SwappableImage(4096, 1);
    FillBand(*first, 0, 1);
    FillBand(*second, 0, 2);
    // The first image was filled earlier and would be evicted first; this makes the second one the
    // oldest.
    first->MM_Using();
    // Ten spare bytes cannot hold the third image's 4096-byte row, so one page has to go.
    ReadWA::MM_SetMemoryLimits(static_cast<unsigned>(Manager().BytesInUse() + 10));
    Ptr<ActualWA> third(new ActualWA(WA_GRAY, 4096, 1, {}));
    third->GetAccess()->GetWriteRow(0)[0] = 1;
    EXPECT_EQ(BandPage(*second, 0)->data, nullptr);
}

bool BandIsZero(const ActualWA &wa, int band) {
    auto access = wa.GetReadAccess();
    for (int y = band * 256; y < std::min(wa.GetH(), band * 256 + 256); ++y) {
        const uint8_t *row = access->GetReadRow(y);
        if (!std::all_of(row, row + wa.GetBPLine(), [](uint8_t b) { return b == 0; }))
            return false;
    }
    return true;
}

// Spare and prepared memory go whenever a limit is set.
void StartWithoutSpareMemory() {
    // Setting a limit drops the spare memory, and the second call lifts it again because nothing
    // is prepared under a limit.
    ReadWA::MM_SetMemoryLimits(1u << 30);
    ReadWA::MM_SetMemoryLimits(0);
}

// Pages plus the manager's 16-byte block header each.
int64_t PreparedFor(int type, int width, int height) {
    int64_t total = 0;
    for (const int64_t size : ActualWA::PageSizes(type, width, height))
        total += size + 16;
    return total;
}

TEST_F(MemoryManagerTest, APictureAboutToBeFilledTakesPreparedMemoryThatReadsAsZero) {
    struct PreparedCase {
        int type, width, height;
    } cases[] = {{WA_RGB, 2000, 600}, {WA_GRAY, 333, 1000}, {WA_RGB, 5120, 300}};
    StartWithoutSpareMemory();
    for (const PreparedCase &c : cases) {
        KvWA2000::PrepareToFill(c.type, c.width, c.height);
        EXPECT_EQ(Manager().PreparedBytes(), PreparedFor(c.type, c.width, c.height)) << c.width;
        Ptr<ActualWA> wa(new ActualWA(c.type, c.width, c.height, {}));
        const int bands = static_cast<int>(wa->Bands().size());
        for (int band = 0; band < bands; ++band) {
            // Must precede FillBand: it shows that the prepared memory reads as zero before
            // anything is written.
            EXPECT_TRUE(BandIsZero(*wa, band)) << c.width << " band " << band;
            FillBand(*wa, band, static_cast<uint8_t>(band));
        }
        EXPECT_EQ(Manager().PreparedBytes(), 0) << c.width;
        // A second pass once all bands are filled, so pages that shared memory would show up as
        // overwritten; the seed differs per band for this reason.
        for (int band = 0; band < bands; ++band)
            EXPECT_TRUE(BandMatches(*wa, band, static_cast<uint8_t>(band))) << c.width << " band " << band;
    }
}

TEST_F(MemoryManagerTest, NothingIsPreparedUnderALimitOrForAnImpossibleSize) {
    ReadWA::MM_SetMemoryLimits(64u << 20);
    KvWA2000::PrepareToFill(WA_RGB, 2000, 600);
    EXPECT_EQ(Manager().PreparedBytes(), 0);
    ReadWA::MM_SetMemoryLimits(0);
    KvWA2000::PrepareToFill(WA_RGB, 0, 600);
    // Neither a zero width nor an unknown type may prepare anything, even with the limit lifted.
    KvWA2000::PrepareToFill(-1, 2000, 600);
    EXPECT_EQ(Manager().PreparedBytes(), 0);
}

TEST_F(MemoryManagerTest, APictureLikeOneJustReleasedReusesItsMemoryInsteadOfPreparingMore) {
    StartWithoutSpareMemory();
    {
        // Two full bands of 256 rows, released at the end of the scope and kept as spare memory.
        Ptr<ActualWA> earlier(new ActualWA(WA_RGB, 2000, 512, {}));
        for (int band = 0; band < 2; ++band)
            FillBand(*earlier, band, 9);
    }
    KvWA2000::PrepareToFill(WA_RGB, 2000, 900); // two full bands are spare, two more are not
    // 900 rows need three full bands and one of 132 rows. Two full ones are spare, so only the
    // third and the short one are prepared.
    EXPECT_EQ(Manager().PreparedBytes(), PreparedFor(WA_RGB, 2000, 900) - PreparedFor(WA_RGB, 2000, 512));
    Ptr<ActualWA> wa(new ActualWA(WA_RGB, 2000, 900, {}));
    for (int band = 0; band < 4; ++band) {
        // The reused pages held the pattern of the earlier picture, so this fails if they are not
        // cleared.
        EXPECT_TRUE(BandIsZero(*wa, band)) << band;
        FillBand(*wa, band, 3);
    }
    EXPECT_EQ(Manager().PreparedBytes(), 0);
}

// A read that fails before its rows leaves its prepared memory; the next picture uses it, and
// pictures never filled hold no more than the spare limit between them.
TEST_F(MemoryManagerTest, MemoryPreparedForAPictureNeverFilledIsUsedBeforeMore) {
    StartWithoutSpareMemory();
    KvWA2000::PrepareToFill(WA_RGB, 2000, 900);
    KvWA2000::PrepareToFill(WA_RGB, 2000, 900);
    // The second request finds the memory of the first still waiting and adds nothing.
    EXPECT_EQ(Manager().PreparedBytes(), PreparedFor(WA_RGB, 2000, 900));
    // Widths 3000 to 8000 at three bytes a pixel and 2000 rows come to at least 198,000,000 bytes,
    // well over the 96 MiB allowed below.
    for (int width = 3000; width < 9000; width += 1000)
        KvWA2000::PrepareToFill(WA_RGB, width, 2000);
    EXPECT_LE(Manager().PreparedBytes(), int64_t{96} << 20);
    // Drops what is still prepared, so that it does not count in later tests.
    StartWithoutSpareMemory();
}

TEST_F(MemoryManagerTest, AHugePictureHasOnlyItsFirstPagesPrepared) {
    StartWithoutSpareMemory();
    // About 600 MB of pixels, so the 96 MiB bound has to cut the preparation short.
    KvWA2000::PrepareToFill(WA_RGB, 20000, 10000);
    const int64_t prepared = Manager().PreparedBytes();
    EXPECT_GT(prepared, 0);
    EXPECT_LE(prepared, int64_t{96} << 20);
    Ptr<ActualWA> wa(new ActualWA(WA_RGB, 20000, 10000, {}));
    // Stops at the band that uses up the last prepared page, which avoids filling the whole
    // picture.
    for (int band = 0; Manager().PreparedBytes() != 0 && band < static_cast<int>(wa->Bands().size()); ++band)
        FillBand(*wa, band, 1);
    EXPECT_EQ(Manager().PreparedBytes(), 0);
}

TEST(SwapControls, EnableSwappingChangesNothing) {
    EXPECT_EQ(ReadWA::EnableSwapping(1), 0);
}

} // namespace
