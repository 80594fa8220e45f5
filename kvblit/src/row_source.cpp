/*
 * Reads work-area rows in a chosen pixel mode and stretches them to a span of output columns.
 * MapColumns must run before rows are stretched, as it stores the source column of each output
 * pixel; MapRow does the same for single rows. A row is then used in place if its format already
 * fits, or converted into one shared buffer, and its pixels are picked by the stored columns.
 */
#include "row_source.h"

#include <algorithm>
#include <cstring>

namespace kvblit {

namespace {

// Division in C++ truncates towards zero, which would put -1 / 4 at 0, inside the image. Rounding
// down gives -1, so positions before the edge stay recognisable.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

int64_t SourceIndex(const XFFACT &factor, int64_t v) {
    const int64_t a = factor.anum(), b = factor.bnum(), den = factor.den();
    // Half of a is added to sample the middle of the source pixels covered. With a = 3, b = 0 and
    // den = 1, output pixel 0 reads source 1 and pixel 1 reads source 4. With a = -1 and b = 10,
    // pixels 0 to 9 read 9 down to 0.
    return FloorDiv(a * v + FloorDiv(a, 2) + b, den);
}

RowSource::RowSource(const KvWA2000::ReadWA &wa, int mode, bool clamp)
    : wa_(wa), mode_(mode), clamp_(clamp), width_(wa.GetW()), height_(wa.GetH()),
      access_(wa.GetReadAccess()) {
    const int size = std::clamp(wa.GetPaletteSize(), 0, 256);
    if (size)
        wa.GetPaletteEntries(0, static_cast<unsigned short>(size), palette_);
    converted_.resize(size_t(width_) * BytesPerPixel(mode) + 8);
}

int RowSource::Clamp(int64_t v, int limit) const {
    if (v >= 0 && v < limit)
        return int(v);
    // Without clamping, -1 marks a position outside, and StretchRow fills it with zero.
    if (!clamp_)
        return -1;
    return v < 0 ? 0 : limit - 1;
}

void RowSource::MapColumns(const XFFACT &factor, int left, int right) {
    columns_.resize(size_t(std::max(0, right - left)));
    for (int x = left; x < right; ++x)
        columns_[size_t(x - left)] = Clamp(SourceIndex(factor, x), width_);
    // Columns such as 5, 6, 7 form one run that can be copied whole. A repeat such as 5, 5, 6 or
    // an outside column at the start rules that out.
    contiguous_ = !columns_.empty() && columns_.front() >= 0;
    for (size_t i = 1; contiguous_ && i < columns_.size(); ++i)
        contiguous_ = columns_[i] == columns_[0] + int(i);
}

int RowSource::MapRow(const XFFACT &factor, int y) const {
    return Clamp(SourceIndex(factor, y), height_);
}

// Returns a whole row in mode_, or null if it can't be read. A converted row lies in converted_
// and lasts until the next conversion by this object.
const unsigned char *RowSource::Row(int y) {
    const unsigned char *row = access_->GetReadRow(y);
    if (!row)
        return nullptr;
    const int type = wa_.GetType();
    const bool inPlace = (type == WA_RGB && mode_ == kReadRGB) ||
                         (type == WA_GRAY && (mode_ == kReadGrey || mode_ == kReadRaw)) ||
                         (type == WA_8BIT && mode_ == kReadRaw);
    if (inPlace)
        return row;
    unsigned char *out = converted_.data();
    const int w = width_;
    switch (type) {
    case WA_1BIT:
        mode_ == kReadRGB    ? WA_Conv_1_To_RGB(row, 0, w, out)
        : mode_ == kReadGrey ? WA_Conv_1_To_Gray(row, 0, w, out)
                             : WA_Conv_1_To_8(row, 0, w, out);
        break;
    case WA_4BIT:
        mode_ == kReadRGB    ? WA_Conv_4_To_RGB(row, 0, w, out, palette_)
        : mode_ == kReadGrey ? WA_Conv_4_To_Gray(row, 0, w, out, palette_)
                             : WA_Conv_4_To_8(row, 0, w, out);
        break;
    case WA_8BIT:
        // Raw 8-bit rows have already been returned in place, so just RGB and grey remain here.
        mode_ == kReadRGB ? WA_Conv_8_To_RGB(row, 0, w, out, palette_)
                          : WA_Conv_8_To_Gray(row, 0, w, out, palette_);
        break;
    case WA_GRAY:
        WA_Conv_Gray_To_RGB(row, 0, w, out);
        break;
    case WA_RGB:
        WA_Conv_RGB_To_Gray(row, 0, w, out);
        break;
    case WA_16GRAY:
        mode_ == kReadRGB ? WA_Conv_16Gray_To_RGB(row, 0, w, out) : WA_Conv_16Gray_To_Gray(row, 0, w, out);
        break;
    case WA_48RGB:
        mode_ == kReadRGB ? WA_Conv_48RGB_To_RGB(row, 0, w, out) : WA_Conv_48RGB_To_Gray(row, 0, w, out);
        break;
    default:
        return nullptr;
    }
    return out;
}

const unsigned char *RowSource::ContiguousRow(int waRow) {
    if (!contiguous_ || waRow < 0)
        return nullptr;
    const unsigned char *row = Row(waRow);
    return row ? row + size_t(columns_[0]) * BytesPerPixel(mode_) : nullptr;
}

void RowSource::StretchRow(int waRow, unsigned char *out) {
    const size_t count = columns_.size();
    const int bpp = BytesPerPixel(mode_);
    const unsigned char *row = waRow >= 0 ? Row(waRow) : nullptr;
    // A row outside or unreadable becomes all zeros: black in an image, and fully transparent in a
    // layer mask.
    if (!row) {
        std::memset(out, 0, count * size_t(bpp));
        return;
    }
    if (contiguous_) {
        std::memcpy(out, row + size_t(columns_[0]) * bpp, count * size_t(bpp));
        return;
    }
    const int *cols = columns_.data();
    if (bpp == 3) {
        for (size_t i = 0; i < count; ++i, out += 3) {
            if (cols[i] < 0) {
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            const unsigned char *p = row + size_t(cols[i]) * 3;
            out[0] = p[0], out[1] = p[1], out[2] = p[2];
        }
    } else {
        for (size_t i = 0; i < count; ++i)
            out[i] = cols[i] < 0 ? 0 : row[cols[i]];
    }
}

} // namespace kvblit
