/*
 * Checks GDI-style drawing on QImages pixel by pixel. The simple shapes are drawn on a small white
 * image and judged by the box and the number of pixels that changed. The fills, surfaces, stamps
 * and region copies are drawn twice instead, once through the platform call and once through plain
 * QPainter calls or a slower route, and the two images must be equal. Both images start from the
 * same fill colour, and they are compared only after their painters have gone out of scope. Where
 * a surface can report its route, the test checks that too, so that a comparison does not pass by
 * taking the same route twice.
 */
#include <platform/gdi/gdi.h>
#include <platform/gdi/gdi_blit.h>
#include <platform/gdi/gdi_surface.h>
#include <platform/testing/test_application.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Holds a fresh white image for each test. Ink is any pixel that is not exactly white, so a faint
// or blended pixel counts as much as a black one.
class Gdi : public testing::Test {
protected:
    static void SetUpTestSuite() { platform::testing::EnsureApplication<QGuiApplication>("gdi-test"); }
    Gdi() { image.fill(Qt::white); }
    int Inked() const {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != qRgb(255, 255, 255);
        return count;
    }
    // Grows the box by one 1x1 rectangle per inked pixel; uniting with a null QRect gives the
    // other rectangle, so the first pixel starts the box. With no ink the result stays null.
    QRect InkBox() const {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    QImage image{20, 20, QImage::Format_RGB32};
};

// The first argument is in tenths of a point, so the size is value * dpi / 720: 120 at 72 dpi
// gives 8640 / 720 = 12.
TEST(PointFont, PixelSizeFollowsTheDeviceResolution) {
    EXPECT_EQ(platform::PointFontPixelSize(100, 96), 13); // 10 pt at 96 dpi: 13.33
    EXPECT_EQ(platform::PointFontPixelSize(120, 72), 12);
    // A tenth of a point at 72 dpi is 0.1 pixel, and zero points is none; both must come out as
    // the smallest size, 1.
    EXPECT_EQ(platform::PointFontPixelSize(1, 72), 1);
    EXPECT_EQ(platform::PointFontPixelSize(0, 96), 1);
}

TEST_F(Gdi, RectangleLeavesOutRightAndBottom) {
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        platform::GdiRectangle(painter, {2, 3, 6, 8});
    }
    // A QRect made from two points includes both, so right 6 and bottom 8 turn into a last column
    // of 5 and a last row of 7.
    EXPECT_EQ(InkBox(), QRect(QPoint(2, 3), QPoint(5, 7)));
    // The count equals the area of the box, which proves there are no holes in it.
    EXPECT_EQ(Inked(), 4 * 5);
}

// Plain outlined fills take filled rectangles; every case must cover what the painter's own
// outline and fill would.
TEST(GdiPlainFill, CoversExactlyWhatThePaintersRectangleCovers) {
    const QColor grey(192, 192, 192), red(200, 20, 30);
    // The small rectangles are the edge cases: {2, 3, 4, 5} is 2x2 and all outline, and {2, 3, 5,
    // 4} is a single row. The shifted one starts off the image at (-2, -3) and is moved by (3, 4)
    // to (1, 1). The last three vary the pen and brush: a zero-width pen, a half-transparent fill
    // and a dotted outline.
    const struct {
        platform::GdiRect rect;
        QPen pen;
        QBrush brush;
        QPoint shift;
    } cases[] = {
        {{2, 3, 6, 8}, QPen(grey), QBrush(red), {}},
        {{2, 3, 4, 5}, QPen(grey), QBrush(red), {}},
        {{2, 3, 5, 4}, QPen(grey), QBrush(red), {}},
        {{1, 1, 9, 7}, QPen(red), QBrush(red), {}},
        {{1, 1, 9, 7}, QPen(grey), QBrush(Qt::NoBrush), {}},
        {{-2, -3, 7, 6}, QPen(grey), QBrush(red), {3, 4}},
        {{0, 0, 5, 5}, QPen(grey, 0), QBrush(red), {}},
        {{4, 4, 14, 12}, QPen(grey, 1), QBrush(QColor(200, 20, 30, 128)), {}},
        {{4, 4, 14, 12}, QPen(grey, 1, Qt::DotLine), QBrush(red), {}},
    };
    for (const auto &c : cases) {
        QImage ours(20, 20, QImage::Format_ARGB32_Premultiplied), painters = ours;
        ours.fill(Qt::white);
        painters.fill(Qt::white);
        for (QImage *image : {&ours, &painters}) {
            QPainter painter(image);
            painter.translate(c.shift);
            painter.setPen(c.pen);
            painter.setBrush(c.brush);
            const platform::GdiRect &r = c.rect;
            // A one-pixel pen makes drawRect cover one column and one row more than the size it is
            // given, hence the - 1 below: {2, 3, 6, 8} becomes a size of 3x4 and covers columns 2
            // to 5 and rows 3 to 7.
            if (image == &ours)
                platform::GdiRectangle(painter, r);
            else
                painter.drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
        }
        EXPECT_EQ(ours, painters) << c.rect.left << "," << c.rect.top << " " << c.rect.right << ","
                                  << c.rect.bottom;
    }
}

// Straight pixel writes must give what the same drawing through the painter gives: the surface
// on a non-premultiplied ARGB32 image always takes the painter.
TEST(GdiSurface, WritingPixelsEqualsPaintingThem) {
    QImage glyph(5, 7, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    // A black diagonal runs down to (4, 4) and a white one from (4, 2) down to (0, 6). They cross
    // at (3, 3), which turns white at i = 1 and ends black at i = 3.
    for (int i = 0; i < 5; ++i)
        glyph.setPixel(i, i, qRgb(0, 0, 0)), glyph.setPixel(4 - i, i + 2, qRgb(255, 255, 255));
    const platform::GdiStamp stamp(glyph);
    // Stops the test here if the stamp is not copyable, since the comparison below is meant to
    // cover copied stamps. The glyph holds only fully opaque and fully transparent pixels.
    ASSERT_TRUE(stamp.copyable());
    const QRgb grey = qRgb(192, 192, 192), red = qRgb(200, 20, 30);
    // A cell as the chart stamps it: long runs of one colour (filled) beside short ones (copied).
    QImage cellImage(13, 10, QImage::Format_RGB32);
    cellImage.fill(red);
    for (int i = 0; i < 13; ++i)
        cellImage.setPixel(i, 0, grey), cellImage.setPixel(i, 9, grey);
    for (int j = 0; j < 10; ++j)
        cellImage.setPixel(0, j, grey), cellImage.setPixel(12, j, grey);
    // Row 4 gets a black run over columns 3 to 6, and row 6 gets single white pixels at 2, 4, 6
    // and 8, so that row changes colour at nearly every step.
    for (int i = 3; i < 7; ++i)
        cellImage.setPixel(i, 4, qRgb(0, 0, 0)), cellImage.setPixel(2 * i - 4, 6, qRgb(255, 255, 255));
    const platform::GdiStamp cell(cellImage);
    // A glyph with a long opaque run of one colour between transparent pixels.
    QImage bar(14, 3, QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    // Columns 1 to 11 are one black run and column 12 is white, leaving columns 0 and 13
    // transparent at the two ends.
    for (int i = 1; i < 12; ++i)
        bar.setPixel(i, 1, qRgb(0, 0, 0));
    bar.setPixel(12, 1, qRgb(255, 255, 255));
    const platform::GdiStamp barStamp(bar);
    ASSERT_TRUE(cell.copyable() && barStamp.copyable());
    // The shapes overlap, so their order is part of the result, and both images get the same list.
    // The first two rectangles share the pixel (8, 7), {12, 1, 13, 5} is a single column, and the
    // negative or large coordinates push shapes over the edges of the 20x20 image.
    auto draw = [&](platform::GdiSurface &surface) {
        surface.Rectangle({2, 3, 9, 8}, grey, red);
        surface.Rectangle({8, 7, 10, 9}, grey, red);
        surface.Rectangle({-3, 12, 4, 30}, red, red);
        surface.Rectangle({12, 1, 13, 5}, grey, red);
        surface.Outline({11, 10, 19, 19}, grey);
        surface.WideOutline({4, 12, 10, 17}, red);
        surface.WideOutline({-1, 0, 3, 4}, grey);
        surface.Stamp(13, 12, stamp);
        surface.Stamp(-2, -3, stamp);
        surface.Stamp(1, 9, cell);
        surface.Stamp(12, -4, cell);
        surface.Stamp(-5, 15, barStamp);
        surface.Stamp(3, 2, barStamp);
    };
    // Each format meant for direct writing is tried as it stands and shifted, with a clip in some
    // cases. A null clip means that none is set.
    const struct {
        QImage::Format format;
        QPoint shift;
        QRect clip;
    } cases[] = {
        {QImage::Format_RGB32, {}, {}},
        {QImage::Format_ARGB32_Premultiplied, {}, {}},
        {QImage::Format_ARGB32_Premultiplied, {2, -1}, {}},
        {QImage::Format_RGB32, {1, 2}, QRect(3, 2, 11, 13)},
        {QImage::Format_RGB888, {}, {}},
        {QImage::Format_RGB888, {2, -1}, {}},
        {QImage::Format_RGB888, {-1, 3}, QRect(1, 4, 12, 9)},
    };
    for (const auto &c : cases) {
        QImage direct(20, 20, c.format), painted(20, 20, QImage::Format_ARGB32);
        for (QImage *image : {&direct, &painted}) {
            // The background differs from every colour drawn, so a pixel left out or painted by
            // mistake shows up.
            image->fill(qRgb(10, 90, 240));
            QPainter painter(image);
            // The clip is set before the translation, so it is in image pixels and does not move
            // with the shift.
            if (!c.clip.isNull())
                painter.setClipRect(c.clip);
            painter.translate(c.shift);
            platform::GdiSurface surface(painter);
            // Makes sure that the two images really take different routes; without it the
            // comparison could set painter output against painter output.
            EXPECT_EQ(surface.direct(), image == &direct);
            draw(surface);
        }
        // Images of different formats do not compare equal pixel by pixel, so the direct one is
        // first brought to the format of the painted one.
        EXPECT_EQ(direct.convertToFormat(QImage::Format_ARGB32), painted) << c.format << " " << c.shift.x();
    }
}

// One drawing done two ways on two copies of an image filled with one colour: paint(painter,
// true) on the first, paint(painter, false) on the second, each after the clip (in pixels of the
// image; none when null).
template <typename Paint>
std::pair<QImage, QImage> PaintedTwoWays(QSize size, QImage::Format format, QRgb fill, const QRect &clip,
                                         Paint paint) {
    QImage first(size, format);
    first.fill(fill);
    // The two share their pixels only until a painter opens on one of them; QImage then detaches,
    // so neither drawing reaches the other.
    QImage second = first;
    for (QImage *image : {&first, &second}) {
        QPainter painter(image);
        if (!clip.isNull())
            painter.setClipRect(clip);
        paint(painter, image == &first);
    }
    return {first, second};
}

// A cell image as the chart makes them: a grey outline round a fill, a mark on some rows.
QImage CellLook(int w, int h, QRgb fill, int markRow, QImage::Format format = QImage::Format_RGB32) {
    QImage image(w, h, format);
    image.fill(fill);
    const QRgb grey = qRgb(192, 192, 192);
    // The outline goes over the fill, and the mark comes last but keeps inside the outline.
    for (int x = 0; x < w; ++x)
        image.setPixel(x, 0, grey), image.setPixel(x, h - 1, grey);
    for (int y = 0; y < h; ++y)
        image.setPixel(0, y, grey), image.setPixel(w - 1, y, grey);
    // A mark row of 0, of h - 1 or outside the image means no mark. Otherwise the mark covers
    // columns 1 to w / 2 - 1, which is 1 to 3 for a width of 9, so a stamp drawn mirrored or
    // shifted would be noticed.
    if (markRow > 0 && markRow < h - 1)
        for (int x = 1; x < w / 2; ++x)
            image.setPixel(x, markRow, qRgb(0, 0, 0));
    return image;
}

// A row of stamps written line by line gives what stamping them one by one gives, overlaps,
// clips and image edges included; rows it cannot write straight take the stamps one by one.
TEST(GdiSurface, StampRowEqualsStampingOneByOne) {
    // Most looks are 9x8 and differ in fill and mark row. The narrow one (7 wide) and the small
    // one (6 high) break the common size of a row.
    const platform::GdiStamp red(CellLook(9, 8, qRgb(200, 20, 30), 3)),
        blue(CellLook(9, 8, qRgb(20, 30, 200), 5)), plain(CellLook(9, 8, qRgb(255, 255, 255), 0)),
        narrow(CellLook(7, 8, qRgb(20, 200, 30), 2)), small(CellLook(9, 6, qRgb(20, 200, 30), 2));
    QImage holed = CellLook(9, 8, qRgb(90, 90, 90), 4, QImage::Format_ARGB32_Premultiplied);
    // A single transparent pixel, just right of the mark, must let the background or an earlier
    // stamp show through.
    holed.setPixel(4, 4, qRgba(0, 0, 0, 0));
    const platform::GdiStamp holes(holed);
    ASSERT_TRUE(red.copyable() && holes.copyable());
    // The rows hold pointers, so the stamps above must outlive them. Neighbours that repeat (red,
    // red) and neighbours that differ are both present.
    const std::vector<const platform::GdiStamp *> looks = {&red, &blue, &plain, &red, &red, &blue};
    // With stamps 9 wide, a step of 8 overlaps by one column, 9 puts them side by side and 11
    // leaves gaps of two. Six looks at a step of 8 span 5 * 8 + 9 = 49 columns, one more than the
    // image has, so these rows always cross a side edge unless the clip cuts them first.
    const struct {
        QImage::Format format;
        QPoint at;
        int step;
        QRect clip;
        std::vector<const platform::GdiStamp *> stamps;
        bool twoRows = false; // a second row over the first one's last line
    } cases[] = {
        {QImage::Format_RGB32, {1, 2}, 8, {}, looks},                  // overlapping by one
        {QImage::Format_ARGB32_Premultiplied, {-5, -3}, 8, {}, looks}, // off the top left
        {QImage::Format_ARGB32_Premultiplied, {3, 30}, 8, {}, looks},  // off the bottom right
        {QImage::Format_RGB32, {0, 4}, 9, {}, looks},                  // side by side
        {QImage::Format_RGB32, {-2, 1}, 8, QRect(6, 3, 25, 5), looks}, // clipped inside
        {QImage::Format_RGB32, {2, 2}, 8, QRect(40, 0, 5, 5), looks},  // clipped away
        {QImage::Format_RGB32, {2, 2}, 8, {}, {&plain}},               // one stamp
        {QImage::Format_RGB888, {1, 2}, 8, {}, looks},                 // written one by one
        {QImage::Format_RGB32, {1, 2}, 8, {}, {&red, &holes, &blue}},  // transparent pixels
        {QImage::Format_RGB32, {1, 2}, 8, {}, {&red, &narrow, &blue}}, // a narrower stamp
        {QImage::Format_RGB32, {1, 2}, 8, {}, {&red, &small, &blue}},  // a lower stamp
        {QImage::Format_RGB32, {1, 2}, 11, {}, {&red, &blue, &plain}}, // gaps between
        {QImage::Format_RGB32, {1, 2}, 8, {}, looks, true},
        {QImage::Format_ARGB32_Premultiplied, {-3, 25}, 8, QRect(4, 3, 30, 30), looks, true},
        {QImage::Format_RGB888, {1, 2}, 8, {}, looks, true},
    };
    for (const auto &c : cases) {
        const auto [row, oneByOne] = PaintedTwoWays(
            QSize(48, 36), c.format, qRgb(10, 90, 240), c.clip, [&](QPainter &painter, bool asRow) {
                // Moves every case by a further (2, 1), so positions on the surface and in the
                // image differ. The clip is already set by then and stays where it is.
                painter.translate(2, 1);
                platform::GdiSurface surface(painter);
                // The first stamp sets the row height, so a case needs at least one stamp.
                const int height = c.stamps.front()->image().height();
                for (int k = 0; k < (c.twoRows ? 2 : 1); ++k) {
                    // For stamps 8 high the second row starts 7 lines down, on the last line of
                    // the first.
                    const int y = c.at.y() + k * (height - 1);
                    if (!asRow)
                        for (size_t i = 0; i < c.stamps.size(); ++i)
                            surface.Stamp(c.at.x() + static_cast<int>(i) * c.step, y, *c.stamps[i]);
                    else if (c.twoRows && k == 0)
                        surface.StampRow(c.at.x(), y, c.step, c.stamps, height - 1);
                    else
                        surface.StampRow(c.at.x(), y, c.step, c.stamps);
                }
            });
        EXPECT_EQ(row, oneByOne) << c.format << " at " << c.at.x() << "," << c.at.y() << " step " << c.step;
    }
}

// The two-pixel outline's fills against the painter's own stroke, for every small size at every
// parity of position, across the image's edges and a clip.
TEST(GdiSurface, WideOutlineEqualsThePaintersTwoPixelStroke) {
    // The null rectangle stands for no clip. Two clips, 64 sizes and six positions make 768
    // comparisons.
    const QRect clips[] = {QRect(), QRect(5, 3, 14, 11)};
    for (const QRect &clip : clips)
        for (int width = 2; width <= 9; ++width)
            for (int height = 2; height <= 9; ++height)
                for (const QPoint at : {QPoint(-2, -1), QPoint(0, 0), QPoint(3, 4), QPoint(20, 17),
                                        QPoint(25 - width, 19 - height), QPoint(24 - width, 18 - height)}) {
                    // The positions are tied to the 24x18 image: (24 - width, 18 - height) ends
                    // exactly at its right and bottom edges, and (25 - width, 19 - height) one
                    // pixel beyond them.
                    const platform::GdiRect rect{at.x(), at.y(), at.x() + width, at.y() + height};
                    QImage direct(24, 18, QImage::Format_RGB888);
                    direct.fill(Qt::white);
                    QImage painted = direct;
                    {
                        QPainter painter(&direct);
                        if (!clip.isNull())
                            painter.setClipRect(clip);
                        platform::GdiSurface surface(painter);
                        // Must hold with the clip as well, or the stroke would be compared with
                        // itself.
                        ASSERT_TRUE(surface.direct());
                        surface.WideOutline(rect, qRgb(0, 0, 0));
                    }
                    {
                        QPainter painter(&painted);
                        if (!clip.isNull())
                            painter.setClipRect(clip);
                        // The stroke is two pixels wide and centred on the path. The size passed
                        // to drawRect is again one less than the rectangle's, so the path ends on
                        // the last column and row inside it.
                        painter.setPen(QPen(Qt::black, 2));
                        painter.drawRect(at.x(), at.y(), width - 1, height - 1);
                    }
                    EXPECT_EQ(direct, painted) << at.x() << "," << at.y() << " " << width << "x" << height;
                }
}

TEST_F(Gdi, EllipseStaysInsideItsBox) {
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        platform::GdiEllipse(painter, {2, 2, 12, 12});
    }
    // A filled ellipse touches all four sides of its box, so this fails both when it spills over
    // and when it falls short.
    EXPECT_EQ(InkBox(), QRect(QPoint(2, 2), QPoint(11, 11)));
}

TEST_F(Gdi, LineLeavesOutItsLastPoint) {
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        platform::GdiLine(painter, {1, 1}, {6, 1});
        // A line that ends where it starts has only its last point, so it draws nothing. Were (1,
        // 5) painted, the box would reach row 5 and the count would be 6.
        platform::GdiLine(painter, {1, 5}, {1, 5});
    }
    EXPECT_EQ(InkBox(), QRect(QPoint(1, 1), QPoint(5, 1)));
    EXPECT_EQ(Inked(), 5);
}

} // namespace

// Parts of a picture copied straight give what drawImage gives, through a translation, on both
// 32-bit targets; a target that cannot be written straight (RGB888, or a painter with its own
// clip) gets drawImage itself.
TEST(GdiBlit, RegionCopiedEqualsDrawImage) {
    // The colour changes with every step in x or y, so a copy that is off by one pixel cannot
    // match. The largest values, 234, 232 and 204, stay below 256 and do not wrap.
    QImage source(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) * 3));
    // The tall first strip shares rows with other parts, so QRegion splits it into several
    // rectangles. The last part reaches past the 40x30 source on the right and at the bottom.
    QRegion region =
        QRegion(2, 3, 3, 25) + QRegion(30, 0, 10, 4) + QRegion(10, 20, 25, 2) + QRegion(36, 26, 9, 9);
    const struct {
        QImage::Format format;
        QPoint shift;
        bool clipped;
    } cases[] = {
        {QImage::Format_RGB32, {}, false},
        {QImage::Format_ARGB32_Premultiplied, {}, false},
        {QImage::Format_ARGB32_Premultiplied, {5, -2}, false},
        {QImage::Format_RGB32, {-3, 4}, false},
        {QImage::Format_RGB32, {1, 1}, true},
        {QImage::Format_RGB888, {2, 0}, false},
    };
    for (const auto &c : cases) {
        // PaintedTwoWays sets the clip before the painter is translated, so the shift is added
        // here to keep the clip over the top left 20x20 pixels of the source.
        const QRect clip = c.clipped ? QRect(0, 0, 20, 20).translated(c.shift) : QRect();
        const auto [straight, drawn] =
            PaintedTwoWays(QSize(44, 34), c.format, qRgb(1, 2, 3), clip, [&](QPainter &painter, bool blit) {
                painter.translate(c.shift);
                if (blit) {
                    platform::BlitRegion(painter, source, region);
                } else {
                    // Each rectangle is drawn at the point it is cut from, so the picture keeps
                    // its own coordinates and only the translation moves it.
                    for (const QRect &rect : region)
                        painter.drawImage(rect.topLeft(), source, rect);
                }
            });
        EXPECT_EQ(straight, drawn) << c.format << " " << c.shift.x() << "," << c.shift.y();
    }
}
