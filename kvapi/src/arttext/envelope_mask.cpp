// Making the warped mask: the source rasterised and cut to its text, the output area filled by
// the inverse map, nearest neighbour; and the factory of shapes by index.
#include "envelopes.h"

#include "../selection/wa_holders.h"

#include <wahelpers/wa_helpers.h>

#include <climits>
#include <new>

namespace kvapi::arttext {
namespace {

using KvWA2000::WA;
using selection::FragmentRef;
using selection::PixHeld;
using selection::WaHeld;

// Output areas are limited to what a 32-bit work area holds.
constexpr int64_t kLargestEnvelopeSide = INT_MAX / 8;

// The source as an 8-bit mask cut to its text: x and width of the mask, y and height of its bound.
FragmentRef SourceMask(FRAGMENT source, VXRect &rect) {
    // A source that is already a mask is shared rather than converted, so the holder has a
    // reference of its own to release and the caller keeps his; other kinds are rasterised.
    FragmentRef mask;
    if (GetFragmentType(source) == FRG_MASK) {
        ShareFragment(source);
        mask.reset(source);
    } else {
        mask.reset(CreateMaskIndirect(source, nullptr));
    }
    VXRect maskRect{}, bound{};
    if (!mask || !GetMaskRect(mask.get(), &maskRect) || !GetFragmentBoundRect(mask.get(), &bound))
        return nullptr;
    rect = VXRect{maskRect.x, bound.y, maskRect.width, bound.height};
    if (rect.width <= 0 || rect.height <= 0)
        return nullptr;
    // Null, here or above, stands for empty and failed sources alike, and MakeMask takes it as
    // nothing to bend.
    return FragmentRef(CreateMaskIndirect(mask.get(), &rect));
}

// Asks for each output pixel which source pixel lands there, so stretching leaves no holes. Map is
// const and each pixel is computed on its own, so the row order does not affect the result.
int Render(const T2M_COMPLEX &shape, WA *source, WA *result, int64_t sw, int64_t sh, int width, int height) {
    const PixHeld sourceRows(WAPixCreate(source, 0));
    const PixHeld resultRows(WAPixCreate(result, 1));
    if (!sourceRows || !resultRows)
        return kEnvelopeFailed;
    for (int y = height - 1; y >= 0; --y) {
        uint8_t *row = WAPixRowAddress(y, resultRows.get());
        if (!row)
            return kEnvelopeFailed;
        for (int x = 0; x < width; ++x) {
            const MappedPixel from = shape.Map(y, x);
            // Every map is checked against the source, whatever its own tests.
            if (!from || from->u < 0 || from->v < 0 || from->u >= sw || from->v >= sh) {
                // Written explicitly, so pixels without a source end up outside the mask.
                row[x] = 0;
                continue;
            }
            // The range test above makes the narrowing to int and the index below valid.
            const uint8_t *sourceRow = WAPixRowAddress(int(from->v), sourceRows.get());
            if (!sourceRow)
                return kEnvelopeFailed;
            row[x] = sourceRow[from->u];
        }
    }
    return kEnvelopeDone;
}

} // namespace

// The result is cleared before the source is tested, so the caller never reads a stale fragment
// after a failure.
int T2M_SIMPLE::MakeMask(FRAGMENT source, FRAGMENT *result) {
    if (!result)
        return kEnvelopeFailed;
    *result = nullptr;
    if (!source)
        return kEnvelopeNoSource;
    *result = CreateMaskIndirect(source, nullptr);
    return *result ? kEnvelopeDone : kEnvelopeFailed;
}

// Overrides call this first, since their geometry starts from sw_ and sh_. Shapes that do not
// override it, such as T2M_STOPSIGN, need only the size.
int T2M_COMPLEX::Prepare(const VXRect &source) {
    sw_ = source.width;
    sh_ = source.height;
    return kEnvelopeDone;
}

// The common path of the bending shapes: cut the source, let Prepare derive the geometry, size the
// area from OutputRect and fill it through Map. Only those three steps differ between shapes.
// OutputRect answers in fragment coordinates, while Map takes rows and columns counted from the
// area's own corner.
int T2M_COMPLEX::MakeMask(FRAGMENT source, FRAGMENT *result) {
    if (!result)
        return kEnvelopeFailed;
    *result = nullptr;
    if (!source)
        return kEnvelopeNoSource;
    VXRect rect{};
    const FragmentRef cut = SourceMask(source, rect);
    if (!cut)
        return kEnvelopeDone; // nothing to bend: no selection, silently
    const WaHeld sourceWa(GetMaskWA(cut.get()));
    if (!sourceWa)
        return kEnvelopeFailed;
    // Must precede OutputRect, which in several shapes reads extents computed here. Both sides of
    // rect are above 0 by now, as the shapes' divisions need.
    if (const int code = Prepare(rect))
        return code;
    const VXRect out = OutputRect(rect);
    // An empty or oversized output leaves the result null with code 0, the same answer as for a
    // text of spaces.
    if (out.width <= 0 || out.height <= 0 || out.width > kLargestEnvelopeSide ||
        out.height > kLargestEnvelopeSide)
        return kEnvelopeDone;
    const WaHeld area(static_cast<WA *>(WACreate(WA_GRAY, out.width, out.height, nullptr)));
    if (!area)
        return kEnvelopeFailed;
    // Prepare took sw_ and sh_ from rect, the rectangle the source mask was cut to, so they bound
    // the source rows and columns.
    if (const int code = Render(*this, sourceWa.get(), area.get(), sw_, sh_, out.width, out.height))
        return code;
    *result = CreateMaskUsingWA(area.get(), out.x, out.y);
    return *result ? kEnvelopeDone : kEnvelopeFailed;
}

// Indexes do not follow the class numbers: 4 gives T2M_PARTEXT3 and 9 gives T2M_PARTEXT2, so
// moving a case changes the shape a caller gets. With the nothrow new, null means lack of memory,
// which ArtTextSelection reports as code 16.
std::unique_ptr<T2M> MakeEnvelope(int shape) {
    switch (shape) {
    case 1:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_CIRCLE1);
    case 2:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_CIRCLE4);
    case 3:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_PARTEXT1);
    case 4:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_PARTEXT3);
    // Full height at column 0, shrinking to 1024/2048, a half, at the far side; case 11 is the
    // reverse.
    case 5:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_HT2);
    case 6:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_UP30);
    case 7:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_CIRCLE2);
    case 8:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_CIRCLE5);
    case 9:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_PARTEXT2);
    case 10:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_PARTEXT4);
    case 11:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_HT3);
    case 12:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_UP45);
    case 13:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_CIRCLE3);
    case 14:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_CIRCLE6);
    case 15:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_HT0);
    case 16:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_PARTEXT5);
    case 17:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_VT0);
    case 18:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_DOWN30);
    // Here and in case 20 the small side is 410/2048, about a fifth of the height.
    case 19:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_HT6);
    case 20:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_HT7);
    case 21:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_HT1);
    case 22:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_PARTEXT6);
    case 23:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_VT1);
    case 24:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_DOWN45);
    case 25:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_STOPSIGN);
    case 26:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_VT2);
    // Differs from case 33 only in the sign of the sine.
    case 27:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_SINETEXT1);
    case 28:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_PARTEXT7);
    // Cases 29 and 35 keep the height and slide the text by about 1.2 heights across its width, in
    // opposite directions: 2458 / 2048 is 1.2.
    case 29:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_HT4);
    case 30:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_ARROWUP);
    case 31:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_ARROWDOWN);
    case 32:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_VT3);
    case 33:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_SINETEXT2);
    case 34:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_PARTEXT8);
    case 35:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_HT5);
    default:
        return std::unique_ptr<T2M>(new (std::nothrow) T2M_SIMPLE);
    }
}

} // namespace kvapi::arttext
