/*
 * Reads small TIFF files built in memory and compares the delivered rows with values worked out by
 * hand. Most pictures come from colour() and are 3 x 3 with one pixel repeated nine times, so the
 * expected result is again one repeated pixel. They go through readWhole, which runs decoding and
 * pixel conversion together. BandsMustFollowOneAnother drives a ReadSession itself, in the order
 * constructor, setup, readBand.
 */
#include "pixel_convert.h"
#include "read_session.h"
#include "tiff_builder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace rdtif {
namespace {

using test::Bytes;
using test::TiffBuilder;

// Copies the bytes as they lie, so the values are in machine order. The byte count must be even,
// because the vector has room for whole pairs only.
std::vector<uint16_t> samples16(const Bytes &bytes) {
    std::vector<uint16_t> v(bytes.size() / 2);
    std::memcpy(v.data(), bytes.data(), bytes.size());
    return v;
}

TiffBuilder colour(uint32_t photometric, uint32_t samples, uint32_t bits, Bytes data, uint32_t width = 3) {
    TiffBuilder b;
    b.longs(256, {width}).longs(257, {3}).shorts(258, std::vector<uint32_t>(samples, bits));
    b.shorts(262, {photometric}).shorts(277, {samples}).strips({std::move(data)});
    // TIFF's default for YCbCr is subsampled chroma, which the reader refuses, so full resolution
    // has to be written out.
    if (photometric == 6)
        b.shorts(530, {1, 1});
    return b;
}

Bytes repeated(const Bytes &pixel, size_t times) {
    Bytes out;
    for (size_t i = 0; i < times; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

TEST(BandReader, SixteenBitBigEndianComesOutInMachineOrder) {
    const Bytes big = repeated({0x12, 0x34}, 12);
    for (uint32_t compression : {1u, 32773u}) {
        Bytes data = big;
        if (compression == 32773u) {
            // One PackBits literal run: the count byte holds the length less one, here 23 for 24
            // bytes.
            data = {uint8_t(big.size() - 1)};
            data.insert(data.end(), big.begin(), big.end());
        }
        TiffBuilder b = TiffBuilder::grey(4, 3, 16, data, true);
        b.shorts(259, {compression});
        EXPECT_EQ(samples16(test::readWhole(b.build()).rows), std::vector<uint16_t>(12, 0x1234))
            << compression;
    }
}

TEST(BandReader, FiveSampleRgbTakesAlphaFromTheFourthSample) {
    const auto d = test::readWhole(colour(2, 5, 8, repeated({1, 2, 3, 4, 5}, 9)).build());
    EXPECT_EQ(d.announcement.colourType, 5);
    EXPECT_EQ(d.rows, repeated({1, 2, 3, 4}, 9));
}

TEST(BandReader, GreyWithAlphaKeepsTwoSamples) {
    const auto d = test::readWhole(colour(1, 3, 16, repeated({1, 0, 2, 0, 3, 0}, 9)).build());
    EXPECT_EQ(samples16(d.rows),
              (std::vector<uint16_t>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}));
}

TEST(BandReader, CmykBecomesRgb) {
    struct Case {
        Bytes cmyk;
        Bytes rgb;
    };
    // The last case tells a product from a subtraction: red is (255 - 100) * (255 - 51) / 255 =
    // 124, where 255 - 100 - 51 would give 104.
    const Case cases[] = {
        {{0, 0, 0, 0}, {255, 255, 255}},
        {{0, 0, 0, 255}, {0, 0, 0}},
        {{255, 0, 0, 0}, {0, 255, 255}},
        {{100, 50, 0, 51}, {124, 164, 204}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(test::readWhole(colour(5, 4, 8, repeated(c.cmyk, 9)).build()).rows, repeated(c.rgb, 9));
        // Planar: one strip per ink.
        TiffBuilder planar = colour(5, 4, 8, {});
        planar.shorts(284, {2}).strips(
            {Bytes(9, c.cmyk[0]), Bytes(9, c.cmyk[1]), Bytes(9, c.cmyk[2]), Bytes(9, c.cmyk[3])});
        EXPECT_EQ(test::readWhole(planar.build()).rows, repeated(c.rgb, 9));
    }
    const Bytes wide = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(samples16(test::readWhole(colour(5, 4, 16, repeated(wide, 9)).build()).rows),
              samples16(repeated({0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 9)));
}

TEST(BandReader, YCbCrBecomesRgb) {
    struct Case {
        Bytes ycbcr;
        Bytes rgb;
    };
    // Results are clamped to 0..255. For 0, 0, 0 red and blue fall below zero and become 0, yet
    // green is 134, so green must be worked out before the other two are clamped.
    const Case cases[] = {
        {{128, 128, 128}, {128, 128, 128}}, {{255, 128, 128}, {255, 255, 255}}, {{0, 128, 128}, {0, 0, 0}},
        {{76, 85, 255}, {253, 0, 0}},       {{0, 0, 0}, {0, 134, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(test::readWhole(colour(6, 3, 8, repeated(c.ycbcr, 9)).build()).rows, repeated(c.rgb, 9));
    // 16-bit samples centre on 32767; the integer constants (436 - 130 - 49 = 257) lift green.
    const Bytes grey16 = {0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F};
    // Green is 32767 * 257 / 256 = 32894, or 0x807E, while red and blue stay at 32767.
    EXPECT_EQ(samples16(test::readWhole(colour(6, 3, 16, repeated(grey16, 9)).build()).rows),
              samples16(repeated({0xFF, 0x7F, 0x7E, 0x80, 0xFF, 0x7F}, 9)));
}

TEST(BandReader, YCbCrCoefficientsFromTheFileApply) {
    TiffBuilder b = colour(6, 3, 8, repeated({100, 128, 200}, 9));
    // The usual weight of 0.299 for red would give about 200 instead.
    b.rationals(529, {85, 256, 85, 256, 86, 256});
    // KR = 512 - 170 = 342: R = 100 + 342 * 72 / 256 = 196.
    EXPECT_EQ(test::readWhole(b.build()).rows[0], 196);
}

TEST(BandReader, WhiteIsZeroIsInvertedExceptCcittAndAlpha) {
    TiffBuilder lzw = TiffBuilder::grey(3, 3, 8, test::lzwEncode(repeated({0, 255, 10}, 3)));
    lzw.shorts(259, {5}).shorts(262, {0});
    EXPECT_EQ(test::readWhole(lzw.build()).rows, repeated({255, 0, 245}, 3));

    TiffBuilder alpha = colour(0, 2, 8, repeated({10, 20}, 9));
    EXPECT_EQ(test::readWhole(alpha.build()).rows, repeated({245, 20}, 9));

    TiffBuilder ccitt = TiffBuilder::grey(3, 3, 1, {0x80, 0x80, 0x80}); // white 3 in each row
    ccitt.shorts(259, {2}).shorts(262, {0});
    // White already comes out of the decoder as 1 bits, so one more inversion would turn the
    // picture black.
    EXPECT_EQ(test::readWhole(ccitt.build()).rows, Bytes(3, 0xFF));
}

TEST(BandReader, TiledRowsCarryTheTilePadding) {
    // 20 x 3 RGB in two 16 x 16 tiles: every delivered row is 32 pixels long.
    Bytes left(16 * 16 * 3), right(16 * 16 * 3);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = uint8_t(i);
        right[i] = uint8_t(i + 100);
    }
    TiffBuilder b;
    b.longs(256, {20}).longs(257, {3}).shorts(258, {8, 8, 8}).shorts(262, {2}).shorts(277, {3});
    b.longs(322, {16}).longs(323, {16}).tiles({left, right});
    const auto d = test::readWhole(b.build(), 2);
    ASSERT_EQ(d.announcement.bytesPerLine, 96u);
    // A tile row is 16 * 3 = 48 bytes, so the right tile starts at byte 48 of each 96-byte row.
    for (uint32_t row = 0; row < 3; ++row) {
        EXPECT_TRUE(
            std::equal(left.begin() + row * 48, left.begin() + row * 48 + 48, d.rows.begin() + row * 96));
        EXPECT_TRUE(std::equal(right.begin() + row * 48, right.begin() + row * 48 + 48,
                               d.rows.begin() + row * 96 + 48));
    }
}

TEST(BandReader, PlanarRgbIsInterleaved) {
    TiffBuilder b = colour(2, 3, 8, {});
    // Strips are stored plane by plane. With two rows to a strip, each plane has a strip of 6
    // bytes and one of 3 for the last row.
    b.shorts(284, {2}).longs(278, {2}).strips(
        {Bytes(6, 1), Bytes(3, 1), Bytes(6, 2), Bytes(3, 2), Bytes(6, 3), Bytes(3, 3)});
    EXPECT_EQ(test::readWhole(b.build(), 2).rows, repeated({1, 2, 3}, 9));
}

TEST(BandReader, PaletteWithExtraSamplesKeepsTheIndex) {
    TiffBuilder b = colour(3, 2, 8, repeated({7, 99}, 9));
    b.shorts(320, std::vector<uint32_t>(768, 0));
    const auto d = test::readWhole(b.build());
    EXPECT_EQ(d.announcement.colourType, 2);
    EXPECT_EQ(d.rows, Bytes(9, 7));
}

TEST(BandReader, StripsApartAreReadOneByOne) {
    TiffBuilder b = TiffBuilder::grey(4, 3, 8, {});
    // The gap keeps the second strip from starting where the first ends; one continuous read would
    // put gap bytes into the rows.
    b.longs(278, {2}).strips({Bytes(8, 1), Bytes(4, 2)}).gapBetweenStrips(5);
    EXPECT_EQ(test::readWhole(b.build(), 3).rows, (Bytes{1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2}));
}

TEST(BandReader, BandsMustFollowOneAnother) {
    const Bytes file = TiffBuilder::grey(4, 6, 8, Bytes(24, 1)).build();
    uint8_t palette[768];
    Bytes band(4 * 6);
    struct Case {
        uint32_t first, rows;
    };
    // With setup(3) and a height of 6 these are a start other than row 0, an empty band, four rows
    // where three were set up, and a band from row 4 that would end at row 7.
    for (Case c : {Case{1, 2}, Case{0, 0}, Case{0, 4}, Case{4, 3}}) {
        ReadSession session(std::make_unique<MemorySource>(file), 0, palette);
        session.setup(3);
        // Two valid bands bring the session to row 4, so the start is right and only the length is
        // wrong.
        if (c.first == 4) {
            session.readBand(0, 3, band.data());
            session.readBand(3, 1, band.data());
        }
        try {
            session.readBand(c.first, c.rows, band.data());
            ADD_FAILURE() << c.first << " " << c.rows;
        } catch (const Failure &f) {
            EXPECT_EQ(f.code(), kUnknownError);
        }
    }
}

TEST(BandReader, TooManyDecodersRunOutOfMemory) {
    // 32752 tile columns of LZW tables would take far more than the reader allows itself.
    TiffBuilder b;
    // Tiles one pixel wide give one tile column per pixel. The width is the largest the reader
    // accepts, so the failure cannot come from the ImageWidth check.
    b.longs(256, {32752}).longs(257, {3}).shorts(258, {8}).shorts(259, {5}).longs(322, {1}).longs(323, {3});
    b.tiles(std::vector<Bytes>(32752, Bytes{0x80, 0x00, 0x40, 0x20}));
    EXPECT_EQ(test::readCode(b.build()), kOutOfMemory);
}

} // namespace
} // namespace rdtif
