#pragma once
// Row access shared by the resamplers.
#include <cstdint>
#include <vector>

#include <kvwa/kvwa.h>

#include "lacewyn/picture/bilinear_blend.h"
#include "lacewyn/picture/resample.h"

namespace lacewyn {

// Random access to every source row. A kvwa access caches one band, so one access per band is
// kept for the whole call and each band's rows stay put.
class SourceRows {
public:
    explicit SourceRows(const KvWA2000::ReadWA &wa);
    // Null when the row cannot be had.
    const uint8_t *Row(int y);

private:
    int stride_;
    int bandSize_;
    std::vector<KvWA2000::CPtr<KvWA2000::ReadWA::Access>> accesses_;
    std::vector<const uint8_t *> bandStart_;
    const KvWA2000::ReadWA &wa_;
};

// The caller's progress callback with its counter, range and cancelled flag.
class RowProgress {
public:
    RowProgress(const ResampleProgress &callback, int *counter, int *range, int *cancelled)
        : callback_(callback), counter_(counter ? counter : &ownCounter_), range_(range),
          cancelled_(cancelled) {}
    // False when the callback asked to stop; the cancelled flag is then set.
    bool RowDone();

private:
    const ResampleProgress &callback_;
    int ownCounter_ = 0;
    int *counter_;
    int *range_;
    int *cancelled_;
};

// Channels of one pixel for the multi-channel resamplers: 8-bit or 16-bit samples.
struct SampleLayout {
    int channels;
    bool wide;
};
// Types 8, 16, 32 and 64; false for any other.
bool SampleLayoutOf(int type, SampleLayout *layout);

} // namespace lacewyn
