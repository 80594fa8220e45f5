/*
 * Builds the 16 x 16, 8-bit cell images from which stitches are painted: a header and palette for
 * each floss, the canvas texture, and a mask of palette indexes for each stitch kind. Masks and
 * palettes share one numbering: 0-31 are floss shades, 128 is the hole colour and 129-255 are
 * canvas shades, while split kinds spread their flosses over 0-127. The texture has to be loaded
 * before the masks, because they take their uncovered pixels from it. BuildStitchBitmaps must run
 * again after a change to the flosses, canvas or hole colour.
 */
#include <lacewyn/document/model/stitch_params.h>

#include <lacewyn/document/model/cell_bitmaps.h>
#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/picture/hue_models.h>

#include <atomic>
#include <cstring>

namespace lacewyn {

namespace {

// The palette starts right after the 40-byte BITMAPINFOHEADER, and the pixels 1024 bytes (256
// entries of 4) after that.
constexpr int kHeaderBytes = 40;

// Each colour carries its own model, so the canvas shades never take the model of the floss
// converted last.
std::array<uint8_t, 4> Shade(const HueTriple &colour, int sat, int third) {
    HueTriple shade = colour;
    shade.sat = std::min(sat, 255);
    shade.third = std::min(third, 255);
    int r = 0, g = 0, b = 0;
    HueTripleToRgb(shade, &r, &g, &b);
    // Palette entries are stored blue first, with a zero reserved byte.
    return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0};
}

void SetEntry(uint8_t *palette, int index, const std::array<uint8_t, 4> &entry) {
    std::memcpy(palette + 4 * index, entry.data(), 4);
}

} // namespace

// A positive height means rows stored bottom-up; at 8 bits a 16-pixel row is 16 bytes and needs no
// padding, hence 256 image bytes.
void WriteFlossHeader(uint8_t *block) {
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = 16;
    header.biHeight = 16;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = 0;
    header.biSizeImage = 256;
    header.biClrUsed = 256;
    header.biClrImportant = 256;
    std::memcpy(block, &header, sizeof header);
}

uint64_t NextChartGeneration() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

void CStitchParams::BuildStitchBitmaps() {
    if (!bitmaps_)
        bitmaps_ = std::make_unique<StitchBitmaps>();
    StitchBitmaps &bitmaps = *bitmaps_;
    // The number differs on every rebuild, even between two objects, since they share one counter.
    bitmaps.generation = NextChartGeneration();
    const HueTriple canvas = RgbToHueTriple(canvasColor[0], canvasColor[1], canvasColor[2]);
    const std::array<uint8_t, 4> hole = {holeColor[2], holeColor[1], holeColor[0], 0};

    const size_t count = std::min<size_t>(flosses.size(), kMaxFlosses);
    for (size_t i = 0; i < count; ++i) {
        uint8_t *block = bitmaps.flossBitmaps[i].data();
        WriteFlossHeader(block);
        uint8_t *palette = block + kHeaderBytes;
        const CFlossColor &floss = flosses[i];
        const HueTriple colour = RgbToHueTriple(floss.red, floss.green, floss.blue);
        // Brightness climbs with j and is capped in Shade: a third of 240 at j = 31 gives 31 * 240
        // * 115 / 3200 = 267, stored as 255.
        for (int j = 0; j < 32; ++j)
            SetEntry(palette, j, Shade(colour, colour.sat * 90 / 100, j * colour.third * 115 / 3200));
        SetEntry(palette, 128, hole);
        for (int k = 1; k < 128; ++k)
            SetEntry(palette, 128 + k, Shade(canvas, canvas.sat * 90 / 100, k * canvas.third * 115 / 12800));
    }

    if (const auto texture = LoadCellBitmap(CanvasTextureBitmap(canvasKind)))
        bitmaps.canvasTexture = *texture;
    uint8_t *texturePalette = bitmaps.canvasTexture.data() + kHeaderBytes;
    SetEntry(texturePalette, 0, hole);
    for (int i = 1; i < 256; ++i)
        SetEntry(texturePalette, i, Shade(canvas, canvas.sat * 80 / 100, i * canvas.third * 115 / 25600));
    const uint8_t *texturePixels = bitmaps.canvasTexture.data() + kHeaderBytes + 1024;

    for (int kind = 0; kind < kFirstSplitKind; ++kind) {
        const auto shape = LoadCellBitmap(StitchKindBitmap(kind));
        if (!shape)
            continue;
        const uint8_t *pixels = shape->data() + kHeaderBytes + 1024;
        // A shape pixel of 200 becomes floss shade 25; a zero pixel shows the canvas, so texture
        // value 100 becomes 50 + 128 = 178.
        for (int p = 0; p < 256; ++p)
            bitmaps.masks[static_cast<size_t>(kind)][static_cast<size_t>(p)] =
                pixels[p] ? static_cast<uint8_t>(pixels[p] >> 3)
                          : static_cast<uint8_t>((texturePixels[p] >> 1) + 128);
    }

    const auto cross = LoadCellBitmap(kSplitCrossBitmap);
    if (!cross)
        return;
    const uint8_t *pixels = cross->data() + kHeaderBytes + 1024;
    for (int kind = kFirstSplitKind; kind < kStitchKindCount; ++kind) {
        int covered[4] = {0, 0, 0, 0};
        GetStitchKindQuarters(kind, covered);
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                // Stored rows run bottom-up: rows 8-15 are the upper half as displayed.
                const int quarter = (row >= 8 ? 0 : 2) + (column >= 8 ? 1 : 0);
                const int p = row * 16 + column;
                // Quarter q uses indexes 32q to 32q + 31, so a cross pixel of 200 in quarter 2
                // becomes 25 + 64 = 89.
                bitmaps.masks[static_cast<size_t>(kind)][static_cast<size_t>(p)] =
                    pixels[p] && covered[quarter] ? static_cast<uint8_t>((pixels[p] >> 3) + 32 * quarter)
                                                  : static_cast<uint8_t>((texturePixels[p] >> 1) + 128);
            }
        }
    }
}

} // namespace lacewyn
