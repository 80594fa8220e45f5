// Positional reads through the read-ahead window give the stream's bytes, whatever the order and
// size of the reads, and many small reads cost few stream reads.
#include "memory_stream.h"
#include "stream_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace rdtif {
namespace {

// Counts the stream reads and seeks the source makes.
class CountingStream : public MemoryStream {
public:
    using MemoryStream::MemoryStream;
    uint32_t Read(void *buffer, uint32_t count) override {
        ++reads;
        return MemoryStream::Read(buffer, count);
    }
    bool Seek(int32_t distance, int origin, uint32_t *newPosition) override {
        ++seeks;
        return MemoryStream::Seek(distance, origin, newPosition);
    }
    int reads = 0;
    int seeks = 0;
};

std::vector<uint8_t> Numbered(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 131 + (i >> 8));
    return bytes;
}

constexpr size_t kFileSize = 3 * StreamSource::kWindow + 1000;

TEST(StreamSource, EveryReadGivesTheStreamsBytes) {
    const std::vector<uint8_t> file = Numbered(kFileSize);
    struct Read {
        uint64_t offset;
        size_t size;
        size_t expected;
    };
    constexpr size_t w = StreamSource::kWindow;
    const Read reads[] = {
        {0, 8, 8},                        // the header
        {100, 1000, 1000},                // inside the window
        {w - 10, 20, 20},                 // across the window's end
        {50, 16, 16},                     // back before the window
        {w / 2, w, w},                    // large: straight through
        {kFileSize - 10, 100, 10},        // past the end of the data
        {kFileSize, 16, 0},               // at the end
        {kFileSize + 5000, 16, 0},        // beyond it
        {uint64_t(INT32_MAX) + 1, 16, 0}, // beyond the stream's reach
        {~uint64_t(0) - 4, 4, 0},         // where offset plus size would wrap
        {2 * w, w / 2 - 1, w / 2 - 1},    // the largest windowed read
    };
    CountingStream stream(file);
    StreamSource source(stream);
    EXPECT_EQ(source.size(), kFileSize);
    for (const Read &r : reads) {
        SCOPED_TRACE(testing::Message() << "offset " << r.offset << " size " << r.size);
        std::vector<uint8_t> got(r.size, 0xEE);
        ASSERT_EQ(source.readAt(r.offset, got.data(), r.size), r.expected);
        got.resize(r.expected);
        const std::vector<uint8_t> want(file.begin() + std::min<uint64_t>(r.offset, kFileSize),
                                        file.begin() + std::min<uint64_t>(r.offset, kFileSize) + r.expected);
        EXPECT_EQ(got, want);
    }
}

TEST(StreamSource, SmallConsecutiveReadsShareOneStreamRead) {
    const std::vector<uint8_t> file = Numbered(kFileSize);
    CountingStream stream(file);
    StreamSource source(stream);
    stream.reads = stream.seeks = 0;
    // Tiles of 768 bytes one after another, as a tiled picture's tile row lies in the file.
    std::vector<uint8_t> tile(768);
    size_t tiles = 0;
    for (uint64_t offset = 0; offset + tile.size() <= StreamSource::kWindow; offset += tile.size(), ++tiles) {
        ASSERT_EQ(source.readAt(offset, tile.data(), tile.size()), tile.size());
        ASSERT_TRUE(std::equal(tile.begin(), tile.end(), file.begin() + offset));
    }
    EXPECT_GT(tiles, 300u);
    EXPECT_EQ(stream.reads, 1);
    EXPECT_LE(stream.seeks, 1);
}

} // namespace
} // namespace rdtif
