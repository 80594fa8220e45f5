/*
 * Checks picture thumbnails for orientation, fitting and the conversion of each tested storage
 * type to blue, green, red bytes. Pictures with differently coloured quadrants reveal a flipped
 * axis, and two-pixel pictures make each conversion readable as plain numbers.
 */
#include "thumbnail_fixtures.h"

#include <lacewyn/render/thumbnails/thumbnails.h>

namespace lacewyn::testing_support {
namespace {

using PictureThumbnail = ThumbnailTest;

TEST_F(PictureThumbnail, PortraitPictureIsFittedAndKeepsItsBottomRowFirst) {
    const WAPtr picture = QuadrantPicture(600, 800);
    RECT box{0, 0, 100, 100};
    // Rows are packed for the fitted width, 100 * 600 / 800 = 75 pixels or 228 bytes, not for the
    // 100-pixel box. The spare 25 pixels put left at 12.
    const std::size_t stride = ThumbnailStride(75);
    std::vector<uint8_t> buffer(ThumbnailStride(100) * 100, 0xEE);
    RenderPictureThumbnail(*picture, box, buffer);
    EXPECT_EQ(box.left, 12);
    EXPECT_EQ(box.right, 87);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.bottom, 100);
    EXPECT_EQ(PixelAt(buffer, 0), kBottomLeft);
    EXPECT_EQ(PixelAt(buffer, 3 * 74), kBottomRight);
    EXPECT_EQ(PixelAt(buffer, stride * 99), kTopLeft);
    EXPECT_EQ(PixelAt(buffer, stride * 99 + 3 * 74), kTopRight);
    // The buffer has room for the whole box, so the byte after the 100 fitted rows must be
    // untouched.
    EXPECT_EQ(buffer[stride * 100], 0xEE);
}

struct TypeCase {
    const char *name;
    int type;
    std::vector<uint8_t> row; // one stored row of two pixels
    Bgr first, second;
};

TEST_F(PictureThumbnail, EveryPictureTypeIsConvertedToColour) {
    // The 16-bit samples are stored low byte first and keep their high byte: 0x34, 0x12 gives
    // 0x12. The one-bit row starts at the highest bit, so 0x40 is black, then white.
    const TypeCase cases[] = {
        {"grey", WA_GRAY, {10, 200}, {10, 10, 10}, {200, 200, 200}},
        {"palette", WA_8BIT, {1, 0}, {30, 20, 10}, {0, 0, 0}},
        {"16-bit grey", WA_16GRAY, {0x34, 0x12, 0x00, 0xAB}, {0x12, 0x12, 0x12}, {0xAB, 0xAB, 0xAB}},
        {"48-bit colour", WA_48RGB, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6}, {1, 2, 3}, {4, 5, 6}},
        {"one bit", WA_1BIT, {0x40}, {0, 0, 0}, {255, 255, 255}},
    };
    for (const TypeCase &c : cases) {
        std::vector<PALETTEENTRY> palette(256, PALETTEENTRY{0, 0, 0, 0});
        // Palette entries run red, green, blue, hence the reversed 30, 20, 10 expected above.
        palette[1] = PALETTEENTRY{10, 20, 30, 0};
        WAPtr picture(new KvWA2000::WA(c.type, 2, 1, palette.data(), false));
        uint8_t *row = picture->GetAccess()->GetWriteRow(0);
        std::copy(c.row.begin(), c.row.end(), row);
        RECT box{0, 0, 2, 1};
        std::vector<uint8_t> buffer(8, 0xEE);
        RenderPictureThumbnail(*picture, box, buffer);
        EXPECT_EQ(PixelAt(buffer, 0), c.first) << c.name;
        EXPECT_EQ(PixelAt(buffer, 3), c.second) << c.name;
        // Two pixels fill 6 of the row's 8 bytes; the padding stays as it was.
        EXPECT_EQ(buffer[6], 0xEE) << c.name;
    }
}

} // namespace
} // namespace lacewyn::testing_support
