/*
 * Resizes a picture by copying, for every destination pixel, the source pixel at the proportional
 * position rounded down. Values are moved and not mixed, so this also works for the 1-, 4- and
 * 8-bit types. The source columns are computed once, a picker matching the pixel's storage is
 * chosen by type, and each row then runs that picker over the column table.
 */
#include <cstring>
#include <vector>

#include "lacewyn/picture/resample.h"
#include "resample_rows.h"

namespace lacewyn {

namespace {

// Source column of every destination column, computed once per call.
std::vector<int> SourceColumns(int srcW, int dstW) {
    std::vector<int> columns(dstW);
    // The product is formed in 64 bits because it can pass the int range. Reducing 10 columns to 4
    // picks 0, 2, 5 and 7; the result stays below srcW because x is below dstW.
    for (int x = 0; x < dstW; ++x)
        columns[x] = static_cast<int>(int64_t{x} * srcW / dstW);
    return columns;
}

// The leftmost pixel is the top bit of its byte. Bits are set or cleared one by one, so those
// after the last pixel of the row keep their value. Source column 13 is read from byte 1 with a
// shift of 2.
void PickBits(const uint8_t *in, uint8_t *out, const std::vector<int> &columns) {
    for (size_t x = 0; x < columns.size(); ++x) {
        const int sx = columns[x];
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
        if ((in[sx / 8] >> (7 - sx % 8)) & 1)
            out[x / 8] |= mask;
        else
            out[x / 8] &= static_cast<uint8_t>(~mask);
    }
}

// Even columns sit in the high half of a byte, odd ones in the low half. For x = 3 and source
// column 6, the high half of in[3] goes to the low half of out[1], whose other half is kept.
void PickNibbles(const uint8_t *in, uint8_t *out, const std::vector<int> &columns) {
    for (size_t x = 0; x < columns.size(); ++x) {
        const int sx = columns[x];
        const uint8_t nibble = sx % 2 ? in[sx / 2] & 0x0F : in[sx / 2] >> 4;
        uint8_t &byte = out[x / 2];
        byte = x % 2 ? static_cast<uint8_t>((byte & 0xF0) | nibble)
                     : static_cast<uint8_t>((byte & 0x0F) | nibble << 4);
    }
}

template <int Bytes> void PickPixels(const uint8_t *in, uint8_t *out, const std::vector<int> &columns) {
    for (size_t x = 0; x < columns.size(); ++x)
        std::memcpy(out + x * Bytes, in + static_cast<size_t>(columns[x]) * Bytes, Bytes);
}

using RowPicker = void (*)(const uint8_t *, uint8_t *, const std::vector<int> &);

RowPicker PickerFor(int type) {
    switch (type) {
    case WA_1BIT:
        return PickBits;
    case WA_4BIT:
        return PickNibbles;
    case WA_8BIT:
    case WA_GRAY:
        return PickPixels<1>;
    case WA_16GRAY:
        return PickPixels<2>;
    case WA_RGB:
        return PickPixels<3>;
    case WA_48RGB:
        return PickPixels<6>;
    default:
        return nullptr;
    }
}

} // namespace

int ResampleNearest(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src, const ResampleProgress &callback,
                    int *counter, int *range, int *cancelled) {
    if (!dst || !src || dst->GetType() != src->GetType())
        return 0;
    const RowPicker pick = PickerFor(src->GetType());
    if (!pick)
        return 0;
    const int srcH = src->GetH(), dstH = dst->GetH();
    const std::vector<int> columns = SourceColumns(src->GetW(), dst->GetW());
    SourceRows rows(*src);
    const KvWA2000::Ptr<KvWA2000::ReadWA::Access> out = dst->GetAccess();
    RowProgress progress(callback, counter, range, cancelled);
    for (int y = 0; y < dstH; ++y) {
        const uint8_t *in = rows.Row(static_cast<int>(int64_t{y} * srcH / dstH));
        uint8_t *row = out->GetWriteRow(y);
        if (in && row)
            pick(in, row, columns);
        if (!progress.RowDone())
            return 0;
    }
    return 1;
}

} // namespace lacewyn
