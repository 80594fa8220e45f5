/*
 * Gives the resamplers their source rows and their progress reports. A band is opened when one of
 * its rows is first asked for, and its start address is kept, so later rows of that band cost only
 * an offset. Row pointers are valid no longer than the SourceRows object that gave them.
 */
#include "resample_rows.h"

namespace lacewyn {

SourceRows::SourceRows(const KvWA2000::ReadWA &wa)
    : stride_(wa.GetBPLine()), bandSize_(wa.GetBandSize()), wa_(wa) {
    // Rounded up to count a partly filled last band: 100 rows in bands of 32 need 4.
    const int bands = (wa.GetH() + bandSize_ - 1) / bandSize_;
    accesses_.resize(bands);
    bandStart_.assign(bands, nullptr);
}

const uint8_t *SourceRows::Row(int y) {
    if (y < 0 || y >= wa_.GetH())
        return nullptr;
    const int band = y / bandSize_;
    if (!bandStart_[band]) {
        accesses_[band] = wa_.GetReadAccess();
        bandStart_[band] = accesses_[band]->GetReadRow(band * bandSize_);
        if (!bandStart_[band])
            return nullptr;
    }
    return bandStart_[band] + static_cast<size_t>(y % bandSize_) * stride_;
}

bool RowProgress::RowDone() {
    // Without a callback the caller's counter is not raised either.
    if (!callback_)
        return true;
    ++*counter_;
    if (callback_(*counter_, range_ ? *range_ : 0) != 0)
        return true;
    if (cancelled_)
        *cancelled_ = 1;
    return false;
}

bool SampleLayoutOf(int type, SampleLayout *layout) {
    switch (type) {
    case WA_GRAY:
        *layout = {1, false};
        return true;
    case WA_RGB:
        *layout = {3, false};
        return true;
    case WA_16GRAY:
        *layout = {1, true};
        return true;
    case WA_48RGB:
        *layout = {3, true};
        return true;
    default:
        return false;
    }
}

} // namespace lacewyn
