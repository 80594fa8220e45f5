/*
 * Supplies the cell bitmaps, stitch masks and canvas bitmap used to draw chart cells, either as
 * the unscaled originals or as copies held by the document. ResetCellBitmaps restores those copies
 * from the originals, and ScaleCellBitmaps rebuilds them for a zoom below 1. Both may reallocate
 * the canvas and mask buffers, so a scaled pointer from GetCanvasBitmap or GetStitchMask must not
 * be kept across them.
 */
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <algorithm>
#include <cstring>

namespace lacewyn {

namespace {

constexpr int kHeaderBytes = 40;
constexpr int kSourceSide = 16;
constexpr int kFirstQuarteredKind = 15;
constexpr uint8_t kSmallCanvasFill = 221;
constexpr uint8_t kSmallMaskFill = 26;

// Changes only the two size fields, so it has to follow the copy of the whole header, which would
// overwrite them.
void SetBlockSize(uint8_t *block, int width, int height) {
    const int32_t w = width, h = height;
    std::memcpy(block + offsetof(BITMAPINFOHEADER, biWidth), &w, 4);
    std::memcpy(block + offsetof(BITMAPINFOHEADER, biHeight), &h, 4);
}

// Nearest-neighbour copy of a 16 x 16 8-bit image into rows of `stride` bytes.
void ScaleSquare(const uint8_t *source, int width, int height, int stride, uint8_t *out) {
    // Integer division picks the source position: five columns read source columns 0, 3, 6, 9 and
    // 12. Padding bytes at the end of a row are not written.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            out[r * stride + c] = source[(r * kSourceSide / height) * kSourceSide + c * kSourceSide / width];
}

} // namespace

const uint8_t *CLacewyn40Doc::GetCellBitmap(int floss, bool unscaled, int kind, int floss1, int floss2,
                                            int floss3) {
    const StitchBitmaps &source = m_params.Bitmaps();
    auto block = [&](int index) -> const uint8_t * {
        index &= 0xFF;
        return unscaled ? source.flossBitmaps[static_cast<size_t>(index)].data()
                        : m_cellInfos[static_cast<size_t>(index)]->data();
    };
    // Kinds below 15 use one floss, so its own block serves and the other three flosses are
    // ignored.
    if (kind < kFirstQuarteredKind)
        return block(floss);
    // All quartered cells share this one block, so the returned pointer is good only until the
    // next quartered call.
    uint8_t *scratch = m_cellInfos[kScratchCellInfo]->data();
    const uint8_t *quarters[4] = {block(floss), block(floss1), block(floss2), block(floss3)};
    // Scaled, the scratch block keeps the header of the last rescale.
    if (unscaled)
        std::memcpy(scratch, quarters[0], kHeaderBytes);
    uint8_t *table = scratch + kHeaderBytes;
    // Each quarter floss gives its first 32 colours to a range of its own: quarter 0 fills entries
    // 0-31, quarter 3 entries 96-127. Pixel values can thus choose the quarter as well as the
    // shade.
    for (int q = 0; q < 4; ++q)
        std::memcpy(table + q * 32 * 4, quarters[q] + kHeaderBytes, 32 * 4);
    // Entries 128-255 are the canvas shades.
    std::memcpy(table + 128 * 4, quarters[0] + kHeaderBytes + 128 * 4, 128 * 4);
    return scratch;
}

const uint8_t *CLacewyn40Doc::GetStitchMask(int kind, bool unscaled) const {
    // The remainder keeps any kind inside the table; kinds past the last slot wrap round to the
    // first ones.
    const size_t index = static_cast<size_t>(kind & 0xFF) % kMaskSlots;
    return unscaled ? m_params.Bitmaps().masks[index].data() : m_stitchMasks[index].data();
}

const uint8_t *CLacewyn40Doc::GetCanvasBitmap(bool unscaled) const {
    return unscaled ? m_params.Bitmaps().canvasTexture.data() : m_pCanvasDib.data();
}

void CLacewyn40Doc::ResetCellBitmaps() {
    ChartChanged();
    const StitchBitmaps &source = m_params.Bitmaps();
    for (int i = 0; i < kMaxFlosses; ++i)
        std::memcpy(m_cellInfos[static_cast<size_t>(i)]->data(),
                    source.flossBitmaps[static_cast<size_t>(i)].data(), kCellInfoBytes);
    m_pCanvasDib.assign(source.canvasTexture.begin(), source.canvasTexture.end());
    for (int i = 0; i < kMaskSlots; ++i)
        m_stitchMasks[static_cast<size_t>(i)].assign(source.masks[static_cast<size_t>(i)].begin(),
                                                     source.masks[static_cast<size_t>(i)].end());
}

void CLacewyn40Doc::ScaleCellBitmaps() {
    ChartChanged();
    if (m_nDisplayMode == DISPLAY_PICTURE)
        return;
    DocumentView *view = Ui().FirstView();
    if (!view)
        return;
    int num = 1, den = 1;
    view->GetZoom(&num, &den);
    // Only zooms below 1 go on: 1/2 divides to 0, while 3/2 gives 1 and leaves the bitmaps alone.
    // The test of den comes first because it guards the division.
    if (den <= 0 || num <= 0 || num / den != 0)
        return;
    const QSize cell = GetCellSize();
    // The product is taken in 64 bits so that it cannot overflow, and the size never falls to 0: a
    // 10 pixel cell at 1/3 becomes 3, at 1/20 it becomes 1.
    const int w = std::max(1, static_cast<int>(int64_t{cell.width()} * num / den));
    const int h = std::max(1, static_cast<int>(int64_t{cell.height()} * num / den));
    const StitchBitmaps &source = m_params.Bitmaps();
    // The blocks past the flosses, the scratch block among them, get the canvas header and
    // colours, so they too carry the new size.
    for (int i = 0; i < kCellInfoCount; ++i) {
        uint8_t *block = m_cellInfos[static_cast<size_t>(i)]->data();
        const uint8_t *from = i < kMaxFlosses ? source.flossBitmaps[static_cast<size_t>(i)].data()
                                              : source.canvasTexture.data();
        std::memcpy(block, from, kCellInfoBytes);
        SetBlockSize(block, w, h);
    }
    // Bitmap rows are padded to four bytes: a width of 5 gives a stride of 8.
    const int stride = (w + 3) / 4 * 4;
    const size_t pixelBytes = static_cast<size_t>(stride) * h;
    // Cells taller or wider than 16 at this zoom need more than the 256 bytes the blocks start with.
    m_pCanvasDib.assign(std::max<size_t>(kCellBitmapBytes, kCellInfoBytes + pixelBytes), 0);
    std::memcpy(m_pCanvasDib.data(), source.canvasTexture.data(), kCellInfoBytes);
    SetBlockSize(m_pCanvasDib.data(), w, h);
    uint8_t *canvasPixels = m_pCanvasDib.data() + kCellInfoBytes;
    // Below 4 pixels each way one flat value replaces the pattern. At 3 x 3 the fill covers 4 * 3
    // = 12 bytes, padding included.
    const bool tiny = w < 4 && h < 4;
    if (tiny)
        std::fill_n(canvasPixels, pixelBytes, kSmallCanvasFill);
    else
        ScaleSquare(source.canvasTexture.data() + kCellInfoBytes, w, h, stride, canvasPixels);
    for (int i = 0; i < kMaskSlots; ++i) {
        std::vector<uint8_t> &mask = m_stitchMasks[static_cast<size_t>(i)];
        mask.assign(std::max<size_t>(256, pixelBytes), 0);
        if (tiny)
            std::fill_n(mask.data(), pixelBytes, kSmallMaskFill);
        else
            ScaleSquare(source.masks[static_cast<size_t>(i)].data(), w, h, stride, mask.data());
    }
}

} // namespace lacewyn
