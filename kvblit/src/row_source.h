#pragma once
// Reads work-area rows in the format a composition needs (B, G, R bytes; grey bytes; raw
// indices), in place when the work area already has that format, and maps window columns and
// rows to work-area ones through index tables made once per rectangle.
#include <kvwa/kvwa.h>
#include <kvxform/kvxform.h>
#include <vector>

namespace kvblit {

enum ReadMode : int { kReadRGB = 1, kReadGrey = 2, kReadRaw = 3 };

inline int BytesPerPixel(int mode) {
    return mode == kReadRGB ? 3 : 1;
}

class RowSource {
public:
    // clamp: coordinates outside the work area read its edge pixels; otherwise zeros.
    RowSource(const KvWA2000::ReadWA &wa, int mode, bool clamp);

    // Work-area columns for window columns [left, right) under factor (-1 outside when not clamping).
    void MapColumns(const XFFACT &factor, int left, int right);
    // Work-area row for a window row (-1 outside when not clamping).
    int MapRow(const XFFACT &factor, int y) const;
    // Writes the mapped columns of work-area row waRow into out.
    void StretchRow(int waRow, unsigned char *out);
    int mode() const { return mode_; }
    // The work-area row itself when the mapped columns are one contiguous run of it in the read
    // format, else null.
    const unsigned char *ContiguousRow(int waRow);
    // Whole work-area row y in the read format (in place or converted); null when unreadable.
    const unsigned char *Row(int y);

private:
    int Clamp(int64_t v, int limit) const;

    const KvWA2000::ReadWA &wa_;
    int mode_;
    bool clamp_;
    int width_;
    int height_;
    KvWA2000::CPtr<KvWA2000::ReadWA::Access> access_;
    PALETTEENTRY palette_[256] = {};
    std::vector<unsigned char> converted_;
    std::vector<int> columns_;
    // True when the columns are consecutive from columns_[0] (a 1:1 copy).
    bool contiguous_ = false;
};

// floor((a v + floor(a / 2) + b) / den): the work-area pixel under the centre of window pixel v.
int64_t SourceIndex(const XFFACT &factor, int64_t v);

} // namespace kvblit
