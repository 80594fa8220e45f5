/*
 * Checks that painting strips through StripCoverage gives the same pixels as filling them one by
 * one, and that the shortcut is refused for painters where it might not. The first test compares
 * the two ways directly under several shifts, clips and phases. The last goes through
 * PaintFrgBound and takes as its reference a QPicture, a device for which the second test expects
 * a refusal. Fixed random seeds keep a failure repeatable.
 */
#include "outline_paint.h"
#include "strip_coverage.h"

#include <kvfrg/frg_bound.h>
#include <kvwa/work_area.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The background varies from pixel to pixel, so that a wrongly painted or missed one is likely to
// show. qRgb keeps the low 8 bits of each component: red at x = 86 is 258 - 256 = 2.
QImage Canvas(QImage::Format format) {
    QImage image(90, 70, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 3, y * 5, (x * y) & 255));
    return image;
}

struct Setting {
    QImage::Format format;
    int phase;
    QPoint shift;
    QRect clip; // none when null
};

void Prepare(QPainter &painter, const Setting &s) {
    // The shift must come first, because the clip is given in shifted coordinates: with shift (-4,
    // 6) the clip (-5, 20, 60, 90) starts at device point (-9, 26) and runs past the left and
    // bottom edges.
    painter.translate(s.shift);
    if (!s.clip.isNull())
        painter.setClipRect(s.clip);
    kvfrg::SelectPattern(painter, s.phase);
}

} // namespace

// Drawing the covered pixels gives the same image as filling every strip, overlaps and strips
// beyond the image included.
TEST(StripCoverage, EqualsFillingEachStrip) {
    const Setting settings[] = {{QImage::Format_RGB32, 0, {}, {}},
                                {QImage::Format_RGB32, 5, {3, -2}, {}},
                                {QImage::Format_ARGB32_Premultiplied, 3, {}, QRect(10, 8, 50, 40)},
                                {QImage::Format_ARGB32, 7, {-4, 6}, QRect(-5, 20, 60, 90)}};
    std::mt19937 random(11);
    std::vector<QRect> strips;
    for (int i = 0; i < 300; ++i) {
        const bool horizontal = random() % 2;
        const int length = 1 + int(random() % 40);
        // x runs from -10 to 99 and y from -10 to 79, so strips can start outside the 90 by 70
        // canvas or run over its edges.
        strips.emplace_back(int(random() % 110) - 10, int(random() % 90) - 10, horizontal ? length : 1,
                            horizontal ? 1 : length);
    }
    for (const Setting &s : settings) {
        QImage expected = Canvas(s.format), actual = expected;
        {
            // The inner scopes end each painter before the images are compared.
            QPainter painter(&expected);
            Prepare(painter, s);
            kvfrg::FillStrips(painter, strips, kvfrg::Rop::PatCopy);
        }
        {
            QPainter painter(&actual);
            Prepare(painter, s);
            auto coverage = kvfrg::StripCoverage::For(painter);
            ASSERT_TRUE(coverage);
            for (const QRect &strip : strips)
                coverage->Add(strip);
            coverage->Paint(painter);
        }
        EXPECT_EQ(actual, expected) << s.phase;
    }
}

// Where drawing at once could differ from filling strip by strip, there is no shortcut.
TEST(StripCoverage, RefusedWhereTheResultCouldDiffer) {
    QImage image = Canvas(QImage::Format_RGB32);
    QImage gray(20, 20, QImage::Format_Grayscale8);
    QPicture picture;
    struct Case {
        QPaintDevice *device;
        void (*prepare)(QPainter &);
    };
    const Case cases[] = {
        {&image, [](QPainter &p) { p.scale(2, 2); }},
        {&image, [](QPainter &p) { p.translate(0.5, 0); }},
        {&image, [](QPainter &p) { p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); }},
        {&image, [](QPainter &p) { p.setOpacity(0.5); }},
        {&image, [](QPainter &p) { p.setBrush(Qt::red); }},
        {&gray, [](QPainter &) {}},
        {&picture, [](QPainter &) {}},
    };
    for (const Case &c : cases) {
        QPainter painter(c.device);
        // Selected before the case's own change, so a brush set by the case is the one in force
        // when For looks at the painter.
        kvfrg::SelectPattern(painter, 0);
        c.prepare(painter);
        EXPECT_FALSE(kvfrg::StripCoverage::For(painter));
    }
}

// A copied contour outline drawn on an image equals the same outline recorded strip by strip and
// played back, at several zooms.
TEST(StripCoverage, ContourOutlineEqualsItsStripByStripRecording) {
    std::mt19937 random(7);
    const VXRect area{3, 4, 60, 50};
    FRAGMENT mask = CreateEmptyMask(&area);
    KvWA2000::WA *wa = GetMaskWA(mask);
    {
        // The block drops the access before the work area's reference is released; the mask is
        // told of the change once its rows are written.
        auto access = wa->GetAccess();
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
                access->GetWriteRow(y)[x] = random() % 3 ? 255 : 0;
    }
    wa->Release();
    FrgInternalDataChanged(mask);
    // The 100 by 80 source is kept as is, shifted, doubled, and shrunk to 67 by 53.
    const RECT zooms[] = {{0, 0, 100, 80}, {10, -5, 110, 75}, {0, 0, 200, 160}, {3, 2, 70, 55}};
    for (const RECT &zoom : zooms) {
        auto paint = [&](QPaintDevice *device) {
            FRGBOUND bound{};
            bound.xform = KVXFORM(RECT{0, 0, 100, 80}, zoom);
            bound.picture = {0, 0, 70, 60};
            bound.fragment = mask;
            bound.phase = 3;
            QPainter painter(device);
            EXPECT_EQ(PaintFrgBound(&bound, &painter, nullptr, nullptr), 1);
            FreeFrgBoundPrivateData(&bound);
        };
        QImage direct = Canvas(QImage::Format_RGB32), replayed = direct;
        paint(&direct);
        QPicture recording;
        paint(&recording);
        {
            QPainter painter(&replayed);
            recording.play(&painter);
        }
        EXPECT_EQ(direct, replayed) << zoom.right;
    }
    DeleteFragment(mask);
}
