/*
 * Serves reads from a byte vector it owns, with pos_ as the one position that reads and seeks
 * share. Writes change neither the bytes nor the position, though Write reports full success.
 */
#pragma once

#include <imgxio/convert.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace rdtif {

// imgxio's stream contract over bytes in memory, for the fuzz target and the tests.
class MemoryStream : public IOStream {
public:
    explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint32_t Read(void *buffer, uint32_t count) override {
        // Seek may leave the position past the end; without this test the subtraction below would
        // wrap.
        if (!buffer || pos_ >= bytes_.size())
            return 0;
        const uint32_t n = uint32_t(std::min<size_t>(count, bytes_.size() - pos_));
        std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    uint8_t ReadByte() override {
        uint8_t b = 0;
        Read(&b, 1);
        return b;
    }
    uint16_t ReadWord() override {
        // Stays zero if no bytes are left; otherwise the two bytes are taken in machine order.
        uint16_t w = 0;
        Read(&w, 2);
        return w;
    }
    uint32_t Write(const void *, uint32_t count) override { return count; }
    void WriteByte(const uint8_t *) override {}
    void WriteWord(const uint16_t *) override {}
    bool Seek(int32_t distance, int origin, uint32_t *newPosition) override {
        const int64_t base = origin == 0   ? 0
                             : origin == 1 ? int64_t(pos_)
                             : origin == 2 ? int64_t(bytes_.size())
                                           : -1;
        // An unknown origin fails and leaves the position alone.
        if (base < 0)
            return false;
        // Targets before the start become 0: with 10 bytes, -4 from the end gives 6 and -20 gives
        // 0.
        pos_ = size_t(std::max<int64_t>(0, base + distance));
        if (newPosition)
            *newPosition = uint32_t(pos_);
        return true;
    }
    uint32_t Tell() override { return uint32_t(pos_); }
    void Flush() override {}

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

} // namespace rdtif
