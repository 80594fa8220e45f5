/*
 * Checks the transparent preview images made from a whole chart or from the layer being moved.
 * Unlike the thumbnail buffers, these images run from the top line down and carry alpha, so the
 * tests look at line order and transparency as well as colour. Cases with nothing to show or a
 * refused request must give a null pointer, not an exception.
 */
#include "thumbnail_fixtures.h"

#include <lacewyn/render/thumbnails/preview_bitmaps.h>

namespace lacewyn::testing_support {
namespace {

using PreviewBitmap = ThumbnailTest;

// Memory bytes blue, green, red, alpha of one pixel.
std::array<uint8_t, 4> Bytes(const QImage &image, int x, int y) {
    // An ARGB32 pixel is one 32-bit value, so this byte order holds on little-endian machines.
    const uint8_t *p = image.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(PreviewBitmap, TopLineIsTheTopChartRowAndEmptyCellsAreTransparent) {
    auto doc = NewChart(3, 2);
    SetCell(doc->m_pStitchImage, 1, 0, kEmptyCell);
    RECT box{0, 0, 6, 6};
    const std::unique_ptr<QImage> bitmap = CreateChartPreviewBitmap(*doc, box);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->size(), QSize(6, 6));
    EXPECT_EQ(bitmap->format(), QImage::Format_ARGB32);
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(box.bottom, 5);
    EXPECT_EQ(box.right - box.left, 6);
    // Four lines of six pixels from the top: the top chart row on lines 0 and 1.
    EXPECT_EQ(Bytes(*bitmap, 5, 0), (std::array<uint8_t, 4>{160, 40, 20, 255}));
    EXPECT_EQ(Bytes(*bitmap, 0, 0), (std::array<uint8_t, 4>{40, 150, 10, 255}));
    EXPECT_EQ(Bytes(*bitmap, 0, 3), (std::array<uint8_t, 4>{30, 20, 200, 255}));
    // An empty cell keeps the canvas colour and is hidden by its zero alpha alone.
    EXPECT_EQ(Bytes(*bitmap, 2, 3), (std::array<uint8_t, 4>{196, 232, 255, 0}));
    // The two lines below the fitted chart keep the initial transparent fill.
    for (int x = 0; x < 6; ++x)
        for (int y = 4; y < 6; ++y)
            EXPECT_EQ(bitmap->pixel(x, y), 0u) << x << ',' << y;
}

TEST_F(PreviewBitmap, NoneWithoutSomethingToShow) {
    auto doc = NewChart(3, 2);
    RECT empty{5, 5, 5, 9};
    EXPECT_FALSE(CreateChartPreviewBitmap(*doc, empty));
    // At four bytes a pixel this would take 3.6 billion bytes, far above the 256 MiB limit, and is
    // refused before the box is fitted.
    RECT huge{0, 0, 30000, 30000};
    EXPECT_FALSE(CreateChartPreviewBitmap(*doc, huge));
    EXPECT_EQ(huge.right, 30000);
    // Floss 9 is not in the list of three; the renderer's exception ends as a null result.
    SetCell(doc->m_pStitchImage, 0, 1, {9, 0, 0});
    RECT box{0, 0, 6, 6};
    EXPECT_FALSE(CreateChartPreviewBitmap(*doc, box));
    doc->m_pStitchImage = nullptr;
    EXPECT_FALSE(CreateChartPreviewBitmap(*doc, box));
}

TEST_F(PreviewBitmap, DragBitmapShowsTheMovedLayerAtItsViewSize) {
    auto doc = NewChart(10, 10);
    // Stands in for a view at two pixels per cell, so the 2 x 1 layer below becomes 4 x 2.
    const auto twice = [](const QRect &cells) { return QRect(cells.topLeft() * 2, cells.size() * 2); };
    EXPECT_FALSE(CreateMoveDragBitmap(*doc, twice));

    auto layer = std::make_unique<CLayer>(2, 1);
    SetCell(layer->first, 0, 0, {1, 0, 0});
    doc->m_pEditedLayer = layer.get();
    const std::unique_ptr<QImage> bitmap = CreateMoveDragBitmap(*doc, twice);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->size(), QSize(4, 2));
    EXPECT_EQ(Bytes(*bitmap, 0, 1), (std::array<uint8_t, 4>{160, 40, 20, 255}));
    EXPECT_EQ(qAlpha(bitmap->pixel(3, 0)), 0); // the empty cell of a new layer
    // The document only borrows the layer, which is destroyed before it at the end of the test.
    doc->m_pEditedLayer = nullptr;
}

} // namespace
} // namespace lacewyn::testing_support
