#pragma once
// A plane site over plain byte buffers, with blocks as narrow or as tall as a test asks, so the
// stretcher can be driven through every block layout that a real site may answer.
#include <cstdint>
#include <kvxform/planes.h>
#include <vector>

namespace kvxform_testing {

enum class BlockMemory {
    // Blocks point straight into the plane's buffer (fast; what the benchmark uses).
    Shared,
    // Every block is its own allocation of exactly its extent, so a sanitizer sees any access
    // outside it; writable blocks are written back when deleted.
    Copied,
};

struct BlockShape {
    // Columns per block, aligned to multiples of it; 0 answers whole rows.
    int width = 0;
    // Rows per block; only whole-row blocks may hold more than one.
    int rows = 1;
    BlockMemory memory = BlockMemory::Shared;
};

struct BytePlane {
    BytePlane(int width, int height, KVXFROWFMT format);

    unsigned char *pixel(int x, int y);
    const unsigned char *pixel(int x, int y) const;
    // Every byte a different function of its pixel, plane and position.
    void fillPattern(int seed);

    int width;
    int height;
    KVXFROWFMT format;
    std::vector<unsigned char> bytes;
};

class ByteSite : public KVXFPLANESITE {
public:
    ByteSite(int width, int height, std::vector<KVXFROWFMT> formats, BlockShape shape = {});

    int GetPlaneNum() override;
    int GetPlaneNumConst() const { return int(planes_.size()); }
    KVXFPLANE *GetPlane(int n) override;

    BytePlane &plane(int n) { return planes_.at(n); }
    const BytePlane &plane(int n) const { return planes_.at(n); }
    const BlockShape &shape() const { return shape_; }
    // A read-only site answers no writable blocks.
    void setWritable(bool writable) { writable_ = writable; }
    bool writable() const { return writable_; }
    // Blocks handed out so far, read and writable.
    int64_t blocksAnswered() const { return blocksAnswered_; }
    void noteBlock() { ++blocksAnswered_; }
    // The extent of the block that holds (x, y), or an empty rectangle outside the plane.
    RECT blockExtent(int n, int x, int y) const;

private:
    std::vector<BytePlane> planes_;
    BlockShape shape_;
    bool writable_ = true;
    int64_t blocksAnswered_ = 0;
};

} // namespace kvxform_testing
