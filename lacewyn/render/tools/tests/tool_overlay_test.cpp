// The rectangle rubber band inverts exactly the pixels Qt's cosmetic-pen outline inverts, for
// bands of every size and drag direction, with and without the view's clip region, and inverts
// each pixel of the outline once where the band reaches past the picture; inverted straight in
// a picture's pixels it gives the same.
#include <lacewyn/render/tools/tool_overlay.h>

#include <QPainter>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

constexpr QSize kPicture(420, 360);

// A picture whose pixel (x, y) is told apart from its neighbours and from its inverse; margin
// pixels more on every side, the pattern going on into them.
QImage PatternedPicture(int margin = 0) {
    QImage image(kPicture.grownBy({margin, margin, margin, margin}), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int px = x - margin, py = y - margin;
            image.setPixel(x, y, qRgb((px * 7) & 255, (py * 5) & 255, (px + py) & 255));
        }
    return image;
}

// Qt's own outline of the band, as the overlay drew it before. It is drawn on a picture large
// enough to hold the whole band: where part of it lies off the picture, Qt's outline leaves a
// corner inverted twice.
QImage QtOutline(const ToolOverlay &band, const QRegion &clip) {
    constexpr int kMargin = 100;
    QImage image = PatternedPicture(kMargin);
    {
        QPainter painter(&image);
        painter.translate(kMargin, kMargin);
        painter.setClipRegion(clip.isEmpty() ? QRegion(QRect(QPoint(), kPicture)) : clip);
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(band.from, band.to).normalized().adjusted(0, 0, -1, -1));
    }
    return image.copy(QRect(QPoint(kMargin, kMargin), kPicture));
}

QImage OverlayOutline(const ToolOverlay &band, const QRegion &clip) {
    QImage image = PatternedPicture();
    QPainter painter(&image);
    if (!clip.isEmpty())
        painter.setClipRegion(clip);
    DrawToolOverlay(painter, band);
    return image;
}

TEST(ToolOverlay, RectangleBandInvertsQtsOutline) {
    const struct {
        QPoint from, to;
    } bands[] = {
        {{10, 10}, {10, 10}},   {{10, 10}, {11, 14}},   {{10, 10}, {14, 11}},   {{10, 10}, {12, 12}},
        {{50, 40}, {20, 30}},   {{5, 5}, {400, 340}},   {{400, 340}, {5, 5}},   {{30, 20}, {31, 300}},
        {{30, 20}, {200, 117}}, {{30, 20}, {200, 116}}, {{30, 20}, {200, 181}}, {{-20, -30}, {300, 250}},
    };
    for (const auto &b : bands) {
        ToolOverlay band;
        band.ToggleBand(BandFigure::Rectangle, b.from, b.to);
        // Unclipped, and clipped to the band's own repaint region as the view paints it.
        for (const QRegion &clip : {QRegion(), band.BandRegion()}) {
            SCOPED_TRACE(testing::Message()
                         << "band " << b.from.x() << "," << b.from.y() << " to " << b.to.x() << ","
                         << b.to.y() << (clip.isEmpty() ? "" : ", clipped"));
            const QImage expected = QtOutline(band, clip);
            const QRect box = QRect(b.from, b.to).normalized();
            if (box.width() >= 3 && box.height() >= 3)
                ASSERT_NE(expected, PatternedPicture()); // the outline shows
            EXPECT_EQ(OverlayOutline(band, clip), expected);
        }
    }
}

// The figures inverted straight in a picture (as the view does in its cache) give the pixels the
// painter gives, on both 32-bit formats, and inverting them again restores the picture.
TEST(ToolOverlay, FiguresInvertedInAPictureMatchThePainter) {
    ToolOverlay selection;
    selection.sides = QPolygon({QPoint(20, 20), QPoint(200, 40), QPoint(90, 300)});
    selection.rubber = QLine(90, 300, 15, 330);
    selection.outline = QRect(40, 50, 100, 80);
    const struct {
        BandFigure figure;
        QPoint from, to;
        const ToolOverlay *figures;
    } cases[] = {
        {BandFigure::Rectangle, {10, 10}, {12, 12}, nullptr},
        {BandFigure::Rectangle, {50, 40}, {20, 30}, nullptr},
        {BandFigure::Rectangle, {5, 5}, {400, 340}, nullptr},
        {BandFigure::Rectangle, {30, 20}, {31, 300}, nullptr},
        {BandFigure::Rectangle, {-20, -30}, {300, 250}, nullptr},
        {BandFigure::Rectangle, {100, 300}, {500, 400}, nullptr},
        {BandFigure::Rectangle, {10, 10}, {11, 14}, nullptr},
        {BandFigure::Line, {5, 300}, {380, 12}, nullptr},
        {BandFigure::Ellipse, {-40, 30}, {200, 190}, nullptr},
        {BandFigure::Rectangle, {60, 70}, {250, 200}, &selection},
        {BandFigure::None, {}, {}, &selection},
    };
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "format " << format << ", figure " << int(c.figure) << " from " << c.from.x()
                         << "," << c.from.y() << " to " << c.to.x() << "," << c.to.y());
            ToolOverlay overlay = c.figures ? *c.figures : ToolOverlay();
            overlay.figure = c.figure;
            overlay.from = c.from;
            overlay.to = c.to;
            const QImage original = PatternedPicture().convertToFormat(format);
            QImage painted = original;
            {
                QPainter painter(&painted);
                DrawToolOverlay(painter, overlay);
            }
            QImage inverted = original;
            InvertToolFigures(inverted, overlay);
            ASSERT_NE(inverted, original);
            EXPECT_EQ(inverted, painted);
            InvertToolFigures(inverted, overlay);
            EXPECT_EQ(inverted, original);
        }
}

} // namespace
} // namespace lacewyn
