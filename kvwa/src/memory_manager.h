#pragma once
// The process-wide page memory manager: counts page memory, keeps pages in least-recently-used
// order and swaps unpinned pages to a file when a limit asks for it.
#include "page.h"
#include "swap_file.h"

#include <kvwa/large_blocks.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace KvWA2000 {

class MemoryManager {
public:
    // Never destroyed, so pages freed by other modules' static destructors still find it.
    static MemoryManager &Instance();

    // Lock order: a work area's lock, then a SharedPage's lock, then this one.
    std::recursive_mutex &Mutex() { return mutex_; }

    // Page bytes, zeroed unless the caller overwrites them all, or null when the process allocator
    // fails. May evict other pages first.
    uint8_t *Allocate(int64_t size, bool zeroed = true);
    void Release(uint8_t *data);

    // Makes the page resident (reading it back from the swap file when it was swapped out) and
    // pins it once for the caller. Throws OutOfMemory or FileError.
    uint8_t *Acquire(Page &page, bool forWrite);
    // The same for writing, for a caller that writes bytes from to to - 1 before anything reads
    // them: a never-touched page's memory is not zero-filled for them. Its other bytes are filled
    // when another caller acquires the page, or before it is swapped out.
    uint8_t *AcquireToOverwrite(Page &page, int64_t from, int64_t to);
    void Pin(Page &page);
    void Unpin(Page &page);

    void LinkNewPage(Page &page);
    void DestroyPage(Page &page);
    // Moves an unpinned page to the most recently used end.
    void MarkUsed(Page &page);

    // Blocks for pages of these sizes about to be made and filled: mapped now and faulted in on
    // another core, then taken by the pages' first Allocate without a fault or a zeroing pass.
    // Up to the spare limit's worth, and none under a memory limit.
    void PrepareBlocks(const std::vector<int64_t> &pageSizes);
    void SetMemoryLimits(unsigned int limit);
    void EnableAll(bool on);
    bool IsAllEnabled();
    void FreePhysicalStorage();
    void SetEvent();

    // Observations for tests and diagnostics.
    int64_t BytesInUse();
    int64_t PreparedBytes();
    int64_t LowWaterMark();
    int64_t SlotWrites();
    void ResetEvent();
    bool SwapFileAttempted();

private:
    MemoryManager() = default;

    static constexpr int64_t kHeaderSize = 16;

    // Released blocks kept for the next page of the same size: pages come and go in equal sizes
    // (a project reloaded, an undo snapshot taken and dropped), and memory handed back to the
    // system would have to be faulted in again page by page.
    uint8_t *TakeSpare(int64_t need);
    bool KeepSpare(uint8_t *block, int64_t need);
    void DropSpares();
    // Frees a block no page holds; the fault-in stops first, as it may be visiting it.
    void FreeBlock(uint8_t *block, int64_t need);

    // Under the lock: page.data set, from memory or from the swap file, zero-filled unless the
    // page is new and not zeroed.
    void MakeResident(Page &page, bool forWrite, bool zeroed);
    static void ZeroLeftovers(Page &page);

    // Both under the lock; an eviction that cannot write leaves the page resident.
    void Evict(Page &page);
    void EvictFromOldest(int64_t target, int32_t maxPins);
    int32_t TakeSlot();
    void Unlink(Page &page);
    void LinkAtHead(Page &page);

    std::recursive_mutex mutex_;
    std::mutex eventMutex_;
    std::condition_variable eventCondition_;
    bool eventSet_ = false;

    int64_t bytesInUse_ = 0;
    int64_t limit_ = 0;
    int64_t lowWater_ = 0;
    bool enabled_ = true;
    Page *newest_ = nullptr;
    Page *oldest_ = nullptr;
    std::multimap<int64_t, uint8_t *> spares_;
    int64_t spareBytes_ = 0;
    std::multimap<int64_t, uint8_t *> prepared_; // fresh blocks, zero
    std::unique_ptr<BackgroundFaultIn> faultIn_;
    std::vector<int32_t> freeSlots_;
    int32_t nextSlot_ = 0;
    int64_t slotWrites_ = 0;
    SwapFile swapFile_;
};

} // namespace KvWA2000
