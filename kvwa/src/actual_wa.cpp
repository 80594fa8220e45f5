/*
 * Builds an image as a row of bands, one shared page per band, so that copying an image can share
 * pages instead of copying pixels. The constructor checks type, size and band rows before it makes
 * a page, and PageSizes gives the same layout to callers that only want the sizes. GetBand hands
 * out rows either straight from a page or through a private copy. Palette entries are read and
 * written under the object's lock, while geometry is fixed once built.
 */
#include "actual_wa.h"

#include "actual_access.h"
#include "actual_band.h"
#include "memory_manager.h"
#include "pixel_type.h"

#include <kvwa/band_overwrite.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

namespace KvWA2000 {

namespace {

// Checks type and size and answers the stride, which must fit 32 bits; throws BadParams.
int CheckedStride(int type, int width, int height) {
    const int bits = BitsPerPixel(type);
    if (bits == 0 || width < 1 || height < 1)
        throw BadParams();
    const int64_t stride = RowStride(width, bits);
    if (stride > std::numeric_limits<int32_t>::max())
        throw BadParams();
    return static_cast<int>(stride);
}

int CheckedBandRows(int rows) {
    if (rows < 1 || rows > ActualWA::kBandRows)
        throw BadParams();
    return rows;
}

} // namespace

ActualWA::ActualWA(int type, int width, int height, std::vector<PALETTEENTRY> palette, int bandRows)
    : type_(type), width_(width), height_(height), bpp_(BitsPerPixel(type)),
      stride_(CheckedStride(type, width, height)), bandRows_(CheckedBandRows(bandRows)),
      palette_(std::move(palette)) {
    // A short palette is padded with zero entries and a long one cut; types above 8 bits end with
    // none. The type is known to be valid here, because the stride check ran in the initializer
    // list.
    palette_.resize(static_cast<size_t>(PaletteSizeOf(type)));
    const std::vector<int64_t> sizes = PageSizes(type, width, height, bandRows);
    bands_.reserve(sizes.size());
    for (const int64_t size : sizes)
        bands_.emplace_back(new SharedPage(Ptr<Page>(new Page(size))));
}

std::vector<int64_t> ActualWA::PageSizes(int type, int width, int height, int bandRows) {
    const int64_t stride = CheckedStride(type, width, height);
    const int rowsPerBand = CheckedBandRows(bandRows);
    std::vector<int64_t> sizes;
    // The last band takes what is left: 600 rows in bands of 256 give 256, 256 and 88.
    for (int first = 0; first < height; first += rowsPerBand)
        sizes.push_back(stride * std::min(rowsPerBand, height - first));
    return sizes;
}

ActualWA::ActualWA(const ActualWA &source)
    : ReadWriteWA(), type_(source.type_), width_(source.width_), height_(source.height_), bpp_(source.bpp_),
      stride_(source.stride_), bandRows_(source.bandRows_), xRes_(source.xRes_.load()),
      yRes_(source.yRes_.load()) {
    {
        // SetPaletteEntries on the source may run at the same time, so its entries are copied
        // under its lock.
        std::lock_guard lock(source.ObjectMutex());
        palette_ = source.palette_;
    }
    bands_.reserve(source.bands_.size());
    for (const Ptr<SharedPage> &band : source.bands_)
        bands_.push_back(band->CopyForNewImage());
}

// SharedPages unpin what their swap locks pinned as they go.
ActualWA::~ActualWA() = default;

int ActualWA::GetPaletteSize() const {
    // Needs no lock: the size does not change after construction, only the entries do.
    return static_cast<int>(palette_.size());
}

int ActualWA::GetPaletteEntries(unsigned short first, unsigned short count, PALETTEENTRY *out) const {
    std::lock_guard lock(ObjectMutex());
    const int size = static_cast<int>(palette_.size());
    // A range past the end is cut: first 250 and count 10 of 256 entries give 6, and a first
    // beyond the end gives 0.
    const int n = std::max(0, std::min<int>(count, size - first));
    if (n > 0 && out)
        std::memcpy(out, palette_.data() + first, sizeof(PALETTEENTRY) * n);
    return out ? n : 0;
}

int ActualWA::SetPaletteEntries(unsigned short first, unsigned short count, const PALETTEENTRY *in) {
    if ((type_ != WA_4BIT && type_ != WA_8BIT) || !in)
        return 0;
    std::lock_guard lock(ObjectMutex());
    const int size = static_cast<int>(palette_.size());
    const int n = std::max(0, std::min<int>(count, size - first));
    if (n > 0)
        std::memcpy(palette_.data() + first, in, sizeof(PALETTEENTRY) * n);
    return n;
}

int ActualWA::SetXRes(int x) {
    std::lock_guard lock(ObjectMutex());
    return xRes_.exchange(x);
}

int ActualWA::SetYRes(int y) {
    std::lock_guard lock(ObjectMutex());
    return yRes_.exchange(y);
}

CPtr<ReadWA::Access> ActualWA::GetReadAccess() const {
    return CPtr<Access>(new ActualAccess(*this));
}

Ptr<ReadWA::Access> ActualWA::GetAccess() {
    return Ptr<Access>(new ActualAccess(*this));
}

Ptr<ReadWriteWA::Band> ActualWA::GetBand(int first, int count, unsigned short flags) {
    // The sum is taken in 64 bits, so a large first plus count cannot wrap round and pass the
    // check.
    if (count < 1 || first < 0 || static_cast<int64_t>(first) + count > height_)
        throw BadParams();
    // With 256 rows per band, rows 250 to 259 lie in bands 0 and 1, so no single pointer can cover
    // them and they get a private copy.
    const bool oneBand = first / bandRows_ == (first + count - 1) / bandRows_;
    if (!(flags & BAND_COPY) && oneBand)
        return Ptr<Band>(new ActualBand1(*this, first, count, (flags & BAND_OVERWRITE) != 0));
    return Ptr<Band>(new ActualBand2(*this, first, count, (flags & BAND_WRITE_BACK) != 0));
}

void ActualWA::MM_Using() const {
    for (const Ptr<SharedPage> &band : bands_)
        band->MarkUsed();
}

void ActualWA::MM_Enable(bool on) const {
    swappable_ = on;
    for (const Ptr<SharedPage> &band : bands_) {
        if (on)
            band->SwapUnlock();
        else
            band->SwapLock();
    }
    // Signalled after the bands are unlocked, so a thread waiting in FreePhysicalStorage wakes
    // when they can be swapped out.
    if (on)
        MemoryManager::Instance().SetEvent();
}

} // namespace KvWA2000
