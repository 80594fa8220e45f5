#pragma once
#include <pelcodo/istream.h>

#include <cstddef>

// The codec's input stream over a memory block the caller keeps alive.
class ISSStreamMem final : public Pelcodo::IStream {
public:
    ISSStreamMem(const void *block, std::size_t size)
        : block_(static_cast<const unsigned char *>(block)), size_(size) {}

    unsigned ReadSource(unsigned char *destination, unsigned capacity) override;

    std::size_t Offset() const { return offset_; }

private:
    const unsigned char *block_;
    std::size_t offset_ = 0;
    std::size_t size_;
};
