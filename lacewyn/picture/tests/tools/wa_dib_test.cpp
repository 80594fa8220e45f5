/*
 * Checks the making of device-independent bitmaps from work areas, as a cut-out rectangle or
 * scaled to fit a box, and from a screen bitmap. Pattern fills a picture of the wanted type, and
 * DibPixelAt and PicturePixelAt reduce a pixel on either side to the same short list of numbers,
 * so one comparison serves all types. The result is a byte vector holding header, colour table and
 * rows in that order; an empty one means failure and has to be ruled out before HeaderOf reads
 * from it.
 */
#include <lacewyn/picture/wa_dib.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <cstring>

namespace {

using KvWA2000::Ptr;
using KvWA2000::WA;
using lacewyn::BitmapToDIB24;
using lacewyn::WARectToDIB;
using lacewyn::WAToFittedDIB;

// Copies the header out instead of casting the byte pointer, so alignment does not matter. The
// vector must hold at least a full header.
BITMAPINFOHEADER HeaderOf(const std::vector<uint8_t> &dib) {
    BITMAPINFOHEADER header{};
    std::memcpy(&header, dib.data(), sizeof header);
    return header;
}

// Each pixel of every type a function of x and y, so a wrong row or column shows.
Ptr<WA> Pattern(int type, int width, int height) {
    PALETTEENTRY palette[256];
    // The three channels differ for nearly all entries, so swapped colours show: entry 200 is red
    // 200, green 55, blue 100.
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
    Ptr<WA> wa = new WA(type, width, height, palette, false);
    auto access = wa->GetAccess();
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < wa->GetBPLine(); ++i)
            access->GetWriteRow(y)[i] = static_cast<uint8_t>(y * 37 + i * 11 + 5);
    wa->SetDPI(300, 150, nullptr, nullptr);
    return wa;
}

// DIB pixel (c, j) as index, grey or blue, green, red.
std::vector<int> DibPixelAt(const std::vector<uint8_t> &dib, int c, int j) {
    const BITMAPINFOHEADER h = HeaderOf(dib);
    // DIB rows are padded to a multiple of four bytes: 14 pixels of 24 bits take 42 bytes and a
    // stride of 44.
    const size_t stride = (static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    // Counting back from the end finds the rows without knowing the length of the colour table.
    // Row 0 is the first one stored, which the tests match with the smallest y of the rectangle.
    const uint8_t *row = dib.data() + dib.size() - stride * h.biHeight + stride * j;
    switch (h.biBitCount) {
    case 1:
        return {(row[c / 8] >> (7 - c % 8)) & 1};
    case 4:
        return {(row[c / 2] >> (c % 2 ? 0 : 4)) & 15};
    case 8:
        return {row[c]};
    default:
        return {row[3 * c], row[3 * c + 1], row[3 * c + 2]};
    }
}

std::vector<int> PicturePixelAt(WA &wa, int x, int y) {
    const uint8_t *row = wa.GetReadAccess()->GetReadRow(y);
    switch (wa.GetType()) {
    case 1:
        return {(row[x / 8] >> (7 - x % 8)) & 1};
    case 2:
        return {(row[x / 2] >> (x % 2 ? 0 : 4)) & 15};
    case 4:
    case 8:
        return {row[x]};
    case 32:
        // A 16-bit sample is low byte first and the 8-bit DIB keeps its high byte, hence the odd
        // offset; the 48-bit case below does the same for its three words.
        return {row[2 * x + 1]};
    case 16:
        return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
    default:
        return {row[6 * x + 1], row[6 * x + 3], row[6 * x + 5]};
    }
}

TEST(WARectToDIB, EveryTypeHoldsTheRectangleFromItsByteStart) {
    struct Case {
        int type, bits, colours, left;
    };
    // The last number is the column where the DIB really begins. The rectangle starts at 3, but
    // packed pixels can only be cut at a byte: column 0 for 1 bit, giving width 17, and column 2
    // for 4 bits, giving 15. The other types start at 3 and are 14 wide.
    for (const Case c : {Case{1, 1, 2, 0},
                         {2, 4, 16, 2},
                         {4, 8, 256, 3},
                         {8, 8, 256, 3},
                         {32, 8, 256, 3},
                         {16, 24, 0, 3},
                         {64, 24, 0, 3}}) {
        const Ptr<WA> picture = Pattern(c.type, 21, 9);
        const std::vector<uint8_t> dib = WARectToDIB(picture.get(), RECT{3, 2, 17, 7});
        ASSERT_FALSE(dib.empty()) << c.type;
        const BITMAPINFOHEADER h = HeaderOf(dib);
        EXPECT_EQ(h.biBitCount, c.bits) << c.type;
        EXPECT_EQ(h.biClrUsed, static_cast<DWORD>(c.colours)) << c.type;
        EXPECT_EQ(h.biXPelsPerMeter, 11811) << c.type; // 300 dpi
        // 150 dpi is 150 / 0.0254 = 5905.5 pixels per metre, so the value is rounded and not cut.
        EXPECT_EQ(h.biYPelsPerMeter, 5906) << c.type;
        EXPECT_EQ(h.biWidth, 17 - c.left) << c.type;
        EXPECT_EQ(h.biHeight, 5) << c.type;
        for (int j = 0; j < 5; ++j)
            for (int x = 0; x < h.biWidth; ++x)
                ASSERT_EQ(DibPixelAt(dib, x, j), PicturePixelAt(*picture, c.left + x, 2 + j))
                    << c.type << " at " << x << "," << j;
    }
}

TEST(WARectToDIB, GreyRampForGreyAndPaletteForPaletteTypes) {
    const std::vector<uint8_t> grey = WARectToDIB(Pattern(32, 2, 2).get(), RECT{0, 0, 2, 2});
    const std::vector<uint8_t> indexed = WARectToDIB(Pattern(4, 2, 2).get(), RECT{0, 0, 2, 2});
    // Offset of colour table entry 200, at four bytes an entry.
    const size_t entry = sizeof(BITMAPINFOHEADER) + 4 * 200;
    EXPECT_EQ(std::vector<int>(grey.begin() + entry, grey.begin() + entry + 4),
              (std::vector<int>{200, 200, 200, 0}));
    // The table stores blue, green, red, the reverse of the palette's own order.
    EXPECT_EQ(std::vector<int>(indexed.begin() + entry, indexed.begin() + entry + 4),
              (std::vector<int>{100, 55, 200, 0}));
}

TEST(WARectToDIB, OutsideRectanglesAndOtherTypesGiveNothing) {
    // The left edge 5 lies beyond a picture 4 wide, so nothing is left to copy.
    EXPECT_TRUE(WARectToDIB(Pattern(16, 4, 4).get(), RECT{5, 0, 9, 3}).empty());
    EXPECT_TRUE(WARectToDIB(nullptr, RECT{0, 0, 1, 1}).empty());
}

TEST(WAToFittedDIB, TallAndWidePicturesFitInsideTheBox) {
    struct Case {
        int w, h, boxW, boxH, outW, outH;
    };
    // The smaller of the two scales wins and fractions are dropped: 100 by 400 in a box of 50
    // shrinks by 8 to 12 by 50. Small pictures are enlarged, 10 by 10 to 20 by 20, and a side that
    // would vanish is kept at 1, as for 1000 by 1.
    for (const Case c : {Case{100, 400, 50, 50, 12, 50},
                         {400, 100, 50, 50, 50, 12},
                         {10, 10, 30, 20, 20, 20},
                         {1000, 1, 10, 10, 10, 1},
                         {1, 1000, 10, 10, 1, 10}}) {
        const std::vector<uint8_t> dib = WAToFittedDIB(Pattern(8, c.w, c.h).get(), SIZE{c.boxW, c.boxH});
        ASSERT_FALSE(dib.empty());
        EXPECT_EQ(HeaderOf(dib).biWidth, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(HeaderOf(dib).biHeight, c.outH) << c.w << "x" << c.h;
    }
}

TEST(WAToFittedDIB, SamplesEveryTypeNearestNeighbour) {
    for (int type : {1, 2, 4, 8, 16, 32, 64}) {
        const Ptr<WA> picture = Pattern(type, 40, 20);
        // Fitting 40 by 20 into 20 by 20 halves it exactly, so DIB pixel (c, j) must be picture
        // pixel (2c, 2j), with no rounding in doubt and no blending of neighbours.
        const std::vector<uint8_t> dib = WAToFittedDIB(picture.get(), SIZE{20, 20});
        ASSERT_EQ(HeaderOf(dib).biWidth, 20);
        ASSERT_EQ(HeaderOf(dib).biHeight, 10);
        for (int j = 0; j < 10; ++j)
            for (int c = 0; c < 20; ++c)
                ASSERT_EQ(DibPixelAt(dib, c, j), PicturePixelAt(*picture, 2 * c, 2 * j)) << type;
    }
}

TEST(BitmapToDIB24, AScreenBitmapBecomesATwentyFourBitDib) {
    int argc = 1;
    char name[] = "wa_dib_test";
    char *argv[] = {name};
    // A QPixmap needs a living QGuiApplication, and that keeps references to argc and argv, so
    // both are declared before it and outlive it.
    QGuiApplication app(argc, argv);
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    const std::vector<uint8_t> dib = BitmapToDIB24(QPixmap::fromImage(image));
    ASSERT_FALSE(dib.empty());
    EXPECT_EQ(HeaderOf(dib).biBitCount, 24);
    // The fill is red 10, green 20, blue 30, and the DIB stores blue first. Pixel (2, 1) is the
    // last one, so it also depends on the stride of 12 for 9 bytes of pixels.
    EXPECT_EQ(DibPixelAt(dib, 2, 1), (std::vector<int>{30, 20, 10}));
}

} // namespace
