#include <kvwa/large_blocks.h>

#include <cstdlib>

#include <sys/mman.h>

namespace KvWA2000 {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

// The sanitizer build keeps every block with the allocator, whose checks then see them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLargeBlocks = false;
#else
constexpr bool kMapLargeBlocks = true;
#endif

// Blocks from 1 MB on (a band of a wide photo) fill most of the huge pages they take.
bool IsMapped(size_t size) {
    return kMapLargeBlocks && size >= kHugePage / 2;
}

size_t MappedLength(size_t size) {
    return (size + kHugePage - 1) / kHugePage * kHugePage;
}

// A fresh (zero) mapping of `length` bytes starting on a 2 MB boundary.
uint8_t *MapAligned(size_t length) {
    void *mapped =
        ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto *start = static_cast<uint8_t *>(mapped);
    const uintptr_t address = reinterpret_cast<uintptr_t>(start);
    auto *aligned = reinterpret_cast<uint8_t *>((address + kHugePage - 1) / kHugePage * kHugePage);
    if (aligned > start)
        ::munmap(start, static_cast<size_t>(aligned - start));
    const size_t tail = static_cast<size_t>(start + length + kHugePage - (aligned + length));
    if (tail > 0)
        ::munmap(aligned + length, tail);
    ::madvise(aligned, length, MADV_HUGEPAGE); // only a hint: without huge pages it stays as it is
    return aligned;
}

} // namespace

uint8_t *NewLargeBlock(size_t size, bool zeroed) {
    if (IsMapped(size))
        return MapAligned(MappedLength(size));
    return static_cast<uint8_t *>(zeroed ? std::calloc(1, size) : std::malloc(size));
}

void FreeLargeBlock(uint8_t *block, size_t size) {
    if (!block)
        return;
    if (IsMapped(size))
        ::munmap(block, MappedLength(size));
    else
        std::free(block);
}

} // namespace KvWA2000
