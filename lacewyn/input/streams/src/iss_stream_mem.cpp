/*
 * Copies the smaller of capacity and the bytes left, so reading at the end returns 0.
 */
#include "streams/iss_stream_mem.h"

#include <algorithm>
#include <cstring>

unsigned ISSStreamMem::ReadSource(unsigned char *destination, unsigned capacity) {
    const std::size_t count = std::min<std::size_t>(capacity, size_ - offset_);
    std::memcpy(destination, block_ + offset_, count);
    offset_ += count;
    return static_cast<unsigned>(count);
}
