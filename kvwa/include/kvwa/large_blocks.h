#pragma once
// Memory blocks for picture data. Large blocks are mapped 2 MB-aligned and offered to the kernel
// for huge pages: a picture's first write then faults once every 2 MB instead of once every 4 KB,
// which is most of the cost of taking in a large photo on a busy or virtual machine.
#include <kvwa/export.h>

#include <cstddef>
#include <cstdint>

namespace KvWA2000 {

// A block of `size` bytes, zero-filled when `zeroed`; null when there is no memory.
KVWA_API uint8_t *NewLargeBlock(size_t size, bool zeroed);
// Frees a block from NewLargeBlock with the size it was asked with.
KVWA_API void FreeLargeBlock(uint8_t *block, size_t size);

} // namespace KvWA2000
