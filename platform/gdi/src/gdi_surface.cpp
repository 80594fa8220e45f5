/*
 * Fills rectangles and stamps images straight into a painter's target image, or through the
 * painter when that is not possible. GdiStamp studies its image once, splitting it into runs that
 * are filled or copied later. GdiSurface tests the painter once, at construction, and keeps the
 * image's bits, offset and clip; a null image_ sends its calls to the painter. The transform,
 * clip, opacity and composition mode must therefore stay as they were while the surface is in use.
 * Logical coordinates become device ones by adding offset_, and are cut to clip_ before a pixel is
 * written.
 */
#include <platform/gdi/gdi_surface.h>

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Solid runs are most of a chart's pixels; wider stores where the processor has them.
// Not under ThreadSanitizer: the loader runs the clones' resolver before the sanitizer is ready.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void FillPixels(QRgb *pixels, int count, QRgb colour) {
    for (int i = 0; i < count; ++i)
        pixels[i] = colour;
}

QPen OnePixelPen(QRgb colour) {
    // fromRgb drops the colour's alpha, so the pen is opaque, and cosmetic keeps it one pixel wide
    // under a scaling painter.
    QPen pen(QColor::fromRgb(colour), 1);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

GdiSurface::GdiSurface(QPainter &painter) : painter_(painter) {
    QPaintDevice *device = painter.device();
    if (!painter.isActive() || !device || device->devType() != QInternal::Image || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return;
    auto *image = static_cast<QImage *>(device);
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied &&
        image->format() != QImage::Format_RGB888)
        return;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return;
    offset_ = QPoint(int(t.dx()), int(t.dy()));
    clip_ = image->rect();
    if (painter.hasClipping()) {
        // clipRegion is in logical coordinates. One rectangle fits in clip_; an empty region
        // leaves clip_ empty and nothing is written, and a region of several rectangles is left to
        // the painter.
        const QRegion region = painter.clipRegion().translated(offset_);
        if (region.rectCount() > 1)
            return;
        clip_ &= region.boundingRect();
    }
    image_ = image;
    // The painter's raster buffer is the image's own memory, detached when painting began.
    bits_ = image->bits();
    // Rows may be padded: an RGB888 row of 5 pixels holds 15 bytes but usually takes 16, so rows
    // are stepped by stride_, not by width.
    stride_ = image->bytesPerLine();
    pixelBytes_ = image->format() == QImage::Format_RGB888 ? 3 : 4;
}

// Takes half-open logical edges and a colour that already has alpha 255. With offset 10 and a clip
// of columns 0 to 99, edges 85 and 120 become 95 and 130, cut to 100, so columns 95 to 99 are
// filled.
void GdiSurface::Fill(int left, int top, int right, int bottom, QRgb colour) {
    left = std::max(left + offset_.x(), clip_.left());
    right = std::min(right + offset_.x(), clip_.right() + 1);
    top = std::max(top + offset_.y(), clip_.top());
    bottom = std::min(bottom + offset_.y(), clip_.bottom() + 1);
    if (left >= right || top >= bottom)
        return;
    for (int y = top; y < bottom; ++y) {
        if (pixelBytes_ == 4)
            FillPixels(reinterpret_cast<QRgb *>(bits_ + y * stride_) + left, right - left, colour);
        else
            WritePixels(bits_ + y * stride_, left, right, [colour](int) { return colour; });
    }
}

template <typename Source> void GdiSurface::WritePixels(uchar *line, int from, int to, Source source) {
    if (pixelBytes_ == 4) {
        auto *pixels = reinterpret_cast<QRgb *>(line);
        for (int x = from; x < to; ++x)
            pixels[x] = source(x);
        return;
    }
    // The loop stops only when p equals end, so from must not exceed to; callers skip empty spans
    // before.
    for (uchar *p = line + from * 3, *end = line + to * 3; p != end; p += 3) {
        const QRgb c = source(from++);
        p[0] = static_cast<uchar>(qRed(c)), p[1] = static_cast<uchar>(qGreen(c)),
        p[2] = static_cast<uchar>(qBlue(c));
    }
}

void GdiSurface::Rectangle(const GdiRect &rect, QRgb pen, const QRgb *brush) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w < 1 || h < 1)
        return;
    // Thin rectangles go to GdiRectangle too, since the fills below need separate edges. The
    // painter keeps the pen and brush set here.
    if (!image_ || w < 2 || h < 2) {
        painter_.setPen(OnePixelPen(pen));
        if (brush)
            painter_.setBrush(QColor::fromRgb(*brush));
        else
            painter_.setBrush(Qt::NoBrush);
        GdiRectangle(painter_, rect);
        return;
    }
    // Alpha is forced to 255 before the comparison, so colours differing only in alpha take the
    // single fill.
    const QRgb p = pen | 0xFF000000u;
    if (brush && (*brush | 0xFF000000u) == p) {
        Fill(rect.left, rect.top, rect.right, rect.bottom, p);
        return;
    }
    // For edges 10, 20, 15, 24 the full rows are 20 and 23 and the sides cover rows 21 and 22,
    // leaving columns 11 to 13 for the brush. At height 2 the side fills are empty and Fill
    // returns at once.
    Fill(rect.left, rect.top, rect.right, rect.top + 1, p);
    Fill(rect.left, rect.bottom - 1, rect.right, rect.bottom, p);
    Fill(rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1, p);
    Fill(rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1, p);
    if (brush)
        Fill(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1, *brush | 0xFF000000u);
}

void GdiSurface::Rectangle(const GdiRect &rect, QRgb pen, QRgb brush) {
    Rectangle(rect, pen, &brush);
}

void GdiSurface::Outline(const GdiRect &rect, QRgb pen) {
    Rectangle(rect, pen, nullptr);
}

void GdiSurface::WideOutline(const GdiRect &rect, QRgb pen) {
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (!image_ || r - l < 2 || b - t < 2) {
        painter_.setPen(QPen(QColor::fromRgb(pen), 2));
        painter_.setBrush(Qt::NoBrush);
        GdiRectangle(painter_, rect);
        return;
    }
    const QRgb p = pen | 0xFF000000u;
    // For edges 10, 20, 16, 26 this fills rows 19 and 20, then rows 24 and 25, over columns 10 to
    // 15. Column 9 runs over rows 20 to 24 only, which leaves out (9,19) and (9,25); column 10 and
    // columns 14 and 15 close the sides over rows 21 to 23.
    Fill(l, t - 1, r, t + 1, p);
    Fill(l, b - 2, r, b, p);
    Fill(l - 1, t, l, b - 1, p);
    Fill(l, t + 1, l + 1, b - 2, p);
    Fill(r - 2, t + 1, r, b - 2, p);
}

void GdiSurface::FillRect(const QRect &rect, QRgb colour) {
    if (image_)
        Fill(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1, colour | 0xFF000000u);
    else
        painter_.fillRect(rect, QColor::fromRgb(colour));
}

void GdiSurface::StampRun(const GdiStamp::Run &run, int y, int from, int to, int dx, const QRgb *source) {
    uchar *line = bits_ + y * stride_;
    if (pixelBytes_ == 4) {
        auto *pixels = reinterpret_cast<QRgb *>(line);
        if (run.solid)
            FillPixels(pixels + from, to - from, run.colour);
        else
            std::memcpy(pixels + from, source + (from - dx), 4 * static_cast<size_t>(to - from));
        return;
    }
    if (run.solid)
        WritePixels(line, from, to, [colour = run.colour](int) { return colour; });
    else
        WritePixels(line, from, to, [source, dx](int x) { return source[x - dx]; });
}

// Does no clipping: the caller must have checked that the whole stamp lies inside clip_ and that
// pixels take 4 bytes.
void GdiSurface::StampWhole(int dx, int dy, const GdiStamp &stamp) {
    const uchar *sourceBits = stamp.image_.constBits();
    const qsizetype sourceStride = stamp.image_.bytesPerLine();
    // The common case (a cell stamped inside a 32-bit target) kept free of calls where it can:
    // a cell is mostly solid runs repeated down many rows beside a pixel or two of outline.
    constexpr int kInlineCopy = 8;
    for (const GdiStamp::Run &run : stamp.runs_) {
        uchar *line = bits_ + (dy + run.y) * stride_ + 4 * (dx + run.x);
        if (run.solid && run.length <= kInlineCopy) {
            for (int r = 0; r < run.rows; ++r, line += stride_)
                std::fill_n(reinterpret_cast<QRgb *>(line), run.length, run.colour);
            continue;
        }
        if (run.solid) {
            for (int r = 0; r < run.rows; ++r, line += stride_)
                FillPixels(reinterpret_cast<QRgb *>(line), run.length, run.colour);
            continue;
        }
        // in stays on the run's first row while line moves down: a run with y 2 and 5 rows at dy
        // 40 writes rows 42 to 46 from image row 2.
        const QRgb *in = reinterpret_cast<const QRgb *>(sourceBits + run.y * sourceStride) + run.x;
        for (int r = 0; r < run.rows; ++r, line += stride_) {
            auto *out = reinterpret_cast<QRgb *>(line);
            if (run.length <= kInlineCopy) {
                for (int i = 0; i < run.length; ++i)
                    out[i] = in[i];
            } else {
                std::memcpy(out, in, 4 * static_cast<size_t>(run.length));
            }
        }
    }
}

// Every run, solid or not, is a copy of its first row's bytes: no per-pixel packing on 24 bits.
void GdiSurface::StampWholeRgb888(int dx, int dy, const GdiStamp &stamp) {
    // rgb_ is packed without row padding, so its stride is the width times 3, not the image's
    // bytesPerLine.
    const std::size_t sourceStride = 3 * static_cast<std::size_t>(stamp.image_.width());
    for (const GdiStamp::Run &run : stamp.runs_) {
        const uchar *in = stamp.rgb_.data() + run.y * sourceStride + 3 * static_cast<std::size_t>(run.x);
        uchar *line = bits_ + (dy + run.y) * stride_ + 3 * (dx + run.x);
        const std::size_t bytes = 3 * static_cast<std::size_t>(run.length);
        for (int r = 0; r < run.rows; ++r, line += stride_)
            std::memcpy(line, in, bytes);
    }
}

void GdiSurface::Stamp(int x, int y, const GdiStamp &stamp) {
    if (!image_ || !stamp.copyable_) {
        painter_.drawImage(x, y, stamp.image_);
        return;
    }
    const QRect on = QRect(QPoint(x, y) + offset_, stamp.image_.size()) & clip_;
    if (on.isEmpty())
        return;
    const int dx = x + offset_.x(), dy = y + offset_.y();
    // Opaque pixels are the colour itself, on either target format (RGB32 keeps alpha 255).
    if (on.size() == stamp.image_.size()) {
        if (pixelBytes_ == 4)
            StampWhole(dx, dy, stamp);
        else
            StampWholeRgb888(dx, dy, stamp);
        return;
    }
    const uchar *sourceBits = stamp.image_.constBits();
    const qsizetype sourceStride = stamp.image_.bytesPerLine();
    // A partly clipped stamp is cut run by run. With dx -3, a clip from column 0 and a run of 10
    // pixels at x 0, columns 0 to 6 are written from image pixels 3 to 9.
    for (const GdiStamp::Run &run : stamp.runs_) {
        const int from = std::max(dx + run.x, on.left()),
                  to = std::min(dx + run.x + run.length, on.right() + 1);
        if (from >= to)
            continue;
        // A run's rows are alike: each reads the first one.
        const auto *source = reinterpret_cast<const QRgb *>(sourceBits + run.y * sourceStride);
        for (int ty = std::max(dy + run.y, on.top()), last = std::min(dy + run.y + run.rows - 1, on.bottom());
             ty <= last; ++ty)
            StampRun(run, ty, from, to, dx, source);
    }
}

// The straight way writes a stamp's visible part once and skips what the next one covers, which is
// right only when the stamps are opaque and of one size.
bool GdiSurface::StampsSideBySide(int step, std::span<const GdiStamp *const> stamps) const {
    if (!image_ || pixelBytes_ != 4 || stamps.empty())
        return false;
    const QSize size = stamps.front()->image_.size();
    // Stamps narrower than the step would leave gaps between them.
    if (step < 1 || size.width() < step)
        return false;
    return std::all_of(stamps.begin(), stamps.end(), [&](const GdiStamp *stamp) {
        return stamp->opaque_ && stamp->copyable_ && stamp->image_.size() == size;
    });
}

void GdiSurface::StampRow(int x, int y, int step, std::span<const GdiStamp *const> stamps, int lines) {
    if (!StampsSideBySide(step, stamps)) {
        // Drawn left to right, so later stamps cover earlier ones; lines is not used here, and
        // full stamps are drawn.
        for (size_t i = 0; i < stamps.size(); ++i)
            Stamp(x + static_cast<int>(i) * step, y, *stamps[i]);
        return;
    }
    const QSize size = stamps.front()->image_.size();
    const int dx = x + offset_.x(), dy = y + offset_.y();
    // lines is compared with the height before dy is added, so its default, the largest int,
    // cannot overflow the sum.
    const int top = std::max(dy, clip_.top()),
              bottom = std::min(dy + std::min(size.height(), lines), clip_.bottom() + 1);
    if (top >= bottom)
        return;
    // What each stamp leaves for the target after the next one covers its overlap, clipped:
    // together one span of the target's lines.
    struct Piece {
        const uchar *bits;
        qsizetype stride;
        const uint8_t *sameAsAbove;
        int at, from, length;
    };
    std::vector<Piece> pieces;
    pieces.reserve(stamps.size());
    for (size_t i = 0; i < stamps.size(); ++i) {
        const int left = dx + static_cast<int>(i) * step;
        // The last stamp keeps its full width. Three stamps 12 wide with step 10 from column 0
        // give columns 0 to 9, 10 to 19 and 20 to 31.
        const int right = left + (i + 1 < stamps.size() ? step : size.width());
        const int from = std::max(left, clip_.left()), to = std::min(right, clip_.right() + 1);
        const GdiStamp &stamp = *stamps[i];
        if (from < to)
            pieces.push_back({stamp.image_.constBits(), stamp.image_.bytesPerLine(),
                              stamp.sameAsAbove_.data(), from, from - left, to - from});
    }
    if (pieces.empty())
        return;
    // Clipping removes pieces only from the ends, so those left still touch and one length covers
    // them.
    const int spanLeft = pieces.front().at;
    const size_t spanBytes = 4 * static_cast<size_t>(pieces.back().at + pieces.back().length - spanLeft);
    for (int ty = top; ty < bottom; ++ty) {
        // The first drawn line is copied from the stamps even when its row repeats the one above,
        // since that target line was not written by this call.
        const int j = ty - dy;
        uchar *line = bits_ + ty * stride_;
        // A line whose every stamp repeats its row above repeats the target's line above: cells
        // are mostly rows of one look, so most lines are one wide copy.
        if (ty > top &&
            std::all_of(pieces.begin(), pieces.end(), [j](const Piece &p) { return p.sameAsAbove[j]; })) {
            std::memcpy(line + 4 * spanLeft, line - stride_ + 4 * spanLeft, spanBytes);
            continue;
        }
        for (const Piece &p : pieces)
            std::memcpy(line + 4 * p.at, p.bits + j * p.stride + 4 * p.from,
                        4 * static_cast<size_t>(p.length));
    }
}

// Pieces of one colour at least this long are filled apart from their neighbours.
constexpr int kSolidRunPixels = 24;

// Cuts an opaque stretch of a row into runs. With 3 mixed pixels, 30 of one colour and 2 mixed
// ones, it adds a copied run of 3, a solid run of 30 and a copied run of 2. Runs start with one
// row; the constructor raises rows for repeats.
void GdiStamp::AddOpaqueRun(int y, int x, int length) {
    const auto *line = reinterpret_cast<const QRgb *>(image_.constScanLine(y));
    // A piece of one colour is filled (no reads); pieces of many colours are copied.
    auto add = [&](int from, int to) {
        const bool solid = std::all_of(line + from, line + to, [&](QRgb c) { return c == line[from]; });
        runs_.push_back({y, 1, from, to - from, solid, solid ? line[from] : 0});
    };
    const int end = x + length;
    // copyFrom marks the first pixel not yet in a run, so short colours gather into one piece
    // until a long one or the end closes it.
    int copyFrom = x;
    for (int at = x; at < end;) {
        int same = at + 1;
        while (same < end && line[same] == line[at])
            ++same;
        if (same - at >= kSolidRunPixels) {
            if (copyFrom < at)
                add(copyFrom, at);
            add(at, same);
            copyFrom = same;
        }
        at = same;
    }
    if (copyFrom < end)
        add(copyFrom, end);
}

GdiStamp::GdiStamp(QImage image) : image_(std::move(image)) {
    const bool opaque = image_.format() == QImage::Format_RGB32;
    // Other formats, a null image among them, keep copyable_ false and are drawn by the painter.
    if (!opaque && image_.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const size_t rowBytes = 4 * static_cast<size_t>(image_.width());
    sameAsAbove_.assign(static_cast<size_t>(image_.height()), 0);
    size_t lastRowRuns = 0; // where the previous row's runs begin
    for (int y = 0; y < image_.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image_.constScanLine(y));
        // A row like the one above it repeats that row's runs.
        if (y > 0 && std::memcmp(line, image_.constScanLine(y - 1), rowBytes) == 0) {
            sameAsAbove_[static_cast<size_t>(y)] = 1;
            // Four alike rows end as one set of runs with rows 4. After a fully transparent row
            // there are no runs from lastRowRuns on, and nothing grows.
            for (size_t i = lastRowRuns; i < runs_.size(); ++i)
                ++runs_[i].rows;
            continue;
        }
        lastRowRuns = runs_.size();
        if (opaque) {
            AddOpaqueRun(y, 0, image_.width());
            continue;
        }
        for (int x = 0; x < image_.width();) {
            const int a = qAlpha(line[x]);
            // One partly transparent pixel needs blending, so the runs so far are dropped and
            // copyable_ stays false.
            if (a != 0 && a != 255) {
                runs_.clear();
                return;
            }
            int end = x + 1;
            while (end < image_.width() && qAlpha(line[end]) == a)
                ++end;
            if (a == 255)
                AddOpaqueRun(y, x, end - x);
            x = end;
        }
    }
    copyable_ = true;
    // Transparent pixels are converted too but not read, as no run covers them.
    rgb_.resize(3 * static_cast<std::size_t>(image_.width()) * static_cast<std::size_t>(image_.height()));
    uchar *out = rgb_.data();
    for (int y = 0; y < image_.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image_.constScanLine(y));
        for (int x = 0; x < image_.width(); ++x, out += 3)
            out[0] = static_cast<uchar>(qRed(line[x])), out[1] = static_cast<uchar>(qGreen(line[x])),
            out[2] = static_cast<uchar>(qBlue(line[x]));
    }
    opaque_ = opaque;
}

} // namespace platform
