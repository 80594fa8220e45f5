#pragma once
// Memory blocks for picture data. Large blocks are mapped 2 MB-aligned and offered to the kernel
// for huge pages: a picture's first write then faults once every 2 MB instead of once every 4 KB,
// which is most of the cost of taking in a large photo on a busy or virtual machine.
#include <kvwa/export.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace KvWA2000 {

// A block of `size` bytes, zero-filled when `zeroed`; null when there is no memory.
KVWA_API uint8_t *NewLargeBlock(size_t size, bool zeroed);
// Frees a block from NewLargeBlock with the size it was asked with.
KVWA_API void FreeLargeBlock(uint8_t *block, size_t size);

// Faults in the pages of fresh blocks on other cores while the caller starts filling them: on a
// virtual machine the first touch of a huge page costs milliseconds, and these are taken side by
// side instead of one after another. Pages are visited 2 MB at a time, round-robin across the
// ranges, in the order a writer filling them side by side reaches them; their contents are never
// changed. Stops and waits for its threads when destroyed, which must happen before the blocks
// are freed.
class KVWA_API BackgroundFaultIn {
public:
    struct Range {
        uint8_t *start = nullptr;
        size_t length = 0;
    };
    // At most `helpers` threads, never more than the other cores.
    explicit BackgroundFaultIn(std::vector<Range> ranges, unsigned helpers = 3);
    BackgroundFaultIn(const BackgroundFaultIn &) = delete;
    BackgroundFaultIn &operator=(const BackgroundFaultIn &) = delete;
    ~BackgroundFaultIn();

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

} // namespace KvWA2000
