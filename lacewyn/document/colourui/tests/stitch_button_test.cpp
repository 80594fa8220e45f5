/*
 * Tests the button that shows one stitch kind in the floss colour, and the tinting of the bitmap
 * behind it. Expected pixels are rebuilt from the stored bitmap and the hue conversion, then
 * compared with the button's rendered image. The remaining cases cover unknown kinds, the ends of
 * the colour ramp and the disabled look.
 */
#include "colourui_test_support.h"

#include <lacewyn/colourui/stitch_button.h>
#include <lacewyn/picture/hue_models.h>

namespace lacewyn::test {
namespace {

class StitchButtonTest : public ColourUiTest {};

TEST_F(StitchButtonTest, KindsOutsideTheTableShowTheFullCross) {
    const std::optional<CellBitmap> fullCross = LoadCellBitmap(kFullCrossBitmap);
    ASSERT_TRUE(fullCross);
    for (const int kind : {0, 25, -3}) {
        CStitchButton button;
        // Kind 7 is set first so that the full cross must be loaded by the fallback and cannot be
        // left over from the start. The button still reports the kind it was given.
        button.SetStitchKind(7);
        button.SetStitchKind(kind);
        EXPECT_EQ(button.GetStitchKind(), kind);
        EXPECT_EQ(button.Image(), *fullCross) << kind;
    }
}

TEST_F(StitchButtonTest, RedQuarterStitchShowsItsPixelsThroughTheRedRamp) {
    CStitchButton button;
    button.SetStitchKind(7);
    button.SetColor(255, 0, 0);
    // 18 pixels leave a one-pixel edge around the 16 x 16 picture, hence the offset of 1 when
    // comparing.
    button.resize(18, 18);
    const QImage shown = Grab(button);
    const std::optional<CellBitmap> stored = LoadCellBitmap(StitchKindBitmap(7));
    ASSERT_TRUE(stored);
    const HueTriple red = RgbToHueTriple(255, 0, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int level =
                (*stored)[40 + 1024 + static_cast<size_t>(15 - y) * 16 + static_cast<size_t>(x)];
            HueTriple shade = red;
            // The stored level replaces the third component outright, unlike the combo pictures,
            // where it scales the tint's value.
            shade.third = level;
            int r = 0, g = 0, b = 0;
            HueTripleToRgb(shade, &r, &g, &b);
            ASSERT_EQ(shown.pixelColor(1 + x, 1 + y), QColor(r, g, b)) << x << "," << y;
        }
}

TEST_F(StitchButtonTest, PixelZeroIsTheFirstRampEntry) {
    CellBitmap bitmap{};
    TintCellBitmap(bitmap, 0, 0, 255);
    EXPECT_EQ(CellBitmapImage(bitmap).pixelColor(0, 0), QColor(0, 0, 0));
    // Offset 1304 is the image's top left pixel; level 255 there gives the full tint, as level 0
    // gave black.
    bitmap[40 + 1024 + 15 * 16] = 255; // the first stored row is the bottom one
    EXPECT_EQ(CellBitmapImage(bitmap).pixelColor(0, 0), QColor(0, 0, 255));
}

TEST_F(StitchButtonTest, DisabledButtonIsGreyInsideASunkenEdge) {
    CStitchButton button;
    button.SetStitchKind(3);
    button.SetColor(0, 200, 0);
    button.resize(20, 20);
    button.setEnabled(false);
    const QImage shown = Grab(button);
    ASSERT_EQ(shown.size(), QSize(20, 20));
    for (const QPoint inner : {QPoint(1, 1), QPoint(10, 10), QPoint(18, 18)})
        EXPECT_EQ(shown.pixelColor(inner), QColor(128, 128, 128));
    EXPECT_EQ(shown.pixelColor(19, 19), QColor(Qt::white));
    // The top left edge has the same grey as the inside, so the white corner at the bottom right
    // is what reveals the edge.
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(128, 128, 128));
}

} // namespace
} // namespace lacewyn::test
