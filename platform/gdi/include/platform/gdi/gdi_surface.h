#pragma once
// Many small solid rectangles and stamped images on one painter, as a chart's cells are drawn.
// When the painter paints an RGB32, premultiplied ARGB32 or RGB888 image with a whole-pixel translation,
// full opacity, source-over composition and at most a rectangular clip, the pixels are written
// straight into the image; otherwise the same drawing goes through the painter. Both give the
// same pixels.
#include <platform/gdi/gdi.h>

#include <QImage>
#include <QRect>

#include <limits>
#include <span>
#include <vector>

class QPainter;

namespace platform {

// An image to stamp many times, with the runs of its fully opaque pixels when it is RGB32, or
// premultiplied ARGB32 with every pixel fully opaque or fully transparent (those runs are then
// written straight: long runs of one colour as fills, the rest copied).
class GdiStamp {
public:
    GdiStamp() = default;
    explicit GdiStamp(QImage image);
    const QImage &image() const { return image_; }
    bool copyable() const { return copyable_; }

private:
    friend class GdiSurface;
    // A piece of rows y to y + rows - 1, alike in all of them: copied from row y of the image, or
    // filled with colour when solid.
    struct Run {
        int y, rows, x, length;
        bool solid;
        QRgb colour;
    };
    void AddOpaqueRun(int y, int x, int length);
    QImage image_;
    bool copyable_ = false;
    bool opaque_ = false; // RGB32: every pixel written
    std::vector<Run> runs_;
    std::vector<uchar> rgb_;           // the image's rows as red, green, blue bytes, for 24-bit targets
    std::vector<uint8_t> sameAsAbove_; // per row: equal to the row above it
};

class GdiSurface {
public:
    explicit GdiSurface(QPainter &painter);

    QPainter &painter() const { return painter_; }
    bool direct() const { return image_ != nullptr; }
    // GdiRectangle with a one-pixel solid pen and a solid brush, both opaque; brushless leaves
    // the inside alone.
    void Rectangle(const GdiRect &rect, QRgb pen, QRgb brush);
    void Outline(const GdiRect &rect, QRgb pen);
    // GdiRectangle with a two-pixel solid opaque pen and no brush, as the painter strokes it
    // unantialiased: one pixel out of the rectangle on the top and left, one in on the bottom and
    // right, the outer top-left and bottom-left corners left out.
    void WideOutline(const GdiRect &rect, QRgb pen);
    // QPainter::fillRect with an opaque colour.
    void FillRect(const QRect &rect, QRgb colour);
    // The stamp's image drawn source-over with its top left at (x, y).
    void Stamp(int x, int y, const GdiStamp &stamp);
    // Stamp(x + i * step, y, *stamps[i]) for each stamp in turn: later ones cover earlier ones
    // where they overlap. The stamps' lines from `lines` on may be left out, for a caller that
    // covers them next.
    void StampRow(int x, int y, int step, std::span<const GdiStamp *const> stamps,
                  int lines = std::numeric_limits<int>::max());

private:
    void Fill(int left, int top, int right, int bottom, QRgb colour);
    // Run pixels from..to-1 (device x) on device row y; dx is the stamp's device left.
    void StampRun(const GdiStamp::Run &run, int y, int from, int to, int dx, const QRgb *source);
    // The whole stamp at device (dx, dy) on a 32-bit target.
    void StampWhole(int dx, int dy, const GdiStamp &stamp);
    void StampWholeRgb888(int dx, int dy, const GdiStamp &stamp);
    // Whether StampRow may write the stamps' rows straight, line by line of the target.
    bool StampsSideBySide(int step, std::span<const GdiStamp *const> stamps) const;
    // Pixels from..to-1 of an image line set to source(x), whatever the image's pixel size.
    template <typename Source> void WritePixels(uchar *line, int from, int to, Source source);
    void Rectangle(const GdiRect &rect, QRgb pen, const QRgb *brush);

    QPainter &painter_;
    QImage *image_ = nullptr;
    uchar *bits_ = nullptr;
    qsizetype stride_ = 0;
    int pixelBytes_ = 4; // 3 on RGB888: red, green, blue
    QPoint offset_;
    QRect clip_; // device coordinates
};

} // namespace platform
