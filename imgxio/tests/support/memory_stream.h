#pragma once
// An IOStream over bytes in memory, for tests and fuzz targets.
#include <imgxio/convert.h>

#include <vector>

namespace imgxio::test {

// An IOStream over bytes in memory.
class MemoryStream : public IOStream {
public:
    explicit MemoryStream(std::vector<uint8_t> bytes = {}) : bytes(std::move(bytes)) {}
    uint32_t Read(void *buffer, uint32_t count) override;
    uint8_t ReadByte() override;
    uint16_t ReadWord() override;
    uint32_t Write(const void *buffer, uint32_t count) override;
    void WriteByte(const uint8_t *value) override { Write(value, 1); }
    void WriteWord(const uint16_t *value) override { Write(value, 2); }
    bool Seek(int32_t distance, int origin, uint32_t *newPosition) override;
    uint32_t Tell() override { return position; }
    void Flush() override {}
    std::vector<uint8_t> bytes;
    uint32_t position = 0;
};

} // namespace imgxio::test
