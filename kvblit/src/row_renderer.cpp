/*
 * Produces the output rows of one rectangle. PlanRows first picks the pixel format to compose in
 * and whether dithering follows; the constructor then prepares column maps, layers, mask and
 * dither state for that plan. Each rendered row is stretched from the work area, covered by the
 * layers, blended with the background through the mask, and written out directly or by way of
 * source_ when it still has to be reduced. An empty source_ is the sign that composing alone gives
 * the output.
 */
#include "row_renderer.h"

#include "base_context.h"

#include <algorithm>
#include <cstring>

namespace kvblit {

// Chooses the composing mode from the work-area type and the options. Palette indices can be
// passed on raw only while nothing is blended over them; with layers the row has to be composed as
// grey or RGB and dithered back to a palette format afterwards.
RowPlan PlanRows(int waType, const KV_CDOPT &o, bool withLayers) {
    RowPlan p;
    p.options = o;
    const int byModel = o.model == 1 ? kReadRGB : kReadGrey;
    bool fixed = false;
    switch (waType) {
    case WA_1BIT:
        if (!o.imagePalette) {
            p.mode = byModel;
        } else if (withLayers) {
            p.mode = kReadGrey;
            p.options = KV_CDOPT(0, 0, 2, 8);
        } else {
            // The fixed cases send out the composed bytes as they are, so they skip the dither
            // decision below.
            p.mode = kReadRaw, p.outputBits = 8, fixed = true;
        }
        break;
    case WA_4BIT:
    case WA_8BIT:
        if (!o.imagePalette) {
            p.mode = byModel;
        } else if (withLayers) {
            p.mode = kReadRGB;
            p.options = KV_CDOPT(1, 0, waType == WA_4BIT ? 16 : 256, 15);
            p.imagePaletteForDither = true;
        } else {
            p.mode = kReadRaw, p.outputBits = 8, fixed = true;
        }
        break;
    case WA_GRAY:
    case WA_16GRAY:
        if (o.imagePalette) {
            p.mode = kReadGrey, p.outputBits = 8, fixed = true;
        } else {
            p.mode = byModel;
        }
        break;
    default:
        p.mode = byModel;
        break;
    }
    if (fixed)
        return p;
    if (p.mode == kReadRGB) {
        // Full colour needs no dithering and leaves as 24 bits. With 216 colours, the row is
        // composed in RGB but leaves as 8-bit indices.
        p.dither = p.options.colours != 16777216;
        p.outputBits = p.options.colours <= 256 ? 8 : 24;
    } else {
        p.dither = p.options.colours < 256;
        p.outputBits = 8;
    }
    return p;
}

// Members are initialised in declaration order, and image_ reads plan_.mode, so plan_ must stay
// declared before image_.
RowRenderer::RowRenderer(const KV_BASECONTEXT &context, const KV_CDOPT &options, const RowGeometry &geometry,
                         const KvWA2000::ReadWA *mask, const KDLOGPALETTE *optimisedPalette)
    : context_(context), geometry_(geometry),
      plan_(PlanRows(context.image().GetType(), options, context.layers().AnyShown())),
      width_(std::max(0, geometry.right - geometry.left)), image_(context.image(), plan_.mode, true) {
    const XFFACT &xf = geometry.xf.GetXFactor();
    image_.MapColumns(xf, geometry.left, geometry.right);
    const size_t composedBytes = size_t(width_) * BytesPerPixel(plan_.mode) + 8;
    // Layers are stored from the last one backwards through prev and composited in that order, so
    // those reached later cover the earlier ones.
    for (const Layer *l = context.layers().last(); l; l = l->prev) {
        if (!l->shown())
            continue;
        // The combined transform takes row coordinates straight to the layer's own pixels.
        const KVXFORM combined = l->xf * geometry.xf;
        LayerSource s;
        s.image = std::make_unique<RowSource>(*l->image, plan_.mode, true);
        // The mask is read without clamping: outside its area it yields 0, which leaves the layer
        // invisible there. The layer image may therefore repeat its edge pixels.
        s.mask = std::make_unique<RowSource>(*l->mask, kReadGrey, false);
        s.image->MapColumns(combined.GetXFactor(), geometry.left, geometry.right);
        s.mask->MapColumns(combined.GetXFactor(), geometry.left, geometry.right);
        s.yFactor = combined.GetYFactor();
        layers_.push_back(std::move(s));
    }
    if (!layers_.empty()) {
        layerRow_.resize(composedBytes);
        layerMask_.resize(size_t(width_) + 8);
    }
    if (mask)
        EnableMask(*mask);
    if (plan_.dither) {
        const KDLOGPALETTE *palette = optimisedPalette;
        if (plan_.imagePaletteForDither) {
            const int size = std::clamp(context.image().GetPaletteSize(), 0, 256);
            ditherPalette_.palNumEntries = WORD(size);
            if (size)
                context.image().GetPaletteEntries(0, static_cast<unsigned short>(size),
                                                  ditherPalette_.palPalEntry);
            palette = &ditherPalette_;
        } else if (palette) {
            // The palette is copied into a member, so kvdith gets a pointer that lasts as long as
            // this object, and the const_cast below doesn't expose the caller's palette to
            // changes.
            ditherPalette_ = *palette;
            palette = &ditherPalette_;
        }
        dither_ = KDInitRowDithering(plan_.options.model, plan_.options.colours, plan_.options.flags, 0,
                                     const_cast<KDLOGPALETTE *>(palette), geometry.phaseX, geometry.phaseY, 0,
                                     width_ - 1, 0);
        ditherRefused_ = dither_ == nullptr;
    }
    // Tests the planned dithering, not the handle: if kvdith refuses the format, the row still
    // needs source_ for ReduceUndithered.
    if (plan_.dither || plan_.outputBits != (BytesPerPixel(plan_.mode) * 8))
        source_.resize(composedBytes);
}

RowRenderer::~RowRenderer() {
    KDEndRowDithering(dither_);
}

// The mask shares the work area's transform, so it is mapped with the same factors as the image.
void RowRenderer::EnableMask(const KvWA2000::ReadWA &mask) {
    mask_.emplace(mask, kReadGrey, true);
    mask_->MapColumns(geometry_.xf.GetXFactor(), geometry_.left, geometry_.right);
    maskRow_.resize(size_t(width_) + 8);
}

void RowRenderer::CompositeLayers(int y, BYTE *row) {
    const int bpp = BytesPerPixel(plan_.mode);
    for (LayerSource &s : layers_) {
        s.mask->StretchRow(s.mask->MapRow(s.yFactor, y), layerMask_.data());
        s.image->StretchRow(s.image->MapRow(s.yFactor, y), layerRow_.data());
        for (int x = 0; x < width_; ++x) {
            const int m = layerMask_[size_t(x)];
            // Zero leaves the row as it is and 255 takes the layer's value exactly. In between, a
            // layer value of 200 at mask 128 over 100 gives (25600 + 12700) / 255 = 150.
            if (m == 0)
                continue;
            for (int c = 0; c < bpp; ++c) {
                BYTE &out = row[x * bpp + c];
                out = BYTE((layerRow_[size_t(x * bpp + c)] * m + out * (255 - m)) / 255);
            }
        }
    }
}

namespace {

// The background picture's pixel row and its width, tiled.
struct Background {
    const BYTE *bits = nullptr;
    int width = 0;
    int height = 0;
    size_t stride = 0;

    explicit Background(const BITMAPINFO *p) {
        if (!p)
            return;
        const BITMAPINFOHEADER &h = p->bmiHeader;
        width = h.biWidth;
        // Widened to 64 bits because the lowest 32-bit height can't be negated in an int.
        const int64_t rows = h.biHeight;
        // Top-down pictures have negative heights.
        height = int(std::min<int64_t>(rows < 0 ? -rows : rows, INT32_MAX));
        // Rows are padded to a multiple of 4 bytes: a width of 5 takes 15 bytes and a stride of
        // 16.
        stride = (size_t(width) * 3 + 3) & ~size_t(3);
        bits = reinterpret_cast<const BYTE *>(p) + h.biSize + h.biClrUsed * sizeof(RGBQUAD);
    }
    const BYTE *Row(int64_t dy) const {
        // The second modulo brings negative offsets into range: with a height of 10, dy = -1 gives
        // row 9. The height must be above zero, which ApplyMask checks first.
        const int64_t r = ((dy % height) + height) % height;
        return bits + size_t(r) * stride;
    }
};

int Grey(const BYTE *bgr) {
    // The weights add up to 1000 and the 500 rounds to nearest, so white stays 255.
    return (bgr[2] * 299 + bgr[1] * 587 + bgr[0] * 114 + 500) / 1000;
}

} // namespace

// Blends the composed row towards the background where the mask is below 255. The background is
// the tiled picture, or plain white if there is none.
void RowRenderer::ApplyMask(int y, BYTE *row) {
    mask_->StretchRow(mask_->MapRow(geometry_.xf.GetYFactor(), y), maskRow_.data());
    RECT imageRect;
    const Background picture(context_.GetBackgroundPicture(&imageRect));
    const bool wide = BytesPerPixel(plan_.mode) == 3;
    const BYTE *pictureRow = nullptr;
    int64_t column = 0;
    if (picture.bits && picture.width > 0 && picture.height > 0) {
        pictureRow = picture.Row(int64_t(y) - imageRect.top);
        // Finds the picture column under the left edge: 3 pixels left of the picture's origin with
        // a width of 10 starts at column 7.
        column = ((int64_t(geometry_.left) - imageRect.left) % picture.width + picture.width) % picture.width;
    }
    for (int x = 0; x < width_; ++x) {
        const int m = maskRow_[size_t(x)];
        const BYTE *bg = pictureRow ? pictureRow + size_t(column) * 3 : nullptr;
        // The column advances before the opaque pixels are skipped, otherwise the tiling would
        // fall out of step.
        if (pictureRow && ++column == picture.width)
            column = 0;
        if (m == 255)
            continue;
        if (wide) {
            BYTE *p = row + x * 3;
            for (int c = 0; c < 3; ++c)
                p[c] = bg ? BYTE(m == 0 ? bg[c] : (p[c] * m + bg[c] * (255 - m)) / 255)
                          : BYTE(m == 0 ? 255 : p[c] * m / 255 + 255 - m);
        } else {
            BYTE &p = row[x];
            if (bg) {
                const int t = Grey(bg);
                p = BYTE(m == 0 ? t : (p * m + (255 - m) * t) / 255);
            } else {
                // Over white, a value of 100 at mask 128 becomes 50 + 127 = 177.
                p = BYTE(m == 0 ? 255 : p * m / 255 + 255 - m);
            }
        }
    }
}

// The mask comes last so that it also cuts the layers, not just the work area.
void RowRenderer::Compose(int y, BYTE *row) {
    image_.StretchRow(WorkAreaRow(y), row);
    if (!layers_.empty())
        CompositeLayers(y, row);
    if (mask_)
        ApplyMask(y, row);
}

void RowRenderer::ReduceUndithered(const BYTE *composed, BYTE *output) const {
    // kvdith refused the format: map each pixel to the nearest palette entry, or to grey.
    const ContextPalette *palette = context_.palette();
    const bool wide = BytesPerPixel(plan_.mode) == 3;
    for (int x = 0; x < width_; ++x) {
        const BYTE *p = composed + (wide ? x * 3 : x);
        // Wide pixels are stored as B, G, R; a grey value serves as all three components.
        const int r = wide ? p[2] : p[0], g = wide ? p[1] : p[0], b = p[0];
        if (!palette || palette->entries.empty()) {
            output[x] = BYTE(wide ? Grey(p) : p[0]);
            continue;
        }
        int best = 0, bestDistance = 1 << 30;
        for (size_t i = 0; i < palette->entries.size(); ++i) {
            const PALETTEENTRY &e = palette->entries[i];
            const int d = (r - e.peRed) * (r - e.peRed) + (g - e.peGreen) * (g - e.peGreen) +
                          (b - e.peBlue) * (b - e.peBlue);
            if (d < bestDistance)
                bestDistance = d, best = int(i);
        }
        output[x] = BYTE(best);
    }
}

const BYTE *RowRenderer::RowInPlace(int y) {
    if (!source_.empty() || rowDependent())
        return nullptr;
    // The pointer may lead into the conversion buffer of image_, so use it before another row is
    // read.
    return image_.ContiguousRow(WorkAreaRow(y));
}

void RowRenderer::RenderRow(int y, BYTE *output) {
    if (source_.empty()) {
        Compose(y, output);
        return;
    }
    Compose(y, source_.data());
    // KDDitherNextRow gets no row number, so the dither handle sees rows in the order in which
    // RenderRow is called.
    if (dither_)
        KDDitherNextRow(source_.data(), output, dither_);
    else
        ReduceUndithered(source_.data(), output);
}

} // namespace kvblit
