#pragma once
// The bytes of one band. Pages are shared between copies of a work area until one writes.
#include <kvwa/refobj.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace KvWA2000 {

class Page final : public RefObj {
public:
    explicit Page(int64_t size);
    ~Page() override;
    Page(const Page &) = delete;
    Page &operator=(const Page &) = delete;

    int64_t Size() const { return size_; }

    // The number of SharedPages referring to this page; above 1 means a write must copy first.
    std::atomic<int32_t> sharers{0};
    // Accesses and in-page band blocks that hold this page for writing; a work-area copy copies the
    // bytes of such a page at once instead of sharing it.
    std::atomic<int32_t> writeHolders{0};

    // Guarded by the memory manager's lock.
    uint8_t *data = nullptr;
    int32_t pins = 0;
    Page *newer = nullptr;
    Page *older = nullptr;
    bool linked = false;
    bool ownsSlots = false;
    bool swapCurrent = false;
    std::vector<int32_t> swapSlots; // where the page lies in the swap file
    // Bytes leftoverFrom to leftoverTo - 1 still hold what the memory held before: they read as
    // zeros and are zero-filled before anything but an overwriting caller sees the page.
    int64_t leftoverFrom = 0;
    int64_t leftoverTo = 0;

private:
    const int64_t size_;
};

} // namespace KvWA2000
