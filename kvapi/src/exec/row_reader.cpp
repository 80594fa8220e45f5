// The band-buffered row reader of self-driving tools.
#include <kvapi_exec.h>
#include <kvwa/work_area.h>

#include <algorithm>
#include <cstring>
#include <new>

using KvWA2000::ReadWriteWA;
using KvWA2000::WA;

// The band pointer refers to memory of the band in holder, so the two must be replaced together.
// Rows bandStart up to but not including bandEnd are available without another fetch.
struct KV_WAROWREADER {
    int bandStart = 0;
    int bandEnd = 0; // empty until the first row is read
    int rowsPerBand = 1;
    WAINFO info{};
    const uint8_t *band = nullptr;
    int bytesPerPixel = 0;
    KvWA2000::Ptr<ReadWriteWA::Band> holder;
    KvWA2000::Ptr<WA> wa;
};

namespace {

// Zero marks a type the reader does not support; VXInitGetWARow and VXGetWARow both test for it.
int BytesPerPixel(int type) {
    switch (type) {
    case 8:
        return 1;
    case 16:
        return 3;
    case 32:
        return 2;
    case 64:
        return 6;
    default:
        return 0;
    }
}

// Pixels x to x + count - 1 of a row; columns beyond the row repeat its edge pixel.
void CopyClamped(uint8_t *out, const uint8_t *row, int width, int x, int count, int bpp) {
    // The row needs at least one pixel, which the caller checks. With width 10, x = -2 and count =
    // 5, first is 0 and end is 3: two copies of pixel 0, then pixels 0 to 2. With x = 12 and count
    // = 3 both are 10, and pixel 9 is repeated three times.
    const int first = std::clamp(x, 0, width);
    const int end = std::clamp(x + count, 0, width);
    for (int i = x; i < std::min(first, x + count); ++i)
        std::memcpy(out + static_cast<ptrdiff_t>(i - x) * bpp, row, bpp);
    if (end > first)
        std::memcpy(out + static_cast<ptrdiff_t>(first - x) * bpp, row + static_cast<ptrdiff_t>(first) * bpp,
                    static_cast<size_t>(end - first) * bpp);
    for (int i = std::max(end, x); i < x + count; ++i)
        std::memcpy(out + static_cast<ptrdiff_t>(i - x) * bpp, row + static_cast<ptrdiff_t>(width - 1) * bpp,
                    bpp);
}

} // namespace

extern "C" {

// An unsupported type answers 0 but still hands over the reader, which VXEndGetWARow frees.
KVAPI_API int VXInitGetWARow(KV_SITE *, WA *wa, KV_WAROWREADER **reader) {
    if (!reader)
        return 0;
    *reader = nullptr;
    if (!wa)
        return 0;
    auto *r = new (std::nothrow) KV_WAROWREADER;
    if (!r)
        return 0;
    *reader = r;
    r->wa = wa;
    r->info = wa->GetInfo();
    r->bytesPerPixel = BytesPerPixel(r->info.type);
    // Never below 1, since VXGetWARow divides by it.
    r->rowsPerBand = std::max(1, std::min(r->info.height, wa->GetBandSize()));
    return r->bytesPerPixel ? 1 : 0;
}

KVAPI_API int VXGetWARow(KV_SITE *, int y, void *buffer, WA *, int x, int count, KV_WAROWREADER *reader) {
    if (!reader || !reader->bytesPerPixel || !buffer || reader->info.height <= 0 || reader->info.width <= 0)
        return 0;
    if (count < 0)
        return 0;
    if (count == 0)
        return 1;
    // Rows above or below the image repeat its first or last row, as CopyClamped does for columns.
    y = std::clamp(y, 0, reader->info.height - 1);
    if (y < reader->bandStart || y >= reader->bandEnd) {
        // Bands start at multiples of rowsPerBand. With 64 rows per band and height 150, y = 140
        // gives start 128 and end 150.
        const int start = y - y % reader->rowsPerBand;
        const int end = std::min(start + reader->rowsPerBand, reader->info.height);
        // The old band is let go and the range emptied before the fetch, so after a failure the
        // next call fetches again instead of using a stale pointer.
        reader->holder = nullptr;
        reader->band = nullptr;
        reader->bandEnd = 0;
        try {
            reader->holder = reader->wa->GetBand(start, end - start, 0);
        } catch (...) {
            return 0;
        }
        if (!reader->holder)
            return 0;
        reader->band = reader->holder->GetAddress();
        reader->bandStart = start;
        reader->bandEnd = end;
    }
    const uint8_t *row =
        reader->band + static_cast<ptrdiff_t>(y - reader->bandStart) * reader->info.bytesPerLine;
    CopyClamped(static_cast<uint8_t *>(buffer), row, reader->info.width, x, count, reader->bytesPerPixel);
    return 1;
}

KVAPI_API void VXEndGetWARow(KV_SITE *, WA *, KV_WAROWREADER *reader) {
    delete reader;
}
}
