/*
 * Checks the colour controls by rendering them to images and comparing single pixels, and checks
 * their geometry and colour lookup by calling them directly. Cases written with TEST_P run for
 * both looks through LACEWYN_BOTH_LOOKS, while the plain TEST cases cover calculations that need
 * no look. The preview test also lends the application a colour correction and has to take it back
 * before the test ends.
 */
#include "kit_test_support.h"

#include <lacewyn/dialogkit/colour_controls.h>
#include <lacewyn/dialogkit/display_wa.h>

#include <kvblit/drawcontext.h>
#include <kvwa/work_area.h>

#include <QPainter>

namespace lacewyn::test {
namespace {

using ColourControlsTest = LookTest;

TEST_P(ColourControlsTest, DisabledSwatchIsGreyInsideASunkenEdge) {
    CColorButton button;
    button.color = RGB(10, 200, 30);
    button.resize(20, 20);
    const QImage enabled = Grab(button);
    EXPECT_EQ(enabled.pixelColor(10, 10), QColor(10, 200, 30));
    button.setEnabled(false);
    const QImage disabled = Grab(button);
    // Grey replaces the colour even in the middle. The left edge is the same dark grey and the
    // bottom right corner is white, which makes the edge look sunken.
    EXPECT_EQ(disabled.pixelColor(10, 10), QColor(128, 128, 128));
    EXPECT_EQ(disabled.pixelColor(19, 19), QColor(Qt::white));
    EXPECT_EQ(disabled.pixelColor(0, 10), QColor(128, 128, 128));
}

class CountingCorrection : public KV_CORRECTCOLORS {
public:
    // Counts the calls and leaves the pixels as they are, so the picture's black can still be
    // compared exactly.
    void CorrectRow(BYTE *, int, long) override { ++rows; }
    int rows = 0;
};

TEST_P(ColourControlsTest, PreviewPaintsOnlyTheLetterboxWithTheApplicationsCorrection) {
    // The picture is declared before the preview that is given its address, so it is destroyed
    // after it.
    KvWA2000::WA picture(WA_RGB, 400, 100);
    CountingCorrection correction;
    App().SetColorCorrection(&correction);
    CDisplayWA preview;
    preview.resize(200, 200);
    preview.SetImage(&picture);
    RECT box;
    preview.GetImageRect(box);
    EXPECT_EQ(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top), QRect(0, 75, 200, 50));
    const QImage shown = Grab(preview);
    // The correction lives on this test's stack, so the application must let go of it before the
    // function returns.
    App().SetColorCorrection(nullptr);
    EXPECT_EQ(shown.pixelColor(100, 100), QColor(0, 0, 0)); // the new picture is black
    EXPECT_NE(shown.pixelColor(100, 10), QColor(0, 0, 0));  // above the letterbox: untouched
    EXPECT_GT(correction.rows, 0);
    // Without a picture the rectangle collapses to a right edge of 0.
    preview.SetImage(nullptr);
    preview.GetImageRect(box);
    EXPECT_EQ(box.right, 0);
}

LACEWYN_BOTH_LOOKS(ColourControlsTest);

// The side that fits tighter sets the scale. For 400 x 100 in 200 x 200 that is one half, giving
// 200 x 50, and the 150 rows left over are split into 75 above and 75 below. A picture with no
// width gives an empty rectangle.
TEST(LetterboxRect, CentresThePictureKeepingItsProportions) {
    struct Case {
        int w, h, dw, dh;
        RECT expected;
    } const cases[] = {
        {400, 100, 200, 200, {0, 75, 200, 125}},
        {100, 400, 200, 200, {75, 0, 125, 200}},
        {200, 200, 200, 200, {0, 0, 200, 200}},
        {0, 10, 200, 200, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        const RECT r = LetterboxRect(c.w, c.h, c.dw, c.dh);
        EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}),
                  (std::array{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << c.w << "x" << c.h;
    }
}

// The custom colour at entry 11 wins over a fixed entry: white selects 11 while the custom colour
// is white, but 0 once it is black. A colour that matches nothing, such as 1, 2, 3, ends at entry
// 1.
TEST(CanvasColourCombo, SelectColorMapsToItsEntry) {
    struct Case {
        int r, g, b;
        COLORREF custom;
        int entry;
    } const cases[] = {
        {49, 74, 116, RGB(255, 255, 255), 10},
        {1, 2, 3, RGB(255, 255, 255), 1},
        {255, 255, 255, RGB(255, 255, 255), 11},
        {255, 255, 255, RGB(0, 0, 0), 0},
        {1, 2, 3, RGB(1, 2, 3), 11},
    };
    for (const Case &c : cases) {
        CCanvColoCmb combo;
        // SelectColor is judged by currentIndex, so the entries 0 to 11 have to exist in the list.
        for (int i = 0; i < 12; ++i)
            combo.addItem(QString::number(i));
        combo.customColor = c.custom;
        combo.SelectColor(static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b));
        EXPECT_EQ(combo.currentIndex(), c.entry) << c.r << "," << c.g << "," << c.b;
    }
    CCanvColoCmb combo;
    EXPECT_EQ(combo.GetColorValue(6), static_cast<long>(RGB(189, 118, 94)));
    // Entry 11 returns the custom colour, which is white in a new combo; indexes outside 0 to 11
    // return -1.
    EXPECT_EQ(combo.GetColorValue(11), static_cast<long>(RGB(255, 255, 255)));
    EXPECT_EQ(combo.GetColorValue(12), -1);
    EXPECT_EQ(combo.GetColorValue(-1), -1);
}

TEST_P(ColourControlsTest, CanvasColourComboShowsTheSwatchOfItsEntryInTheField) {
    CCanvColoCmb combo;
    for (int i = 0; i < 12; ++i)
        combo.addItem(QStringLiteral("Colour %1").arg(i));
    combo.setCurrentIndex(10);
    combo.resize(200, combo.sizeHint().height());
    EXPECT_GE(combo.height(), 36);
    const QImage shown = Grab(combo);
    int swatch = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < 60; ++x)
            swatch += shown.pixelColor(x, y) == QColor(49, 74, 116);
    // Counting exact matches in the first 60 columns proves a swatch of more than 400 pixels
    // without fixing its position.
    EXPECT_GT(swatch, 20 * 20);

    QImage item(120, 32, QImage::Format_RGB32);
    item.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&item);
        combo.DrawItem(painter, item.rect(), 6, false);
    }
    EXPECT_EQ(item.pixelColor(16, 16), QColor(189, 118, 94));
    EXPECT_EQ(item.pixelColor(34, 16), QColor(Qt::white)); // the gap before the text at 38
}

} // namespace
} // namespace lacewyn::test
