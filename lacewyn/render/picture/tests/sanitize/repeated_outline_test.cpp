/*
 * Paints selection outlines a thousand times over, once directly through PaintSelectionBound and
 * once through DrawPictureEditing, to show that repeated paints leave nothing behind. The direct
 * test reuses one bound and painter per shape and checks the bound's data pointer after each call.
 */
#include "../../../thumbnails/tests/thumbnail_fixtures.h"

#include <lacewyn/render/picture/picture_display.h>

#include <QPainter>
#include <QRegion>

namespace lacewyn::testing_support {
namespace {

class StillView : public PictureView {
public:
    void GetZoom(int *numerator, int *denominator) const override { *numerator = 1, *denominator = 1; }
    QPoint GetScrollPosition() const override { return {}; }
    QWidget *Window() const override { return nullptr; }
};

using RepeatedOutline = ThumbnailTest;

TEST_F(RepeatedOutline, EveryPaintFreesTheOutlineData) {
    const VXRect selected{2, 2, 8, 8};
    FRAGMENT shapes[] = {CreateRectFrg(&selected, 0), CreateEllipticFrg(&selected, 0)};
    for (FRAGMENT shape : shapes) {
        // The source rectangle has top 16 and bottom 0, so the transform flips y: shapes count
        // rows from the bottom, the image from the top.
        FRGBOUND bound{
            KVXFORM(RECT{0, 16, 16, 0}, RECT{0, 0, 16, 16}), RECT{0, 0, 16, 16}, shape, 4, 0, nullptr};
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const QRegion region(0, 0, 16, 16);
        for (int i = 0; i < 1000; ++i) {
            EXPECT_NE(PaintSelectionBound(bound, painter, region, nullptr), 0);
            ASSERT_EQ(bound.data, nullptr);
        }
        EXPECT_FALSE(painter.hasClipping());
        DeleteFragment(shape);
    }
}

TEST_F(RepeatedOutline, ThousandEditingPaintsWithASelection) {
    auto doc = NewDocument();
    doc->m_pEditedPicture = QuadrantPicture(32, 32);
    const VXRect selected{4, 4, 10, 12};
    const StillView view;
    // Not filled first: at 1:1 the 32 x 32 picture covers the whole image, so the later comparison
    // does not depend on its initial contents.
    QImage plain(32, 32, QImage::Format_RGB32);
    {
        QPainter painter(&plain);
        DrawPictureEditing(*doc, view, painter);
    }
    doc->m_selection = CreateEllipticFrg(&selected, 0);
    QImage image(32, 32, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int i = 0; i < 1000; ++i)
        DrawPictureEditing(*doc, view, painter);
    painter.end();
    EXPECT_NE(image, plain);
}

} // namespace
} // namespace lacewyn::testing_support
