/*
 * Hands out page memory, counts it against an optional limit and moves unpinned pages to a swap
 * file, least recently used first. Acquire and AcquireToOverwrite make a page resident through
 * MakeResident, which allocates and, for a swapped-out page, reads its slots back; the pin they
 * add keeps eviction off until Unpin. Released blocks may wait as spares and PrepareBlocks maps
 * others ahead, and Allocate tries both before asking for new memory. One recursive mutex guards
 * all of this, since eviction and release run inside calls that already hold it; the wake-up event
 * has its own mutex.
 */
#include "memory_manager.h"
#include <kvwa/large_blocks.h>

#include <kvwa/refobj.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace KvWA2000 {

namespace {

// Enough for the pages of a large project; the sanitizer build keeps none, so a use after
// release still reaches the allocator's checks.
#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t kSpareLimit = 0;
#else
// Spares and prepared blocks are each held to this limit separately.
constexpr int64_t kSpareLimit = int64_t{96} << 20;
#endif

} // namespace

MemoryManager &MemoryManager::Instance() {
    static MemoryManager *const instance = new MemoryManager;
    return *instance;
}

uint8_t *MemoryManager::Allocate(int64_t size, bool zeroed) {
    std::lock_guard lock(mutex_);
    // The header in front of the data stores the block's whole size, so Release needs nothing but
    // the pointer.
    const int64_t need = size + kHeaderSize;
    if (limit_ != 0 && enabled_ && bytesInUse_ + need > limit_) {
        DropSpares();
        // Leaves room for the new block below the low-water mark: with a limit of 1000 the mark is
        // 500, so a need of 200 evicts down to 300. The limit is soft: if pins prevent that, the
        // allocation still goes ahead.
        EvictFromOldest(std::max<int64_t>(lowWater_ - need, 0), 0);
    }
    // Reused memory comes back without a zeroing pass when every byte is to be overwritten;
    // prepared memory is fresh, zero already.
    uint8_t *block = nullptr;
    if (const auto found = prepared_.find(need); found != prepared_.end()) {
        // The helper may still be faulting this block in, which does no harm, as populating pages
        // leaves their contents alone.
        block = found->second;
        prepared_.erase(found);
    } else if ((block = TakeSpare(need)) && zeroed) {
        // Clears the old header as well, so this has to come before the new size is stored.
        std::memset(block, 0, static_cast<size_t>(need));
    }
    if (!block)
        block = NewLargeBlock(static_cast<size_t>(need), zeroed);
    if (!block)
        return nullptr;
    bytesInUse_ += need;
    std::memcpy(block, &need, sizeof need);
    SetEvent();
    return block + kHeaderSize;
}

void MemoryManager::Release(uint8_t *data) {
    if (!data)
        return;
    std::lock_guard lock(mutex_);
    uint8_t *block = data - kHeaderSize;
    int64_t total = 0;
    std::memcpy(&total, block, sizeof total);
    bytesInUse_ -= total;
    if (!KeepSpare(block, total))
        FreeBlock(block, total);
}

uint8_t *MemoryManager::TakeSpare(int64_t need) {
    // Only an exact size matches, because the size is also what the block is later freed with.
    const auto found = spares_.find(need);
    if (found == spares_.end())
        return nullptr;
    uint8_t *block = found->second;
    spares_.erase(found);
    spareBytes_ -= need;
    return block;
}

bool MemoryManager::KeepSpare(uint8_t *block, int64_t need) {
    // Under a memory limit, released memory goes back at once.
    if (limit_ != 0 || spareBytes_ + need > kSpareLimit)
        return false;
    // Pages are released by destructors: without memory for the entry the block goes back at once.
    try {
        // Entered before the bytes are counted, so a failed insertion leaves spareBytes_ right.
        spares_.emplace(need, block);
    } catch (const std::bad_alloc &) {
        return false;
    }
    spareBytes_ += need;
    return true;
}

void MemoryManager::DropSpares() {
    for (const auto &[size, block] : spares_)
        FreeBlock(block, size);
    spares_.clear();
    spareBytes_ = 0;
    for (const auto &[size, block] : prepared_)
        FreeBlock(block, size);
    prepared_.clear();
}

void MemoryManager::FreeBlock(uint8_t *block, int64_t need) {
    // Destroying the fault-in joins its helper; otherwise it could still be advising on addresses
    // that are already unmapped or in use for something else.
    faultIn_.reset();
    FreeLargeBlock(block, static_cast<size_t>(need));
}

void MemoryManager::PrepareBlocks(const std::vector<int64_t> &pageSizes) {
    std::lock_guard lock(mutex_);
    if (limit_ != 0)
        return;
    // Ends the previous helper first. Blocks it had not reached stay prepared and simply fault in
    // when written.
    faultIn_.reset();
    std::vector<BackgroundFaultIn::Range> ranges;
    ranges.reserve(pageSizes.size());
    // Spares, and blocks still prepared for a picture that was never filled, are used before any
    // new memory; those prepared blocks count against the limit, so unfilled pictures never pile up.
    int64_t total = 0;
    // Counts ready blocks by whole size: if three equal pages are wanted and two blocks are ready,
    // one new block is made.
    std::map<int64_t, size_t> readyLeft;
    for (const auto &[size, block] : spares_)
        ++readyLeft[size];
    for (const auto &[size, block] : prepared_) {
        ++readyLeft[size];
        total += size;
    }
    for (const int64_t size : pageSizes) {
        const int64_t need = size + kHeaderSize;
        if (size_t &left = readyLeft[need]; left > 0) {
            --left;
            continue;
        }
        if (total + need > kSpareLimit)
            break;
        // Must be zero, because Allocate hands prepared blocks out without clearing them.
        uint8_t *block = NewLargeBlock(static_cast<size_t>(need), true);
        if (!block)
            break;
        try {
            prepared_.emplace(need, block);
        } catch (const std::bad_alloc &) {
            FreeLargeBlock(block, static_cast<size_t>(need));
            break;
        }
        // Cannot throw, thanks to the reserve above, so a block listed in prepared_ always gets
        // its range.
        ranges.push_back({block, static_cast<size_t>(need)});
        total += need;
    }
    // One helper: the caller's picture comes after whatever the decoder needs first.
    try {
        faultIn_ = std::make_unique<BackgroundFaultIn>(std::move(ranges), 1);
    } catch (const std::bad_alloc &) {
        // The pages fault in their own memory as they are written.
    }
}

uint8_t *MemoryManager::Acquire(Page &page, bool forWrite) {
    std::lock_guard lock(mutex_);
    // If this throws, the pin count is still untouched and the caller has nothing to undo.
    MakeResident(page, forWrite, true);
    ZeroLeftovers(page);
    ++page.pins;
    return page.data;
}

uint8_t *MemoryManager::AcquireToOverwrite(Page &page, int64_t from, int64_t to) {
    std::lock_guard lock(mutex_);
    // Neither memory nor swap slots means the page has never held contents, so there is nothing to
    // preserve.
    const bool fresh = !page.data && !page.ownsSlots;
    MakeResident(page, true, !fresh);
    if (fresh) {
        // The whole page starts as leftovers. For 1000 bytes, writing 0 to 299 leaves 300 to 999,
        // then writing 800 to 999 leaves 300 to 799; writing 500 to 599 next falls inside, so 300
        // to 799 is zero-filled.
        page.leftoverFrom = 0;
        page.leftoverTo = page.Size();
    }
    // Rows written from either end of the leftovers shrink them; rows inside them, which would
    // split them in two, have them zero-filled now.
    if (from <= page.leftoverFrom && to > page.leftoverFrom)
        page.leftoverFrom = std::min(to, page.leftoverTo);
    else if (to >= page.leftoverTo && from < page.leftoverTo)
        page.leftoverTo = std::max(from, page.leftoverFrom);
    else if (from < page.leftoverTo && to > page.leftoverFrom)
        ZeroLeftovers(page);
    if (page.leftoverFrom >= page.leftoverTo)
        page.leftoverFrom = page.leftoverTo = 0;
    ++page.pins;
    return page.data;
}

void MemoryManager::MakeResident(Page &page, bool forWrite, bool zeroed) {
    if (page.data) {
        // The copy in the swap file is about to go stale, so the next eviction has to write the
        // page again.
        if (forWrite)
            page.swapCurrent = false;
        return;
    }
    // Zeroing is skipped for a swapped-out page, as its slots fill every byte. Eviction inside
    // Allocate passes this page over, since its data is still null.
    uint8_t *data = Allocate(page.Size(), zeroed && !page.ownsSlots);
    if (!data)
        throw OutOfMemory();
    if (page.ownsSlots) {
        int64_t left = page.Size();
        uint8_t *at = data;
        for (int32_t slot : page.swapSlots) {
            const int64_t count = std::min(left, SwapFile::kSlotSize);
            if (!swapFile_.ReadSlot(slot, at, count)) {
                // The page keeps its slots and stays non-resident, so a later call can try the
                // read again.
                Release(data);
                throw FileError();
            }
            at += count;
            left -= count;
        }
    }
    page.data = data;
    // A page read back only for reading still matches its slots and can be dropped later without a
    // write.
    page.swapCurrent = page.ownsSlots && !forWrite;
}

void MemoryManager::ZeroLeftovers(Page &page) {
    if (page.leftoverTo > page.leftoverFrom)
        std::memset(page.data + page.leftoverFrom, 0,
                    static_cast<size_t>(page.leftoverTo - page.leftoverFrom));
    page.leftoverFrom = page.leftoverTo = 0;
}

void MemoryManager::Pin(Page &page) {
    std::lock_guard lock(mutex_);
    // Adds to the count without loading the page; a pinned page that is swapped out stays so until
    // acquired.
    ++page.pins;
}

void MemoryManager::Unpin(Page &page) {
    std::lock_guard lock(mutex_);
    --page.pins;
}

void MemoryManager::LinkNewPage(Page &page) {
    std::lock_guard lock(mutex_);
    LinkAtHead(page);
}

void MemoryManager::DestroyPage(Page &page) {
    std::lock_guard lock(mutex_);
    // The data is null for a page that is swapped out or was never touched, which Release accepts.
    Release(page.data);
    page.data = nullptr;
    page.leftoverFrom = page.leftoverTo = 0;
    // Runs in the page's destructor: without memory to list them, the slots are not used again.
    if (page.ownsSlots)
        try {
            freeSlots_.insert(freeSlots_.end(), page.swapSlots.begin(), page.swapSlots.end());
        } catch (const std::bad_alloc &) {
        }
    Unlink(page);
}

void MemoryManager::MarkUsed(Page &page) {
    std::lock_guard lock(mutex_);
    // A pinned page keeps its place in the order.
    if (page.pins != 0 || newest_ == &page)
        return;
    Unlink(page);
    LinkAtHead(page);
}

void MemoryManager::LinkAtHead(Page &page) {
    page.older = newest_;
    page.newer = nullptr;
    if (newest_)
        newest_->newer = &page;
    newest_ = &page;
    if (!oldest_)
        oldest_ = &page;
    page.linked = true;
}

void MemoryManager::Unlink(Page &page) {
    if (!page.linked)
        return;
    if (page.newer)
        page.newer->older = page.older;
    else
        newest_ = page.older;
    if (page.older)
        page.older->newer = page.newer;
    else
        oldest_ = page.newer;
    page.newer = page.older = nullptr;
    page.linked = false;
}

int32_t MemoryManager::TakeSlot() {
    // Reusing freed slots first keeps the file from growing while it has gaps.
    if (freeSlots_.empty())
        return nextSlot_++;
    const int32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    return slot;
}

void MemoryManager::Evict(Page &page) {
    if (!page.ownsSlots) {
        // Rounded up, so a page one byte longer than a slot takes two, the second mostly unused.
        const int64_t count = (page.Size() + SwapFile::kSlotSize - 1) / SwapFile::kSlotSize;
        page.swapSlots.clear();
        for (int64_t i = 0; i < count; ++i)
            page.swapSlots.push_back(TakeSlot());
        page.ownsSlots = true;
        page.swapCurrent = false;
    }
    // A page unchanged since it was last written or read back skips the file and just gives up its
    // memory.
    if (!page.swapCurrent) {
        if (!swapFile_.Open())
            return;
        // The file must hold the zeros that leftovers stand for, because reading back restores
        // bytes and not the leftover range.
        ZeroLeftovers(page);
        int64_t left = page.Size();
        const uint8_t *at = page.data;
        for (int32_t slot : page.swapSlots) {
            const int64_t count = std::min(left, SwapFile::kSlotSize);
            ++slotWrites_;
            if (!swapFile_.WriteSlot(slot, at, count))
                return;
            at += count;
            left -= count;
        }
        // Set only once every slot is written; a failure part way returns above with the data
        // still in memory and the copy marked stale.
        page.swapCurrent = true;
    }
    Release(page.data);
    page.data = nullptr;
}

void MemoryManager::EvictFromOldest(int64_t target, int32_t maxPins) {
    // Evicted pages stay in the list, so following newer remains valid; they are skipped on later
    // walks because their data is null.
    for (Page *page = oldest_; page && bytesInUse_ > target; page = page->newer) {
        if (page->data && page->pins <= maxPins)
            Evict(*page);
    }
}

void MemoryManager::SetMemoryLimits(unsigned int limit) {
    std::lock_guard lock(mutex_);
    limit_ = limit;
    if (limit != 0) {
        DropSpares();
        // Half the limit, rounded up: 1001 gives 501. A limit of 0 means none and leaves the old
        // mark in place.
        lowWater_ = (static_cast<int64_t>(limit) + 1) / 2;
    }
    if (bytesInUse_ > 0)
        SetEvent();
}

void MemoryManager::EnableAll(bool on) {
    std::lock_guard lock(mutex_);
    enabled_ = on;
    if (on && bytesInUse_ > 0)
        SetEvent();
}

bool MemoryManager::IsAllEnabled() {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void MemoryManager::FreePhysicalStorage() {
    if (!IsAllEnabled())
        return;
    {
        // Waits without the manager lock, so the thread that sets the event can take it.
        std::unique_lock lock(eventMutex_);
        // Blocks until the event is set, and returns at once if it was set earlier; clearing it
        // makes one signal serve one pass.
        eventCondition_.wait(lock, [this] { return eventSet_; });
        eventSet_ = false;
    }
    std::lock_guard lock(mutex_);
    DropSpares();
    EvictFromOldest(0, 0);
}

void MemoryManager::SetEvent() {
    {
        // Callers may hold the manager lock here. That cannot deadlock with FreePhysicalStorage,
        // which lets go of this mutex before taking the manager lock.
        std::lock_guard lock(eventMutex_);
        eventSet_ = true;
    }
    eventCondition_.notify_one();
}

void MemoryManager::ResetEvent() {
    std::lock_guard lock(eventMutex_);
    eventSet_ = false;
}

int64_t MemoryManager::PreparedBytes() {
    std::lock_guard lock(mutex_);
    int64_t total = 0;
    // The sizes include each block's header.
    for (const auto &[size, block] : prepared_)
        total += size;
    return total;
}

int64_t MemoryManager::BytesInUse() {
    std::lock_guard lock(mutex_);
    return bytesInUse_;
}

int64_t MemoryManager::LowWaterMark() {
    std::lock_guard lock(mutex_);
    return lowWater_;
}

bool MemoryManager::SwapFileAttempted() {
    std::lock_guard lock(mutex_);
    return swapFile_.Attempted();
}

int64_t MemoryManager::SlotWrites() {
    std::lock_guard lock(mutex_);
    return slotWrites_;
}

} // namespace KvWA2000
