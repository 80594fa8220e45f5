/*
 * Checks chart rendering on small charts whose expected bytes can be worked out by hand. Buffers
 * are prefilled with 0xEE, so an untouched byte shows where nothing was written. The cases cover
 * exact bytes, fitting, refusals, and drawing a separate grid with the colours of a given or the
 * active document.
 */
#include "thumbnail_fixtures.h"

#include <lacewyn/render/thumbnails/thumbnails.h>

#include <lacewyn/document/model/errors.h>

#include <stdexcept>

namespace lacewyn::testing_support {
namespace {

using ChartThumbnail = ThumbnailTest;

TEST_F(ChartThumbnail, ThreeByTwoChartIsByteExact) {
    auto doc = NewChart(3, 2);
    SetCell(doc->m_pStitchImage, 1, 0, kEmptyCell);
    RECT box{0, 0, 3, 2};
    // Three pixels take 9 bytes, padded to 12 a row; the four extra bytes would reveal a write
    // past the last row.
    std::vector<uint8_t> buffer(2 * 12 + 4, 0xEE);
    RenderChartThumbnail(*doc, box, buffer);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 3);
    EXPECT_EQ(box.bottom, 2);
    // Bottom row first: red, canvas, green, padding untouched; then green, green, blue.
    const std::vector<uint8_t> expected{
        30,   20,   200,  196, 232, 255, 40,  150, 10, 0xEE, 0xEE, 0xEE, // bottom row
        40,   150,  10,   40,  150, 10,  160, 40,  20, 0xEE, 0xEE, 0xEE, // top row
        0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(buffer, expected);
}

TEST_F(ChartThumbnail, WideChartFillsTheFittedRowsOnly) {
    auto doc = NewChart(200, 100);
    RECT box{0, 0, 115, 85};
    const std::size_t stride = ThumbnailStride(115);
    std::vector<uint8_t> buffer(stride * 85, 0xEE);
    RenderChartThumbnail(*doc, box, buffer);
    EXPECT_EQ(box.top, 14);
    EXPECT_EQ(box.bottom, 71);
    EXPECT_EQ(PixelAt(buffer, 0), kRed);
    EXPECT_EQ(PixelAt(buffer, 3), kGreen);
    // Row 56 is the last of the 57 fitted rows. The only blue cell is the chart's top-right
    // corner, and green here shows that sampling down passes it by.
    EXPECT_EQ(PixelAt(buffer, stride * 56 + 3 * 114), kGreen);
    EXPECT_EQ(buffer[stride * 57], 0xEE);
}

TEST_F(ChartThumbnail, OneRowChartInATallBoxWritesNothing) {
    auto doc = NewChart(1000, 1);
    // Fitting gives 115 * 1 / 1000 = 0 rows, so the call succeeds without drawing.
    RECT box{0, 0, 115, 85};
    std::vector<uint8_t> buffer(ThumbnailStride(115) * 85, 0xEE);
    RenderChartThumbnail(*doc, box, buffer);
    EXPECT_EQ(box.bottom - box.top, 0);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xEE), std::ptrdiff_t(buffer.size()));
}

TEST_F(ChartThumbnail, RefusesBeforeWritingAnything) {
    auto doc = NewChart(3, 2);
    RECT box{0, 0, 3, 2};
    // One byte short of the 2 * 12 needed.
    std::vector<uint8_t> shortBuffer(23, 0xEE);
    EXPECT_THROW(RenderChartThumbnail(*doc, box, shortBuffer), std::length_error);
    EXPECT_EQ(std::count(shortBuffer.begin(), shortBuffer.end(), 0xEE), 23);
    // The box must also survive the refusal unchanged.
    EXPECT_EQ(box.right, 3);

    std::vector<uint8_t> buffer(24);
    // The document lists flosses 0 to 2, so index 3 has no colour.
    SetCell(doc->m_pStitchImage, 2, 0, {3, 0, 0}); // floss 3 of 3
    EXPECT_THROW(RenderChartThumbnail(*doc, box, buffer), InvalidArgument);
    doc->m_pStitchImage = nullptr;
    EXPECT_THROW(RenderChartThumbnail(*doc, box, buffer), InvalidArgument);
}

TEST_F(ChartThumbnail, AnyGridOfTheDocumentAndTheActiveDocument) {
    auto doc = NewChart(3, 2);
    // This grid is not part of the document, which only supplies the floss colours.
    const WAPtr layerGrid = NewGrid(2, 2);
    SetCell(layerGrid, 0, 0, {1, 0, 0});
    RECT box{0, 0, 2, 2};
    std::vector<uint8_t> buffer(16, 0xEE);
    RenderChartColors(*doc, *layerGrid, box, buffer);
    EXPECT_EQ(PixelAt(buffer, 0), kBlue);

    std::vector<uint8_t> untouched(16, 0xEE);
    SetActiveDocumentSource(nullptr);
    // The box is still 2 x 2 after the first call, as the grid has the same aspect, so both
    // buffers can be compared whole.
    RenderActiveChartColors(*layerGrid, box, untouched);
    EXPECT_EQ(untouched, std::vector<uint8_t>(16, 0xEE));
    SetActiveDocumentSource([&] { return doc.get(); });
    RenderActiveChartColors(*layerGrid, box, untouched);
    EXPECT_EQ(untouched, buffer);
    // The source lambda refers to the local doc and would outlive it in the process-wide
    // registration.
    SetActiveDocumentSource(nullptr);
}

} // namespace
} // namespace lacewyn::testing_support
