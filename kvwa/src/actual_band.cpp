/*
 * Gives a caller a run of rows as one contiguous block. ActualBand1 points straight into a single
 * page, while ActualBand2 gathers rows from several pages into its own buffer. With write-back,
 * that buffer reaches the pages only when the band is destroyed.
 */
#include "actual_band.h"

#include <cstring>
#include <new>

namespace KvWA2000 {

namespace {

// Walks rows first to first+count-1 band by band: visit(page data of the band's first row in the
// range, offset of that row in the buffer, rows in this band).
template <class Visit> void ForEachBandRun(int first, int count, int stride, int bandRows, Visit &&visit) {
    int y = first;
    const int end = first + count;
    while (y < end) {
        const int band = y / bandRows;
        const int bandEnd = std::min(end, (band + 1) * bandRows);
        // The offsets and the length are in bytes. With 256-row bands, rows 250 to 269 give 6 rows
        // from row 250 of band 0, then 14 from row 0 of band 1, placed 6 strides into the buffer.
        visit(band, static_cast<int64_t>(y - band * bandRows) * stride,
              static_cast<int64_t>(y - first) * stride, static_cast<int64_t>(bandEnd - y) * stride);
        y = bandEnd;
    }
}

} // namespace

// The rows must lie within one band, as only the page holding the first row is acquired.
ActualBand1::ActualBand1(const ActualWA &wa, int first, int count, bool overwrite) : wa_(&wa) {
    const int band = first / wa.GetBandSize();
    const int64_t from = static_cast<int64_t>(first - band * wa.GetBandSize()) * wa.GetBPLine();
    SharedPage &shared = *wa.Bands()[static_cast<size_t>(band)];
    page_ = overwrite ? shared.AcquireToOverwrite(from, from + static_cast<int64_t>(count) * wa.GetBPLine())
                      : shared.AcquireWrite();
    address_ = page_.data + from;
}

ActualBand2::ActualBand2(const ActualWA &wa, int first, int count, bool writeBack)
    : wa_(&wa), first_(first), count_(count) {
    const int stride = wa.GetBPLine();
    buffer_.reset(
        new (std::nothrow) unsigned char[static_cast<size_t>(static_cast<int64_t>(count) * stride)]);
    if (!buffer_)
        throw OutOfMemory();
    ForEachBandRun(first, count, stride, wa.GetBandSize(),
                   [&](int band, int64_t pageOffset, int64_t bufferOffset, int64_t bytes) {
                       SharedPage &shared = *wa.Bands()[static_cast<size_t>(band)];
                       // Pages to be written back are acquired for writing now and held until
                       // destruction, so the destructor only has to copy; read holds end with each
                       // visit.
                       HeldPage held = writeBack ? shared.AcquireWrite() : shared.AcquireRead();
                       std::memcpy(buffer_.get() + bufferOffset, held.data + pageOffset,
                                   static_cast<size_t>(bytes));
                       if (writeBack)
                           writePages_.push_back(std::move(held));
                   });
}

ActualBand2::~ActualBand2() {
    if (writePages_.empty())
        return;
    size_t index = 0;
    // Repeats the constructor's walk, so index meets the pages in the order they were pushed.
    ForEachBandRun(first_, count_, wa_->GetBPLine(), wa_->GetBandSize(),
                   [&](int, int64_t pageOffset, int64_t bufferOffset, int64_t bytes) {
                       std::memcpy(writePages_[index++].data + pageOffset, buffer_.get() + bufferOffset,
                                   static_cast<size_t>(bytes));
                   });
}

} // namespace KvWA2000
