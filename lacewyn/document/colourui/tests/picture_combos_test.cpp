/*
 * Checks which picture the stitch and canvas combos choose for an index, how a stored cell bitmap
 * is tinted, and how a combo item is drawn. The expected tinted pixels are recomputed from the
 * stored bytes, so tinting is tested apart from drawing. The drawing tests then paint single items
 * into a white image, where any other colour in the text area counts as text.
 */
#include "colourui_test_support.h"

#include <lacewyn/colourui/picture_combos.h>
#include <lacewyn/document/model/cell_bitmaps.h>
#include <lacewyn/picture/hue_models.h>

#include <QAbstractItemView>
#include <QPainter>

namespace lacewyn::test {
namespace {

class PictureCombosTest : public ColourUiTest {};

TEST_F(PictureCombosTest, StitchAndCanvasPictures) {
    CStitchCmb stitch;
    struct Case {
        int index, bitmap;
    };
    // An index outside the stitch table falls back to the picture of index 0: both 25 and -3 give
    // 249.
    for (const Case &c : {Case{0, 249}, Case{1, 253}, Case{7, 290}, Case{14, 200}, Case{24, 346},
                          Case{25, 249}, Case{-3, 249}})
        EXPECT_EQ(stitch.PictureId(c.index), c.bitmap) << c.index;
    CCanvasCmb canvas;
    // The canvas combo has no such fallback: 6 and -1 give 0, meaning no picture, and the item's
    // text then moves left.
    for (const Case &c : {Case{0, 246}, Case{1, 272}, Case{4, 269}, Case{5, 414}, Case{6, 0}, Case{-1, 0}})
        EXPECT_EQ(canvas.PictureId(c.index), c.bitmap) << c.index;
}

TEST_F(PictureCombosTest, StartTints) {
    CStitchCmb stitch;
    EXPECT_EQ(std::tuple(stitch.TintRed(), stitch.TintGreen(), stitch.TintBlue()), std::tuple(0, 255, 255));
    CCanvasCmb canvas;
    EXPECT_EQ(std::tuple(canvas.TintRed(), canvas.TintGreen(), canvas.TintBlue()), std::tuple(0, 0, 255));
}

TEST_F(PictureCombosTest, TintedPictureShowsEachPixelThroughTheValueRamp) {
    for (const QColor tint : {QColor(255, 0, 0), QColor(40, 120, 90)}) {
        const std::optional<QImage> picture =
            TintedCellPicture(290, static_cast<uint8_t>(tint.red()), static_cast<uint8_t>(tint.green()),
                              static_cast<uint8_t>(tint.blue()));
        const std::optional<CellBitmap> stored = LoadCellBitmap(290);
        ASSERT_TRUE(picture && stored);
        int hue = 0, sat = 0, value = 0;
        RgbToHsv(tint.red(), tint.green(), tint.blue(), &hue, &sat, &value);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Pixel bytes start at offset 1064 and rows are stored bottom up, so pixel (0, 0)
                // is read at 1064 + 15 * 16 = 1304.
                const int level =
                    (*stored)[40 + 1024 + static_cast<size_t>(15 - y) * 16 + static_cast<size_t>(x)];
                uint16_t r = 0, g = 0, b = 0;
                // The level scales the tint's value in integer arithmetic: with a value of 200,
                // level 128 gives 25600 / 256 = 100 and level 255 gives 199, just short of the
                // full value.
                HsvToRgb(hue, sat, level * value / 256, &r, &g, &b);
                ASSERT_EQ(picture->pixelColor(x, y), QColor(r, g, b)) << x << "," << y;
            }
    }
    // An id with no stored bitmap gives an empty optional instead of a blank picture.
    EXPECT_FALSE(TintedCellPicture(12345, 1, 2, 3));
}

TEST_F(PictureCombosTest, EveryItemIsThirtyTwoPixelsHigh) {
    CStitchCmb combo;
    for (int i = 0; i < 25; ++i)
        combo.addItem(QStringLiteral("kind %1").arg(i));
    combo.resize(200, combo.sizeHint().height());
    Grab(combo);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(combo.view()->sizeHintForRow(i), 32) << i;
    EXPECT_GE(combo.height(), 32);
}

TEST_F(PictureCombosTest, ItemDrawsTheTintedPictureAsATwoByTwoBlockBeforeItsText) {
    CStitchCmb combo;
    combo.addItem(QStringLiteral("X Stitch"));
    combo.SetTint(255, 0, 0);
    QImage item(200, 32, QImage::Format_RGB32);
    item.fill(Qt::white);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter painter(&item);
        combo.DrawItem(painter, item.rect(), 0, false);
    }
    const std::optional<QImage> picture = combo.ItemPicture(0);
    ASSERT_TRUE(picture);
    // Four copies of the 16 x 16 picture fill the 32 x 32 square; each is sampled at two opposite
    // corners and one inner point.
    for (const QPoint block : {QPoint(0, 0), QPoint(16, 0), QPoint(0, 16), QPoint(16, 16)})
        for (const QPoint at : {QPoint(0, 0), QPoint(7, 9), QPoint(15, 15)})
            EXPECT_EQ(item.pixelColor(block + at), picture->pixelColor(at)) << block.x() << "," << block.y();
    // 32 pixels of picture plus a gap of 6.
    EXPECT_EQ(combo.TextX(0), 38);
    int textPixels = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 200; ++x)
            textPixels += item.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(textPixels, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 38; ++x)
            ASSERT_EQ(item.pixel(x, y), qRgb(255, 255, 255)); // the gap before the text
}

TEST_F(PictureCombosTest, ItemWithoutAPictureStartsItsTextAtTheGap) {
    CCanvasCmb combo;
    // Seven items, so that index 6, the first one past the canvas pictures, exists.
    for (int i = 0; i < 7; ++i)
        combo.addItem(QStringLiteral("canvas %1").arg(i));
    EXPECT_EQ(combo.TextX(0), 38);
    EXPECT_EQ(combo.TextX(6), 6);
    QImage item(200, 32, QImage::Format_RGB32);
    item.fill(Qt::white);
    {
        QPainter painter(&item);
        combo.DrawItem(painter, item.rect(), 6, true);
    }
    int textPixels = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 6; x < 30; ++x)
            textPixels += item.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(textPixels, 0);
}

} // namespace
} // namespace lacewyn::test
