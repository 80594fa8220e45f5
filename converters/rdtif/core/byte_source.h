#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace rdtif {

// Where the reader gets its bytes: positional reads over a file of known size. The plug-in
// binds it to imgxio's stream; tests and the fuzz target bind it to memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `size` bytes at `offset`; fewer only at the end of the data.
    virtual size_t readAt(uint64_t offset, void *buffer, size_t size) = 0;
    virtual uint64_t size() const = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t readAt(uint64_t offset, void *buffer, size_t size) override;
    uint64_t size() const override { return bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
};

} // namespace rdtif
