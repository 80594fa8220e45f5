/*
 * Draws a document's pictures into small in-memory images and checks chosen pixels, so no window
 * is needed. A test first sets the pictures, and where needed the selection or colour correction,
 * then paints through Paint or its own painter, with FakeView supplying the zoom fraction and
 * scroll position. The pictures have four differently coloured quadrants, so a single pixel tells
 * which part landed there and whether it is upright.
 */
#include "../../thumbnails/tests/thumbnail_fixtures.h"

#include <lacewyn/render/picture/picture_display.h>

#include <kvblit/drawcontext.h>

#include <QPainter>

namespace lacewyn::testing_support {
namespace {

class FakeView : public PictureView {
public:
    FakeView(int num, int den, QPoint scroll = {}) : num_(num), den_(den), scroll_(scroll) {}
    void GetZoom(int *numerator, int *denominator) const override { *numerator = num_, *denominator = den_; }
    QPoint GetScrollPosition() const override { return scroll_; }
    QWidget *Window() const override { return nullptr; }

private:
    int num_, den_;
    QPoint scroll_;
};

// Turns every corrected pixel magenta.
class MagentaCorrection : public KV_CORRECTCOLORS {
public:
    void CorrectPixel(int, BYTE *red, BYTE *green, BYTE *blue, int, int) override {
        *red = 255, *green = 0, *blue = 255;
    }
};

constexpr QRgb kBackground = 0xFF808080;

// Bgr holds blue first, so index 2 is red. qRgb makes the colour opaque, which lets it equal what
// pixel() returns for an RGB32 image.
QRgb Rgb(const Bgr &c) {
    return qRgb(c[2], c[1], c[0]);
}

class PictureDisplay : public ThumbnailTest {
protected:
    // Paints with the painter translated by minus the scroll position, as the view does.
    QImage Paint(void (*draw)(const CLacewyn40Doc &, const PictureView &, QPainter &), const FakeView &view,
                 QSize size = {400, 300}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(kBackground);
        QPainter painter(&image);
        painter.translate(-view.GetScrollPosition());
        draw(*doc, view, painter);
        return image;
    }

    std::unique_ptr<CLacewyn40Doc> doc = NewDocument();
};

TEST_F(PictureDisplay, HalfZoomPutsThePictureUprightAtTheCanvasOrigin) {
    doc->m_pPicture = QuadrantPicture(640, 480);
    // 1000:2000 is one half, so the 640 x 480 picture covers x 0-319 and y 0-239, and its
    // quadrants meet at x 160, y 120.
    const QImage image = Paint(DrawInitialPicture, FakeView(1000, 2000));
    EXPECT_EQ(image.pixel(0, 239), Rgb(kBottomLeft));
    EXPECT_EQ(image.pixel(319, 239), Rgb(kBottomRight));
    EXPECT_EQ(image.pixel(0, 0), Rgb(kTopLeft));
    EXPECT_EQ(image.pixel(319, 0), Rgb(kTopRight));
    EXPECT_EQ(image.pixel(159, 120), Rgb(kBottomLeft));
    EXPECT_EQ(image.pixel(160, 119), Rgb(kTopRight));
    EXPECT_EQ(image.pixel(320, 0), kBackground);
    EXPECT_EQ(image.pixel(0, 240), kBackground);
}

TEST_F(PictureDisplay, ScrolledViewShowsTheScrolledPart) {
    doc->m_pPicture = QuadrantPicture(640, 480);
    // Window pixel (0, 0) shows picture pixel (300, 200), so the quadrants' meeting point (320,
    // 240) falls at (20, 40). The pixels around it catch a shift by one.
    const QImage image = Paint(DrawInitialPicture, FakeView(1, 1, {300, 200}), {100, 100});
    EXPECT_EQ(image.pixel(0, 0), Rgb(kTopLeft));
    EXPECT_EQ(image.pixel(19, 39), Rgb(kTopLeft));
    EXPECT_EQ(image.pixel(20, 39), Rgb(kTopRight));
    EXPECT_EQ(image.pixel(20, 40), Rgb(kBottomRight));
}

TEST_F(PictureDisplay, PaintsOnlyThePaintersClipBox) {
    doc->m_pPicture = QuadrantPicture(64, 64);
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    painter.translate(-8, -8);
    // The clip is set after the translation, so it is in canvas units: (8, 8) is window pixel (0,
    // 0), and the box covers window pixels 0-9.
    painter.setClipRect(QRect(8, 8, 10, 10));
    DrawInitialPicture(*doc, FakeView(1, 1, {8, 8}), painter);
    painter.end();
    EXPECT_EQ(image.pixel(9, 9), Rgb(kTopLeft));
    EXPECT_EQ(image.pixel(10, 10), kBackground);
}

TEST_F(PictureDisplay, NothingWithoutAPicture) {
    // The edited picture alone must not appear in the initial view.
    doc->m_pEditedPicture = QuadrantPicture(4, 4);
    const QImage image = Paint(DrawInitialPicture, FakeView(1, 1), {8, 8});
    EXPECT_EQ(image.pixel(0, 0), kBackground);
    doc->m_pPicture = QuadrantPicture(1, 1);
    // Too small to cover a window pixel at 1:4.
    EXPECT_EQ(Paint(DrawInitialPicture, FakeView(1, 4), {8, 8}).pixel(0, 0), kBackground);
}

TEST_F(PictureDisplay, EditingShowsTheCorrectionOnlyWhileItIsSet) {
    doc->m_pPicture = QuadrantPicture(8, 8);
    doc->m_pEditedPicture = QuadrantPicture(8, 8);
    doc->m_bPictureEditing = 1;
    MagentaCorrection correction;
    app.SetColorCorrection(&correction);
    EXPECT_EQ(Paint(DrawPictureEditing, FakeView(1, 1), {8, 8}).pixel(0, 7), qRgb(255, 0, 255));
    EXPECT_EQ(Paint(DrawInitialPicture, FakeView(1, 1), {8, 8}).pixel(0, 7), Rgb(kBottomLeft));
    // The application was given the address of a local object, so it is cleared before that object
    // goes out of scope.
    app.SetColorCorrection(nullptr);
    EXPECT_EQ(Paint(DrawPictureEditing, FakeView(1, 1), {8, 8}).pixel(0, 7), Rgb(kBottomLeft));
}

TEST_F(PictureDisplay, SelectionOutlineFollowsThePictureSelectionAtTheZoom) {
    doc->m_pEditedPicture = QuadrantPicture(40, 40);
    const QImage plain = Paint(DrawPictureEditing, FakeView(2, 1), {100, 100});
    // Picture pixels x 10-29, y 5-14 counted from the bottom.
    const VXRect selected{10, 5, 20, 10};
    doc->m_selection = CreateRectFrg(&selected, 0);
    const QImage outlined = Paint(DrawPictureEditing, FakeView(2, 1), {100, 100});
    // In the window at 2:1: x 20-59, y (40 - 15) * 2 = 50 to (40 - 5) * 2 - 1 = 69.
    const QRect frame(QPoint(20, 50), QPoint(59, 69));
    int changed = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (outlined.pixel(x, y) != plain.pixel(x, y)) {
                ++changed;
                // The allowed ring is the box x 19-60, y 49-70 less the box x 22-57, y 52-67.
                const bool onBorder = frame.adjusted(-1, -1, 1, 1).contains(x, y) &&
                                      !frame.adjusted(2, 2, -2, -2).contains(x, y);
                EXPECT_TRUE(onBorder) << x << ',' << y;
            }
    // A one-pixel line round the 40 x 20 frame has 116 pixels, so a few stray dots cannot pass.
    EXPECT_GT(changed, 100);
}

} // namespace
} // namespace lacewyn::testing_support
