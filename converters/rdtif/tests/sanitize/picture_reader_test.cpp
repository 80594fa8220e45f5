/*
 * Checks what the reader accepts, what it refuses and what it announces before any pixels are
 * used. The refusal table spoils a fresh copy of one valid picture per case and compares the
 * failure code and, where given, its tag and value, the same three things that errorText later
 * turns into a message. Other tests build valid pictures at the limits and compare the announced
 * layout, resolution and palette. The chain test covers files with several images, including one
 * whose directories form a loop.
 */
#include "error_text.h"
#include "read_session.h"
#include "tags.h"
#include "tiff_builder.h"
#include "tiff_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace rdtif {
namespace {

using test::Bytes;
using test::TiffBuilder;

// A valid 8-bit grey picture of 4 x 3 that each case then spoils.
TiffBuilder base() {
    return TiffBuilder::grey(4, 3, 8, Bytes(12, 0x40));
}

TEST(PictureReader, RefusesWhatItDoesNotRead) {
    struct Case {
        const char *name;
        // Runs on a fresh base() and overrides its fields, so one case cannot affect the next.
        std::function<void(TiffBuilder &)> spoil;
        int code;
        // Zero means that the case does not check the tag; the same holds for value.
        uint16_t tag = 0;
        uint32_t value = 0;
    };
    // kBadTag goes with a tag that is missing or holds an impossible value, kUnsupportedValue with
    // a value that is reported back. The first two cases lie one step outside the limits: 32752 is
    // the largest width accepted, and pictures of 3 rows are read elsewhere in these tests.
    const Case cases[] = {
        {"width 32753", [](TiffBuilder &b) { b.longs(256, {32753}); }, kBadTag, kImageWidth},
        {"height 2", [](TiffBuilder &b) { b.longs(257, {2}); }, kBadTag, kImageLength},
        {"bits 3", [](TiffBuilder &b) { b.shorts(258, {3}); }, kUnsupportedValue, kBitsPerSample, 3},
        {"bits differ",
         [](TiffBuilder &b) {
             b.shorts(258, {8, 16, 8}).shorts(262, {2}).shorts(277, {3});
         },
         kDifferentBits},
        {"photometric 7", [](TiffBuilder &b) { b.shorts(262, {7}); }, kUnsupportedValue, kPhotometric, 7},
        {"RGB of 4 bits", [](TiffBuilder &b) { b.shorts(258, {4}).shorts(262, {2}).shorts(277, {3}); },
         kBadBitsSamples},
        {"palette without ColorMap", [](TiffBuilder &b) { b.shorts(262, {3}); }, kBadTag, kColorMap},
        {"palette of 16 bits",
         [](TiffBuilder &b) {
             // Three ColorMap entries are far too few for 16 bits, but the bit depth is what must
             // be reported.
             b.shorts(258, {16}).shorts(262, {3}).shorts(320, std::vector<uint32_t>(3, 0));
         },
         kUnsupportedValue, kBitsPerSample, 16},
        {"too few samples", [](TiffBuilder &b) { b.shorts(262, {2}).shorts(277, {2}); }, kBadTag,
         kSamplesPerPixel},
        {"extra samples of 4 bits",
         [](TiffBuilder &b) {
             b.shorts(258, {4, 4}).shorts(277, {2});
         },
         kBadExtraSamples},
        {"planar configuration 3",
         [](TiffBuilder &b) {
             b.shorts(258, {8, 8}).shorts(277, {2}).shorts(284, {3});
         },
         kBadTag, kPlanarConfiguration},
        {"CCITT on 8 bits", [](TiffBuilder &b) { b.shorts(259, {2}); }, kCcittNeedsBilevel},
        {"CCITT T.6", [](TiffBuilder &b) { b.shorts(258, {1}).shorts(259, {4}); }, kCcitt2d},
        {"two-dimensional T.4", [](TiffBuilder &b) { b.shorts(258, {1}).shorts(259, {3}).longs(292, {1}); },
         kCcitt2d},
        {"T4Options 8", [](TiffBuilder &b) { b.shorts(258, {1}).shorts(259, {3}).longs(292, {8}); },
         kUnsupportedValue, kT4Options, 8},
        {"compression 6", [](TiffBuilder &b) { b.shorts(259, {6}); }, kUnsupportedValue, kCompression, 6},
        {"JPEG", [](TiffBuilder &b) { b.shorts(259, {7}); }, kJpegUnsupported},
        {"compression 9", [](TiffBuilder &b) { b.shorts(259, {9}); }, kUnsupportedValue, kCompression, 9},
        {"LZW with FillOrder 2", [](TiffBuilder &b) { b.shorts(259, {5}).shorts(266, {2}); }, kLsbFillOrder},
        {"FillOrder 3", [](TiffBuilder &b) { b.shorts(266, {3}); }, kUnsupportedValue, kFillOrder, 3},
        {"predictor 3", [](TiffBuilder &b) { b.shorts(259, {5}).shorts(317, {3}); }, kBadTag, kPredictor},
        {"YCbCr subsampled 2, 1",
         [](TiffBuilder &b) {
             // Subsampling by 2 is valid TIFF that the reader does not support, hence a code of
             // its own; the 3 in the next case is no valid factor at all and counts as a bad tag.
             b.shorts(262, {6}).shorts(277, {3}).shorts(530, {2, 1});
         },
         kSubsampledYCbCr},
        {"YCbCr subsampling 3",
         [](TiffBuilder &b) {
             b.shorts(262, {6}).shorts(277, {3}).shorts(530, {3, 1});
         },
         kBadTag, kYCbCrSubSampling},
        {"RowsPerStrip 0", [](TiffBuilder &b) { b.longs(278, {0}); }, kBadTag, kRowsPerStrip},
        {"no offsets", [](TiffBuilder &b) { b.strips({}); }, kBadTag, kStripOffsets},
        {"too few strips", [](TiffBuilder &b) { b.longs(278, {1}); }, kBadTag, kStripOffsets},
        {"tile width 0", [](TiffBuilder &b) { b.tiles({Bytes(16)}).longs(322, {0}).longs(323, {4}); },
         kBadTag, kTileWidth},
        {"tile length missing", [](TiffBuilder &b) { b.tiles({Bytes(16)}).longs(322, {16}); }, kBadTag,
         kTileLength},
        {"bilevel tiles ending inside a byte",
         [](TiffBuilder &b) {
             // A row of 12 one-bit pixels takes a byte and a half, so the second tile, needed for
             // a width of 20, would have to start in the middle of a byte.
             b.longs(256, {20}).shorts(258, {1}).tiles({Bytes(2), Bytes(2)}).longs(322, {12}).longs(323, {3});
         },
         kBadTag, kTileWidth},
        {"L*a*b*", [](TiffBuilder &b) { b.shorts(262, {8}).shorts(277, {3}).strips({Bytes(36)}); },
         kLabUnsupported},
        {"strip cut short", [](TiffBuilder &b) { b.strips({Bytes(5)}); }, kUnexpectedEof},
    };
    for (const Case &c : cases) {
        TiffBuilder b = base();
        c.spoil(b);
        // Starts with code 0 and receives the failure from readCode, so that tag and value can be
        // compared as well.
        Failure failure(0);
        EXPECT_EQ(test::readCode(b.build(), &failure), c.code) << c.name;
        if (c.tag != 0) {
            EXPECT_EQ(failure.tag(), c.tag) << c.name;
        }
        if (c.value != 0) {
            EXPECT_EQ(failure.value(), c.value) << c.name;
        }
    }
}

TEST(PictureReader, HeaderMustBeTiff) {
    Bytes file = base().build();
    // Byte 2 is the low byte of the version number 42 in a little-endian file. The two-byte file
    // below ends before that number.
    file[2] = 43;
    EXPECT_EQ(test::readCode(file), kUnknownFormat);
    EXPECT_EQ(test::readCode(Bytes{'I', 'I'}), kUnknownFormat);
}

TEST(PictureReader, AcceptsTheLargestWidthAndBigEndianFiles) {
    // 32752 one-bit pixels take 32752 / 8 = 4094 bytes a row.
    EXPECT_EQ(
        test::readWhole(TiffBuilder::grey(32752, 3, 1, Bytes(3 * 4094, 0xF0)).build()).announcement.width,
        32752u);
    const auto big = test::readWhole(TiffBuilder::grey(4, 3, 8, Bytes(12, 7), true).build());
    EXPECT_EQ(big.rows, Bytes(12, 7));
}

TEST(PictureReader, DirectoryWithMoreThan200EntriesIsRefused) {
    TiffBuilder b = base();
    // These are 200 entries on top of those base() already has, which takes the directory past the
    // limit.
    for (uint16_t tag = 40000; tag < 40200; ++tag)
        b.shorts(tag, {1});
    EXPECT_EQ(test::readCode(b.build()), kBadDirectory);
}

TEST(PictureReader, MissingPhotometricIsBlackIsZeroAndLongRowsPerStripIsCapped) {
    TiffBuilder b;
    // RowsPerStrip is far beyond the height of 100, so the single strip holds the whole picture, 4
    // * 100 = 400 bytes. Tag 262 is left out; the unchanged nines show that nothing was inverted.
    b.longs(256, {4}).longs(257, {100}).shorts(258, {8}).longs(278, {65536}).strips({Bytes(400, 9)});
    const auto d = test::readWhole(b.build());
    EXPECT_EQ(d.announcement.colourType, 0);
    EXPECT_EQ(d.rows, Bytes(400, 9));
}

TEST(PictureReader, AnnouncesColourTypeBitsAndRowLength) {
    struct Case {
        uint32_t photometric, samples, bits;
        bool planar;
        // bitsPerPixel counts the colour samples alone, bytesPerLine includes alpha as well, and
        // allSampleBits counts what the file stores. For RGB with 5 samples of 16 bits and 10
        // pixels these are 48, 10 * 4 * 2 = 80 and 80; the fifth sample is not delivered.
        uint16_t colourType, bitsPerPixel;
        uint32_t bytesPerLine;
    };
    const Case cases[] = {
        {1, 1, 1, false, 0, 1, 2},    {0, 1, 4, false, 0, 4, 5},   {1, 1, 8, false, 0, 8, 10},
        {1, 1, 16, false, 0, 16, 20}, {1, 2, 8, false, 4, 8, 20},  {1, 2, 16, false, 4, 16, 40},
        {4, 1, 8, false, 0, 8, 10},   {3, 1, 4, false, 2, 4, 5},   {3, 2, 8, false, 2, 8, 10},
        {2, 3, 8, false, 3, 24, 30},  {2, 4, 8, false, 5, 24, 40}, {2, 5, 16, false, 5, 48, 80},
        {2, 3, 16, true, 3, 48, 60},  {2, 4, 8, true, 5, 24, 40},  {5, 4, 8, false, 3, 24, 30},
        {5, 5, 16, true, 3, 48, 60},  {6, 3, 8, false, 3, 24, 30}, {6, 4, 16, false, 5, 48, 80},
    };
    for (const Case &c : cases) {
        TiffBuilder b;
        b.longs(256, {10}).longs(257, {3}).shorts(258, std::vector<uint32_t>(c.samples, c.bits));
        b.shorts(262, {c.photometric}).shorts(277, {c.samples}).shorts(284, {c.planar ? 2u : 1u});
        // The map needs one entry per index for each of three colours, so 4 bits take 3 << 4 = 48
        // entries.
        if (c.photometric == 3)
            b.shorts(320, std::vector<uint32_t>(3u << c.bits, 0));
        if (c.photometric == 6)
            b.shorts(530, {1, 1});
        // Each row is rounded up to whole bytes before the three rows are counted: 10 one-bit
        // pixels give (10 + 7) / 8 * 3 = 6. A planar strip holds one sample per pixel, and there
        // is one strip per sample.
        const size_t planeBytes = (size_t(c.planar ? 1 : c.samples) * c.bits * 10 + 7) / 8 * 3;
        b.strips(std::vector<Bytes>(c.planar ? c.samples : 1, Bytes(planeBytes)));
        const std::string name = "photometric " + std::to_string(c.photometric) + ", " +
                                 std::to_string(c.samples) + " x " + std::to_string(c.bits) +
                                 (c.planar ? " planar" : "");
        test::Decoded d;
        ASSERT_NO_THROW(d = test::readWhole(b.build())) << name;
        EXPECT_EQ(d.announcement.colourType, c.colourType) << name;
        EXPECT_EQ(d.announcement.bitsPerPixel, c.bitsPerPixel) << name;
        EXPECT_EQ(d.announcement.bytesPerLine, c.bytesPerLine) << name;
        EXPECT_EQ(d.announcement.allSampleBits, c.samples * c.bits) << name;
    }
}

TEST(PictureReader, AnnouncesResolution) {
    TiffBuilder b = base();
    // 600/2 is announced as 300. The second ratio has a denominator of 0, and its numerator is
    // taken as it stands instead of dividing.
    b.rationals(282, {600, 2}).rationals(283, {300, 0}).shorts(296, {2});
    const Announcement a = test::readWhole(b.build()).announcement;
    EXPECT_EQ(a.resolutionUnit, 2);
    EXPECT_EQ(a.xResolution, 300u);
    EXPECT_EQ(a.yResolution, 300u);
}

TEST(PictureReader, PaletteTakesHighBytesAndLeavesTheRestZero) {
    std::vector<uint32_t> map(48);
    // The high byte is i + 1 and the low byte 0x77 must vanish. The file packs 16 entries per
    // colour, while the palette gives each colour 256 places, so green entry 0 moves from 16 to
    // 256 and holds 17.
    for (uint32_t i = 0; i < 48; ++i)
        map[i] = (i + 1) << 8 | 0x77;
    TiffBuilder b = TiffBuilder::grey(4, 3, 4, Bytes(6, 0x12));
    b.shorts(262, {3}).shorts(320, map);
    const auto d = test::readWhole(b.build());
    EXPECT_EQ(d.palette[0], 1);
    EXPECT_EQ(d.palette[15], 16);
    EXPECT_EQ(d.palette[16], 0);
    EXPECT_EQ(d.palette[256], 17);
    EXPECT_EQ(d.palette[512 + 15], 48);
    EXPECT_EQ(d.palette[512 + 16], 0);
}

TEST(ImageChain, CountsDirectoriesAndStopsAtALoop) {
    const Bytes three = TiffBuilder::chain({base(), base(), base()});
    MemorySource source(three);
    EXPECT_EQ(countImages(source), 3);
    EXPECT_EQ(test::readWhole(three, 7, 2).announcement.width, 4u);
    EXPECT_EQ(test::readCode(three), 0);

    Bytes looping = three;
    MemorySource loopSource(looping);
    TiffFile file(loopSource);
    const std::vector<uint32_t> chain = file.directoryChain();
    // The last directory links back to the first.
    const uint64_t link = chain[2] + 2 + 12 * uint64_t(file.u16(chain[2]));
    std::memcpy(looping.data() + link, &chain[0], 4);
    // The loop must end the count at the first directory seen before, not add to it.
    EXPECT_EQ(countImages(loopSource), 3);
    uint8_t palette[768];
    try {
        // Images are numbered from 0, so 3 is one past the last. The constructor itself has to
        // throw.
        ReadSession session(std::make_unique<MemorySource>(looping), 3, palette);
        ADD_FAILURE() << "read an image beyond the chain";
    } catch (const Failure &f) {
        EXPECT_EQ(f.code(), kWrongImageNumber);
    }
}

TEST(ErrorText, FillsInTagAndValueAndTheFileTitle) {
    // The value appears in decimal and as four hex digits, and a carriage return parts the message
    // from the title.
    EXPECT_EQ(errorText(kUnsupportedValue, kCompression, 6, "scan.tif"),
              "Unsupported Compression value 6 (0006h)\rscan.tif");
    EXPECT_EQ(errorText(kBadTag, kImageWidth, 0, "a.tif"), "Bad or Missing TIFF Tag ImageWidth\ra.tif");
    EXPECT_EQ(errorText(99, 0, 0, "scan.tif"), "Unknown TIFF Reader Error\rscan.tif");
    EXPECT_EQ(errorText(kSubsampledYCbCr, 0, 0, ""), "Subsampled YCbCr unsupported\r");
    // The result is cut to 259 characters in all, so a long title loses its end and the message
    // stays whole.
    EXPECT_EQ(errorText(kBadLzwCode, 0, 0, std::string(259, 'x').c_str()).size(), 259u);
}

} // namespace
} // namespace rdtif
