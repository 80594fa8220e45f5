#include <kvwa/large_blocks.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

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

// The helpers share one counter of chunks; a chunk index walks the ranges round-robin.
struct BackgroundFaultIn::Work {
    std::vector<Range> ranges;
    size_t rounds = 0;
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> helpers;

    void FaultIn() {
        const size_t chunks = rounds * ranges.size();
        for (size_t index = next++; index < chunks && !stop; index = next++) {
            const Range &range = ranges[index % ranges.size()];
            const size_t offset = index / ranges.size() * kHugePage;
            if (offset >= range.length)
                continue;
            // A kernel without the advice has nothing to offer: the writer faults its own pages.
            if (::madvise(range.start + offset, std::min(kHugePage, range.length - offset),
                          MADV_POPULATE_WRITE) != 0 &&
                errno == EINVAL)
                stop = true;
        }
    }
};

BackgroundFaultIn::BackgroundFaultIn(std::vector<Range> ranges, unsigned helpers)
    : work_(std::make_unique<Work>()) {
    std::erase_if(ranges, [](const Range &range) { return !range.start || range.length == 0; });
    // The advice takes whole pages: a block from the allocator's heap starts inside one.
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    for (Range &range : ranges) {
        const auto address = reinterpret_cast<uintptr_t>(range.start);
        range.length += address % page;
        range.start -= address % page;
    }
    for (const Range &range : ranges)
        work_->rounds = std::max(work_->rounds, (range.length + kHugePage - 1) / kHugePage);
    work_->ranges = std::move(ranges);
    if (work_->ranges.empty())
        return;
    // The caller's own thread is one writer: the helpers take the other cores.
    helpers = std::min(helpers, std::max(std::thread::hardware_concurrency(), 1u) - 1);
    try {
        for (unsigned i = 0; i < helpers; ++i)
            work_->helpers.emplace_back([work = work_.get()] { work->FaultIn(); });
    } catch (const std::system_error &) {
        // Fewer helpers (or none): the writer faults in what they leave.
    }
}

BackgroundFaultIn::~BackgroundFaultIn() {
    work_->stop = true;
    for (std::thread &helper : work_->helpers)
        helper.join();
}

} // namespace KvWA2000
