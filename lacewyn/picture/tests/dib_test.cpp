/*
 * Checks the packed bitmap class: a header, an optional colour table and bottom-up rows in one
 * block. Tests build a bitmap from sizes, an image, another bitmap or a raw block, then read the
 * header fields and single bytes at computed offsets. Bad arguments are reported by exceptions
 * whose exact texts are compared.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <stdexcept>
#include <string>
#include <vector>

#include "lacewyn/picture/dib.h"
#include "lacewyn/picture/dib_header.h"

namespace lacewyn {

namespace {

// The expected messages contain a run of eight tabs, kept here so that it can be seen and counted.
const std::string kTabs(8, '\t');

// Returns the message of an invalid_argument, or a fixed text when nothing is thrown, so a missing
// exception shows up as a text mismatch. Other exception types pass through and fail the test.
std::string ErrorOf(const std::function<void()> &make) {
    try {
        make();
    } catch (const std::invalid_argument &e) {
        return e.what();
    }
    return "no exception";
}

TEST(CDib, RejectsBadArgumentsWithItsOwnTexts) {
    const RGBQUAD table[256] = {};
    const std::string empty = "invalid width or height argument: " + kTabs + " trying to create an empty dib";
    const std::string bits = "invalid argument: " + kTabs + " unsupported bits per pixel";
    EXPECT_EQ(ErrorOf([&] { CDib::Create(0, 10, 24, table); }), empty);
    EXPECT_EQ(ErrorOf([&] { CDib::Create(10, 0, 24, table); }), empty);
    EXPECT_EQ(ErrorOf([&] { CDib::Create(10, 10, 16, table); }), bits);
    EXPECT_EQ(ErrorOf([&] { CDib::Create(10, 10, 8, nullptr); }), "invalid palette argument");
    EXPECT_EQ(ErrorOf([&] { CDib dib(QImage{}); }), "invalid Bitmap");
    // The cast picks the pointer constructor, since a bare nullptr would not name a type.
    EXPECT_EQ(ErrorOf([&] { CDib dib(static_cast<const CDib *>(nullptr)); }),
              "invalid src argument: NULL pointer");
    EXPECT_EQ(ErrorOf([&] { CDib dib(std::span<uint8_t>{}, true); }), "invalid pbmi argument: NULL pointer");
    std::vector<uint8_t> shortHeader(40, 0);
    // The header's size field starts at byte 0 with its low byte, so this claims 39, one short of
    // the 40 that are needed.
    shortHeader[0] = 39;
    EXPECT_EQ(ErrorOf([&] { CDib dib(shortHeader, true); }), "invalid pbmi argument");
}

TEST(CDib, CreateLaysOutHeaderTableAndRows) {
    RGBQUAD table[16];
    for (int i = 0; i < 16; ++i)
        table[i] = {static_cast<BYTE>(i), static_cast<BYTE>(2 * i), static_cast<BYTE>(3 * i), 99};
    const CDib dib = CDib::Create(5, 3, 4, table);
    const BITMAPINFOHEADER header = dib.Header();
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biBitCount, 4);
    EXPECT_EQ(header.biClrUsed, 16u);
    EXPECT_EQ(header.biClrImportant, 16u);
    // Five 4-bit pixels need 20 bits, or 3 bytes, padded to a stride of 4; three rows make 12.
    EXPECT_EQ(header.biSizeImage, 12u);
    EXPECT_EQ(dib.Stride(), 4u);
    ASSERT_EQ(dib.ColourTable().size(), 16u);
    // The table's fields run blue, green, red, so entry 5 has red 3 * 5 = 15.
    EXPECT_EQ(dib.ColourTable()[5].rgbRed, 15);
    EXPECT_EQ(dib.ColourTable()[5].rgbReserved, 0); // the fourth byte is not copied
    EXPECT_EQ(dib.Packed().size(), 40u + 64u + 12u);
    EXPECT_EQ(CDib::Create(7, 2, 24, nullptr).Header().biClrUsed, 0u);
    // Seven pixels take 21 bytes, rounded up to 24.
    EXPECT_EQ(CDib::Create(7, 2, 24, nullptr).Stride(), 24u);
}

TEST(CDib, FlipLeavesTheMiddleRowOfAnOddHeight) {
    CDib dib = CDib::Create(1, 3, 24, nullptr);
    for (int row = 0; row < 3; ++row)
        dib.Bits()[row * dib.Stride()] = static_cast<uint8_t>(10 + row);
    EXPECT_EQ(dib.FlipVertical(), 1);
    EXPECT_EQ(dib.Bits()[0], 12);
    EXPECT_EQ(dib.Bits()[dib.Stride()], 11);
    EXPECT_EQ(dib.Bits()[2 * dib.Stride()], 10);
}

TEST(CDib, ImageBecomesBottomUpBgrWithPixelsPerMetre) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.setDotsPerMeterX(2835); // 72 dpi
    image.setDotsPerMeterY(2835);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgb(10 * x + 100 * y, 1 + x, 2 + y));
    const CDib dib(image);
    const BITMAPINFOHEADER header = dib.Header();
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biWidth, 3);
    EXPECT_EQ(header.biHeight, 2);
    EXPECT_EQ(header.biXPelsPerMeter, 2835);
    EXPECT_EQ(header.biYPelsPerMeter, 2835);
    // DIB row 0 is the image's bottom row (y = 1); pixels are blue, green, red.
    const uint8_t *bottom = dib.Bits();
    EXPECT_EQ(bottom[0], 3);
    EXPECT_EQ(bottom[1], 1);
    EXPECT_EQ(bottom[2], 100);
    const uint8_t *top = dib.Bits() + dib.Stride();
    // Pixel 2 of the image's top row has red 10 * 2 = 20 and blue 2, and red is the third byte of
    // a pixel.
    EXPECT_EQ(top[3 * 2 + 2], 20);
    EXPECT_EQ(top[3 * 2 + 0], 2);
}

TEST(CDib, CopiesAreDeepAndWrapsShareTheBlock) {
    CDib original = CDib::Create(2, 2, 24, nullptr);
    original.Bits()[0] = 7;
    CDib copy(original);
    copy.Bits()[0] = 9;
    EXPECT_EQ(original.Bits()[0], 7);

    std::vector<uint8_t> block(original.Packed().begin(), original.Packed().end());
    // With false the bitmap works directly on the caller's block, which must outlive it. Offset 40
    // is the first pixel byte, because a 24-bit bitmap made here has no colour table.
    CDib wrapped(block, false);
    wrapped.Bits()[0] = 42;
    EXPECT_EQ(block[40], 42);
    CDib copied(block, true);
    copied.Bits()[0] = 1;
    EXPECT_EQ(block[40], 42);
}

TEST(CDib, ResizeStretchesIntoTwentyFourBits) {
    const RGBQUAD table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    CDib dib = CDib::Create(4, 4, 1, table);
    // Set bits select entry 1, white. The stride is 4 bytes, so this fills the padding too.
    std::fill(dib.Bits(), dib.Bits() + 4 * dib.Stride(), 0xFF); // all white
    EXPECT_TRUE(dib.Resize(4, 4));
    EXPECT_EQ(dib.Header().biBitCount, 1); // same size: unchanged
    ASSERT_TRUE(dib.Resize(2, 3));
    EXPECT_EQ(dib.Header().biBitCount, 24);
    EXPECT_EQ(dib.Header().biWidth, 2);
    EXPECT_EQ(dib.Header().biHeight, 3);
    EXPECT_EQ(dib.Bits()[0], 255);
    // The new stride is 2 * 3 = 6 rounded up to 8, so this is the last byte of the last pixel in
    // the third row.
    EXPECT_EQ(dib.Bits()[2 * dib.Stride() + 5], 255);
    EXPECT_FALSE(dib.Resize(0, 3));
}

} // namespace

} // namespace lacewyn
