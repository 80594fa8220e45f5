/*
 * Serves positional reads from a block of memory, copying no more than remains.
 */
#include "byte_source.h"

#include <algorithm>
#include <cstring>

namespace rdtif {

size_t MemorySource::readAt(uint64_t offset, void *buffer, size_t size) {
    // Returning here also keeps the subtraction below from wrapping.
    if (offset >= bytes_.size())
        return 0;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size, bytes_.size() - offset));
    std::memcpy(buffer, bytes_.data() + offset, n);
    return n;
}

} // namespace rdtif
