/*
 * Checks the flat helpers by their answers and by the pixels they leave behind. Tests that write
 * pixels do so through an accessor or band, delete it, and then read through a fresh accessor.
 * Image releases the work areas at the end of each scope.
 */
#include <wahelpers/wa_helpers.h>

#include <gtest/gtest.h>

#include <tuple>

using namespace KvWA2000;

namespace {

// Owns one reference and releases it even when an ASSERT leaves the test early. A null from a
// failed creation is fine, as WARelease accepts it. Don't copy an Image: both copies would release
// the same reference.
struct Image {
    ReadWriteWA *wa;
    explicit Image(ReadWriteWA *created) : wa(created) {}
    ~Image() { WARelease(wa); }
};

TEST(WaHelpers, CreateAnswersNullForBadSizesAndTypes) {
    for (auto [type, width, height] :
         {std::tuple<int, int, int>{WA_RGB, 0, 5}, std::tuple<int, int, int>{WA_RGB, 5, 0},
          std::tuple<int, int, int>{5, 5, 5}, std::tuple<int, int, int>{WA_48RGB, 0x7FFFFFFF, 1}})
        EXPECT_EQ(WACreate(type, width, height, nullptr), nullptr) << type << " " << width << "x" << height;
}

TEST(WaHelpers, CreateTakesPalettePlanesAndHandsOverOneReference) {
    char planes[768] = {};
    // Entry 3 has its red at 3, its green at 256 + 3 and its blue at 512 + 3.
    planes[3] = 10;
    planes[256 + 3] = 20;
    planes[512 + 3] = 30;
    Image image(WACreate(WA_8BIT, 4, 4, planes));
    ASSERT_NE(image.wa, nullptr);
    EXPECT_FALSE(image.wa->IsShared());
    PALETTEENTRY entry{};
    image.wa->GetPaletteEntries(3, 1, &entry);
    EXPECT_EQ(entry.peGreen, 20);
}

TEST(WaHelpers, GetInfoFillsTheRecordWhenGiven) {
    Image image(WACreate(WA_RGB, 7, 3, nullptr));
    WAINFO info{};
    EXPECT_EQ(WAGetInfo(image.wa, &info), 1);
    // Seven pixels of three bytes are 21, padded to the next multiple of four.
    EXPECT_EQ(info.bytesPerLine, 24);
    EXPECT_EQ(info.planes, 1);
    EXPECT_EQ(WAGetInfo(image.wa, nullptr), 1);
    EXPECT_EQ(WAGetInfo(nullptr, &info), 0);
}

TEST(WaHelpers, WritableRowUnsharesSoADuplicateKeepsItsPixels) {
    Image image(WACreate(WA_GRAY, 8, 8, nullptr));
    Image duplicate(WADuplicate(image.wa));
    ASSERT_NE(duplicate.wa, nullptr);
    WAPIX *pix = WAPixCreate(image.wa, 1);
    ASSERT_NE(pix, nullptr);
    WAPixRowAddress(2, pix)[1] = 200;
    WAPixDelete(pix);

    WAPIX *reader = WAPixCreate(duplicate.wa, 0);
    // Starts at 7 so that the 0 expected below shows the pixel was really read.
    unsigned short value = 7;
    EXPECT_EQ(WAPixGetPixel(1, 2, &value, nullptr, nullptr, reader), 1);
    EXPECT_EQ(value, 0);
    WAPixDelete(reader);
}

TEST(WaHelpers, PixelAccessorsAnswerNullOrZeroWithoutAnImage) {
    EXPECT_EQ(WAPixCreate(nullptr, 1), nullptr);
    EXPECT_EQ(WAPixRowAddress(0, nullptr), nullptr);
    unsigned short value = 0;
    EXPECT_EQ(WAPixGetPixel(0, 0, &value, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(WADuplicate(nullptr), nullptr);
    WAPixDelete(nullptr);
    WABandDelete(nullptr);
    WARelease(nullptr);
}

TEST(WaHelpers, PixelsAndRowsOutsideTheImage) {
    Image image(WACreate(WA_RGB, 4, 4, nullptr));
    WAPIX *pix = WAPixCreate(image.wa, 0);
    unsigned short c[3] = {1, 2, 3};
    // Column 4 is just outside, yet the answer is 1 and the values stay as they were; only the row
    // address reports the miss with null.
    EXPECT_EQ(WAPixGetPixel(4, 0, &c[0], &c[1], &c[2], pix), 1);
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[2], 3);
    EXPECT_EQ(WAPixRowAddress(4, pix), nullptr);
    EXPECT_EQ(WAPixRowAddress(-1, pix), nullptr);
    WAPixDelete(pix);
}

TEST(WaHelpers, CopyRectUsesTheLowSixteenBitsOfTheCode) {
    Image src(WACreate(WA_1BIT, 8, 1, nullptr));
    Image dst(WACreate(WA_1BIT, 8, 1, nullptr));
    WAPIX *writer = WAPixCreate(src.wa, 1);
    WAPixRowAddress(0, writer)[0] = 0xF0;
    WAPixDelete(writer);
    POINT origin{0, 0};
    // The mask drops 0x10000 and leaves code 12, which copies the source bits unchanged.
    EXPECT_EQ(WACopyRect(dst.wa, &origin, src.wa, &origin, 8, 1, 0x10000 + 12), 1);
    WAPIX *reader = WAPixCreate(dst.wa, 0);
    EXPECT_EQ(WAPixRowAddress(0, reader)[0], 0xF0);
    WAPixDelete(reader);
    EXPECT_EQ(WACopyRect(dst.wa, nullptr, src.wa, &origin, 8, 1, 12), 0);
    EXPECT_EQ(WACopyRect(dst.wa, &origin, src.wa, &origin, 0, 1, 12), 0);
}

TEST(WaHelpers, BandsWriteBackOrDiscardAsTheirFlagsSay) {
    Image image(WACreate(WA_GRAY, 4, 300, nullptr));
    // The discarding case must run first: after the writing one, row 260 would already hold 52 and
    // not 0.
    for (auto [flags, kept] : {std::pair{0, false}, std::pair{2, true}}) {
        WABandHolder *band = WAGetBand(image.wa, 250, 20, static_cast<unsigned short>(flags));
        ASSERT_NE(band, nullptr);
        (*band)->GetAddress()[4 * 10] = static_cast<unsigned char>(50 + flags);
        WABandDelete(band);
        WAPIX *reader = WAPixCreate(image.wa, 0);
        // The band begins at row 250 with four bytes a row, so its byte 40 is the first pixel of
        // row 260. Flags 2 stored 50 + 2.
        EXPECT_EQ(WAPixRowAddress(260, reader)[0], kept ? 52 : 0);
        WAPixDelete(reader);
    }
    // Rows 290 to 300 are asked for, but the last one is 299.
    EXPECT_EQ(WAGetBand(image.wa, 290, 11, 0), nullptr);
    EXPECT_EQ(WAGetBand(nullptr, 0, 1, 0), nullptr);
}

} // namespace
