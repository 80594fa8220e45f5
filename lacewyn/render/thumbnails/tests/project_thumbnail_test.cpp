/*
 * Checks which content an open document's thumbnail shows in each tested display mode, and that
 * failures end in a grey box. The documents hold chart, picture and edited picture with different
 * bottom-left colours, so the first pixel of the buffer tells which one was drawn.
 */
#include "thumbnail_fixtures.h"

#include <lacewyn/render/thumbnails/thumbnails.h>

namespace lacewyn::testing_support {
namespace {

using ProjectThumbnail = ThumbnailTest;

// Four pixels take exactly 12 bytes, so these rows have no padding.
const std::size_t kStride = ThumbnailStride(4);

TEST_F(ProjectThumbnail, ChartModeShowsTheChartAndPictureModeThePicture) {
    auto doc = NewChart(4, 4);
    doc->m_pPicture = QuadrantPicture(8, 8);
    doc->m_pEditedPicture = QuadrantPicture(2, 2);
    // Without this mark the edited picture would have the same bottom-left colour as the other
    // one.
    SetCell(doc->m_pEditedPicture, 0, 0, {1, 2, 3});
    std::vector<uint8_t> buffer(kStride * 4);
    const struct {
        int mode, editing;
        Bgr bottomLeft;
    } cases[] = {
        {DISPLAY_STITCHES, 0, kRed}, {DISPLAY_PICTURE, 0, kBottomLeft}, {DISPLAY_PICTURE, 1, {1, 2, 3}}};
    for (const auto &c : cases) {
        doc->m_nDisplayMode = c.mode;
        doc->m_bPictureEditing = c.editing;
        RECT box{0, 0, 4, 4};
        DrawProjectThumbnail(*doc, box, buffer);
        EXPECT_EQ(PixelAt(buffer, 0), c.bottomLeft) << c.mode << c.editing;
    }
    // A chart mode without a chart falls back to the picture.
    doc->m_nDisplayMode = DISPLAY_BLOCKS;
    doc->m_pStitchImage = nullptr;
    RECT box{0, 0, 4, 4};
    DrawProjectThumbnail(*doc, box, buffer);
    EXPECT_EQ(PixelAt(buffer, 0), kBottomLeft);
}

TEST_F(ProjectThumbnail, NothingToShowOrAFaultGivesTheWholeGreyBox) {
    auto doc = NewChart(4, 2);
    SetCell(doc->m_pStitchImage, 3, 0, {7, 0, 0}); // a floss beyond the list
    const std::unique_ptr<CLacewyn40Doc> empty = NewDocument();
    for (const CLacewyn40Doc *d : {doc.get(), empty.get()}) {
        // Fitting the 4 x 2 chart would move left to 0 and use two rows only; the kept offset and
        // four grey rows prove that the given box was restored.
        RECT box{3, 3, 7, 7};
        std::vector<uint8_t> buffer(kStride * 4, 0xEE);
        DrawProjectThumbnail(*d, box, buffer);
        EXPECT_EQ(box.left, 3);
        EXPECT_EQ(box.bottom, 7);
        EXPECT_EQ(buffer, std::vector<uint8_t>(kStride * 4, kThumbnailGrey));
    }
}

TEST_F(ProjectThumbnail, ClearThumbnailFillsTheWholeBoxRows) {
    std::vector<uint8_t> buffer(2 * 4 + 1, 0xEE);
    // One pixel still occupies a 4-byte row, so two rows grey 8 bytes and leave the ninth; three
    // rows would need 12.
    ClearThumbnail(RECT{0, 0, 1, 2}, buffer);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), kThumbnailGrey), 8);
    EXPECT_EQ(buffer.back(), 0xEE);
    EXPECT_THROW(ClearThumbnail(RECT{0, 0, 1, 3}, buffer), std::length_error);
}

} // namespace
} // namespace lacewyn::testing_support
