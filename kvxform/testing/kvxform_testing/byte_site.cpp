/*
 * Serves planes held in plain byte vectors through the library's plane and block interfaces. A
 * ByteSite hands out SitePlane objects, which ask blockExtent for the block around a point and
 * wrap it in a ReadBlock or WriteBlock. Both kinds keep their pixels in BlockPixels, which either
 * points into the plane or works on a copy. With copies, writes reach the plane only when the
 * block is destroyed, so results are complete once the cursors have let go of their blocks.
 */
#include "byte_site.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kvxform_testing {

namespace {

// Rounds down for negative v too: -5 with m = 4 gives -8, where plain division would give -4. m
// must be positive.
int floorToMultiple(int v, int m) {
    int q = v / m;
    if (v % m != 0 && v < 0)
        --q;
    return q * m;
}

// Pixels of a block: straight into the plane, or an exact copy of the extent.
class BlockPixels {
public:
    BlockPixels(BytePlane &plane, const RECT &extent, BlockMemory memory)
        : plane_(&plane), extent_(extent), memory_(memory) {
        if (memory_ == BlockMemory::Copied) {
            copy_.resize(sizeInBytes());
            // A single memcpy is enough because a block lies in one row or spans whole rows, so
            // its bytes are contiguous in the plane. 4 columns, 2 rows and 3 bytes per pixel make
            // 24 bytes.
            std::memcpy(copy_.data(), plane_->pixel(extent_.left, extent_.top), copy_.size());
        }
    }

    unsigned char *data() {
        // Looked up on each call: a stored pointer would still aim at the old buffer after this
        // object is copied.
        return memory_ == BlockMemory::Copied ? copy_.data() : plane_->pixel(extent_.left, extent_.top);
    }
    const RECT &extent() const { return extent_; }
    // Shared blocks need nothing here, as their writes went straight into the plane.
    void writeBack() {
        if (memory_ == BlockMemory::Copied)
            std::memcpy(plane_->pixel(extent_.left, extent_.top), copy_.data(), copy_.size());
    }

private:
    size_t sizeInBytes() const {
        return size_t(extent_.right - extent_.left) * size_t(extent_.bottom - extent_.top) *
               size_t(plane_->format.bytesPerPixel);
    }

    BytePlane *plane_;
    RECT extent_;
    BlockMemory memory_;
    std::vector<unsigned char> copy_;
};

class ReadBlock : public KVXFREADPLANEDATA {
public:
    explicit ReadBlock(BlockPixels pixels) : pixels_(std::move(pixels)) {}
    RECT GetExtent() override { return pixels_.extent(); }
    const unsigned char *GetReadPtr() override { return pixels_.data(); }
    // The clone gets its own bytes in Copied mode and the same plane memory in Shared mode.
    void Clone(KVXFREADPLANEDATA **out) override { *out = new ReadBlock(*this); }

private:
    BlockPixels pixels_;
};

class WriteBlock : public KVXFPLANEDATA {
public:
    explicit WriteBlock(BlockPixels pixels) : pixels_(std::move(pixels)) {}
    // Only a block handed out for writing goes back: the writable cursor also holds one for reading.
    ~WriteBlock() override {
        if (written_)
            pixels_.writeBack();
    }
    RECT GetExtent() override { return pixels_.extent(); }
    const unsigned char *GetReadPtr() override { return pixels_.data(); }
    unsigned char *GetPtr() override {
        // Asking for the pointer already counts as writing, since later stores through it cannot
        // be seen.
        written_ = true;
        return pixels_.data();
    }
    void Clone(KVXFREADPLANEDATA **out) override { *out = new WriteBlock(*this); }
    // written_ is copied along, so a clone of a written block writes back as well; where both do,
    // the one destroyed last determines the bytes.
    void Clone(KVXFPLANEDATA **out) override { *out = new WriteBlock(*this); }

private:
    BlockPixels pixels_;
    bool written_ = false;
};

// Holds no pixels, only the site and a plane number, so clones are cheap and the site must outlive
// them.
class SitePlane : public KVXFPLANE {
public:
    SitePlane(ByteSite &site, int n) : site_(&site), n_(n) {}
    KVXFROWFMT GetFormat() override { return site_->plane(n_).format; }

    KVXFREADPLANEDATA *GetReadData(int x, int y) override {
        RECT extent = site_->blockExtent(n_, x, y);
        // An empty extent means the point lies outside the plane; the null answer leaves the
        // cursor without a block.
        if (extent.right <= extent.left)
            return nullptr;
        site_->noteBlock();
        return new ReadBlock(BlockPixels(site_->plane(n_), extent, site_->shape().memory));
    }

    KVXFPLANEDATA *GetData(int x, int y) override {
        RECT extent = site_->blockExtent(n_, x, y);
        // A site set to read-only refuses here, while GetReadData keeps working.
        if (!site_->writable() || extent.right <= extent.left)
            return nullptr;
        site_->noteBlock();
        return new WriteBlock(BlockPixels(site_->plane(n_), extent, site_->shape().memory));
    }

    KVXFPLANE *Clone() override { return new SitePlane(*this); }

private:
    ByteSite *site_;
    int n_;
};

} // namespace

// The bytes start as zero.
BytePlane::BytePlane(int width, int height, KVXFROWFMT format)
    : width(width), height(height), format(format),
      bytes(size_t(width) * size_t(height) * size_t(format.bytesPerPixel)) {}

unsigned char *BytePlane::pixel(int x, int y) {
    // Rows are packed without padding: at width 10 and 4 bytes per pixel, pixel (3, 2) starts at
    // byte (2 * 10 + 3) * 4 = 92. The coordinates are not checked.
    return bytes.data() + (size_t(y) * size_t(width) + size_t(x)) * size_t(format.bytesPerPixel);
}

const unsigned char *BytePlane::pixel(int x, int y) const {
    return const_cast<BytePlane *>(this)->pixel(x, y);
}

void BytePlane::fillPattern(int seed) {
    // x * 7 repeats modulo 256 after 256 columns, so the (x >> 8) term shifts the later stretches:
    // column 256 differs from column 0 by 3.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int i = 0; i < format.bytesPerPixel; ++i)
                pixel(x, y)[i] =
                    static_cast<unsigned char>(x * 7 + y * 13 + i * 61 + seed * 101 + (x >> 8) * 3);
}

ByteSite::ByteSite(int width, int height, std::vector<KVXFROWFMT> formats, BlockShape shape) : shape_(shape) {
    // A block of several rows narrower than the plane would not be contiguous, which BlockPixels
    // needs for its single copy.
    if (shape_.rows < 1 || (shape_.rows > 1 && shape_.width != 0) || shape_.width < 0)
        throw std::invalid_argument("blocks of several rows must span whole rows");
    for (const KVXFROWFMT &format : formats)
        planes_.emplace_back(width, height, format);
}

int ByteSite::GetPlaneNum() {
    return int(planes_.size());
}

KVXFPLANE *ByteSite::GetPlane(int n) {
    if (n < 0 || n >= GetPlaneNum())
        return nullptr;
    return new SitePlane(*this, n);
}

RECT ByteSite::blockExtent(int n, int x, int y) const {
    const BytePlane &p = plane(n);
    if (x < 0 || y < 0 || x >= p.width || y >= p.height)
        return RECT{0, 0, 0, 0};
    if (shape_.width == 0) {
        int top = floorToMultiple(y, shape_.rows);
        // The last block is cut at the plane's edge: with 4 rows per block and height 10, y = 9
        // gives rows 8 and 9.
        return RECT{0, top, p.width, std::min(top + shape_.rows, p.height)};
    }
    // Same rule across: width 4 in a plane 10 wide puts x = 9 in columns 8 and 9.
    int left = floorToMultiple(x, shape_.width);
    return RECT{left, y, std::min(left + shape_.width, p.width), y + 1};
}

} // namespace kvxform_testing
