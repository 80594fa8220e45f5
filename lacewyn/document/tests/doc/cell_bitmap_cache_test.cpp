/*
 * Checks the document's cache of cell bitmaps scaled to the view's zoom. The tests set a zoom in
 * the fake view, call ScaleCellBitmaps, and compare the cached headers, palettes, masks and pixels
 * with the parameters' 16 x 16 source blocks. ResetCellBitmaps leads back to full size, and
 * GetCellBitmap picks the block for one cell or composes it when the quarters differ in floss.
 */
#include "doc_fixtures.h"

namespace lacewyn {
namespace {

using namespace testing_support;

class CellBitmapCacheTest : public DocTest {
protected:
    CellBitmapCacheTest() {
        doc = NewChart(4, 4);
        ui.view = &view;
    }
    // The header is copied out because a block is a plain byte buffer with no promised alignment;
    // the block must hold at least those 40 bytes.
    static QSize BlockSize(const uint8_t *block) {
        BITMAPINFOHEADER header;
        std::memcpy(&header, block, sizeof header);
        return QSize(header.biWidth, header.biHeight);
    }

    FakeView view;
    std::unique_ptr<CLacewyn40Doc> doc;
};

TEST_F(CellBitmapCacheTest, HalfZoomGivesEightByEightBlocksSampledFromTheSource) {
    view.zoomNumerator = 1000;
    view.zoomDenominator = 2000;
    doc->ScaleCellBitmaps();
    for (int i = 0; i < kCellInfoCount; ++i)
        EXPECT_EQ(BlockSize(doc->m_cellInfos[i]->data()), QSize(8, 8));
    EXPECT_EQ(BlockSize(doc->GetCanvasBitmap(0)), QSize(8, 8));
    EXPECT_EQ(BlockSize(doc->GetCanvasBitmap(1)), QSize(16, 16));
    const StitchBitmaps &source = doc->m_params.Bitmaps();
    // Palettes come from the parameters' blocks.
    EXPECT_EQ(0, std::memcmp(doc->m_cellInfos[3]->data() + 40, source.flossBitmaps[3].data() + 40, 1024));
    // At half zoom every second source pixel is taken: mask row r, column c comes from source row
    // 2r, column 2c, with a source stride of 16.
    for (int kind : {0, 7, 25}) {
        const uint8_t *mask = doc->GetStitchMask(kind, 0);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                ASSERT_EQ(mask[r * 8 + c], source.masks[kind][(2 * r) * 16 + 2 * c]) << kind;
    }
    const uint8_t *canvas = doc->GetCanvasBitmap(0) + kCellInfoBytes;
    // Row 3, column 5 of the scaled canvas must equal row 6, column 10 of the texture.
    EXPECT_EQ(canvas[3 * 8 + 5], source.canvasTexture[kCellInfoBytes + 6 * 16 + 10]);
}

TEST_F(CellBitmapCacheTest, EighthZoomFillsTinyCells) {
    view.zoomNumerator = 1000;
    view.zoomDenominator = 8000;
    doc->ScaleCellBitmaps();
    EXPECT_EQ(BlockSize(doc->m_cellInfos[0]->data()), QSize(2, 2));
    const uint8_t *canvas = doc->GetCanvasBitmap(0) + kCellInfoBytes;
    // Bitmap rows are padded to 4 bytes, so the stride is 4 although a cell is only 2 pixels wide.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(canvas[r * 4 + c], 221);
            EXPECT_EQ(doc->GetStitchMask(0, 0)[r * 4 + c], 26);
            EXPECT_EQ(doc->GetStitchMask(63, 0)[r * 4 + c], 26);
        }
}

TEST_F(CellBitmapCacheTest, NothingIsRescaledAtFullZoomInPictureModeOrWithoutAView) {
    const std::vector<uint8_t> before = doc->m_stitchMasks[0];
    doc->ScaleCellBitmaps();
    EXPECT_EQ(BlockSize(doc->m_cellInfos[0]->data()), QSize(16, 16));
    view.zoomDenominator = 2000;
    doc->m_nDisplayMode = DISPLAY_PICTURE;
    doc->ScaleCellBitmaps();
    // Back to stitches, with the zoom still at one half, so that the missing view alone stops the
    // next call.
    doc->m_nDisplayMode = DISPLAY_STITCHES;
    ui.view = nullptr;
    doc->ScaleCellBitmaps();
    EXPECT_EQ(BlockSize(doc->m_cellInfos[0]->data()), QSize(16, 16));
    EXPECT_EQ(doc->m_stitchMasks[0], before);
}

TEST_F(CellBitmapCacheTest, TallCellsGetRoomForEveryRow) {
    doc->m_params.fabricAcross = 552;
    doc->m_params.fabricDown = 138; // cells 16 x 64
    view.zoomNumerator = 900;
    view.zoomDenominator = 1000;
    doc->ScaleCellBitmaps();
    // 16 * 900 / 1000 gives 14 and 64 * 900 / 1000 gives 57, both rounded down. A row of 14 pixels
    // is padded to 16 bytes, hence 16 * 57 below.
    EXPECT_EQ(BlockSize(doc->GetCanvasBitmap(0)), QSize(14, 57));
    EXPECT_GE(doc->m_stitchMasks[5].size(), 16u * 57u);
    EXPECT_GE(doc->m_pCanvasDib.size(), size_t(kCellInfoBytes) + 16u * 57u);
}

TEST_F(CellBitmapCacheTest, ResetCopiesTheParametersBitmaps) {
    view.zoomDenominator = 2000;
    doc->ScaleCellBitmaps();
    doc->ResetCellBitmaps();
    const StitchBitmaps &source = doc->m_params.Bitmaps();
    EXPECT_EQ(0, std::memcmp(doc->m_cellInfos[1]->data(), source.flossBitmaps[1].data(), kCellInfoBytes));
    EXPECT_EQ(0, std::memcmp(doc->GetCanvasBitmap(0), source.canvasTexture.data(), kCellBitmapBytes));
    EXPECT_EQ(0, std::memcmp(doc->GetStitchMask(9, 0), source.masks[9].data(), 256));
}

TEST_F(CellBitmapCacheTest, SplitKindsComposeTheQuarterPalettes) {
    const StitchBitmaps &source = doc->m_params.Bitmaps();
    EXPECT_EQ(doc->GetCellBitmap(2, 1, 3, 0, 0, 0), source.flossBitmaps[2].data());
    // 0x102 finds the block of floss 2, so the higher bits don't count. A second argument of 0
    // takes the cached block, where 1 took the parameters' own.
    EXPECT_EQ(doc->GetCellBitmap(0x102, 0, 14, 0, 0, 0), doc->m_cellInfos[2]->data());
    const uint8_t *block = doc->GetCellBitmap(1, 1, 25, 2, 3, 4);
    EXPECT_EQ(block, doc->m_cellInfos[kScratchCellInfo]->data());
    EXPECT_EQ(0, std::memcmp(block, source.flossBitmaps[1].data(), 40));
    // Each quarter owns 32 palette entries of 4 bytes, 128 bytes in all; the upper 512 bytes stay
    // those of the first floss.
    const int flosses[4] = {1, 2, 3, 4};
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(0, std::memcmp(block + 40 + q * 128, source.flossBitmaps[flosses[q]].data() + 40, 128))
            << q;
    EXPECT_EQ(0, std::memcmp(block + 40 + 512, source.flossBitmaps[1].data() + 40 + 512, 512));
}

} // namespace
} // namespace lacewyn
