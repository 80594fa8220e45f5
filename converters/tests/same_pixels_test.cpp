// Every kind of JPEG and PNG the converters read arrives with the pixels the program has always
// shown for it (Qt's decoders read them before), at the size and resolution the file gives.
#include "converter_fixtures.h"

#include <gtest/gtest.h>

namespace converters::test {
namespace {

using SamePixels = LibraryConverterTest;

// Qt's decoding of each generated file is the reference, so a mismatch points at the converter and
// not at the tool that wrote the file. Both sides are compared as 24-bit red, green, blue with
// alpha left out.
TEST_F(SamePixels, EveryKindOfFileReadsAsQtDecodesIt) {
    struct SamePixelsCase {
        const char *file;
        const char *make; // shell command; FILE is the file, PPM a colour picture to encode
    } cases[] = {
        {"colour420.jpg", "cjpeg -quality 85 PPM > FILE"},
        {"colour444.jpg", "cjpeg -sample 1x1 -restart 2 PPM > FILE"},
        {"grey.jpg", "cjpeg -grayscale PPM > FILE"},
        {"progressive.jpg", "cjpeg -progressive -optimize PPM > FILE"},
        {"cmyk.jpg", "convert PPM -colorspace CMYK FILE"},
        {"grey1.png", "convert PPM -monochrome -depth 1 -type Bilevel PNG8:FILE"},
        {"grey4.png", "convert PPM -colorspace Gray -depth 4 FILE"},
        {"grey8.png", "convert PPM -colorspace Gray -depth 8 FILE"},
        {"palette2.png", "convert PPM -colors 4 -type Palette -depth 2 PNG8:FILE"},
        {"palette8.png", "convert PPM -colors 100 -type Palette PNG8:FILE"},
        {"palette_trns.png",
         "convert PPM -alpha set -channel A -fx 'i<9?0:1' +channel -colors 40 -type PaletteAlpha PNG8:FILE"},
        {"rgb.png", "convert PPM -depth 8 PNG24:FILE"},
        {"rgba.png", "convert PPM -alpha set -channel A -evaluate set 30% +channel -depth 8 PNG32:FILE"},
        {"greyalpha.png",
         "convert PPM -colorspace Gray -alpha set -channel A -evaluate set 60% +channel FILE"},
        {"interlaced.png", "convert PPM -interlace PNG -depth 8 PNG24:FILE"},
    };
    const std::string ppm = dir + "/source.ppm";
    // 45 x 31 is a multiple of no block or byte size: a 1-bit row takes 6 bytes with 3 bits
    // unused, and 4:2:0 blocks of 16 x 16 reach 3 pixels past the right edge. Padding shown as
    // picture would fail the comparison.
    ASSERT_EQ(RunShell("convert -size 45x31 -seed 3 plasma:fractal -depth 8 " + ppm), "");
    for (const SamePixelsCase &c : cases) {
        const std::string file = dir + "/" + c.file;
        std::string make = c.make;
        // Each template holds both placeholders; without one, find gives npos and replace throws.
        // Only the first occurrence is replaced, and a prefix such as PNG8: stays in front of the
        // path.
        make.replace(make.find("PPM"), 3, ppm);
        make.replace(make.find("FILE"), 4, file);
        ASSERT_EQ(RunShell(make), "") << c.file;
        const QImage qt(QString::fromStdString(file));
        ASSERT_FALSE(qt.isNull()) << c.file;
        const ImgxioRead read = ReadThroughImgxio(file, kImExp24Bit);
        ASSERT_EQ(read.result, 1) << c.file;
        EXPECT_TRUE(read.reports.empty()) << c.file;
        EXPECT_EQ(read.sink.width, qt.width()) << c.file;
        EXPECT_EQ(read.sink.height, qt.height()) << c.file;
        EXPECT_TRUE(TopDownRgb(read.sink) == TopDownRgb(qt)) << c.file;
    }
}

// Its coefficients span several huge pages a component, faulted in beside the decoder.
TEST_F(SamePixels, ALargeProgressivePictureReadsAsDjpegDecodesIt) {
    // At 2000 x 1500 a full-size component has 250 x 188 blocks of 64 two-byte coefficients, about
    // 6 MB. With 2x2 sampling the two colour components have 125 x 94 blocks each, a quarter of
    // that.
    const std::string ppm = dir + "/large.ppm", jpeg = dir + "/large.jpg", decoded = dir + "/decoded.ppm";
    ASSERT_EQ(RunShell("convert -size 2000x1500 -seed 5 plasma:fractal -depth 8 " + ppm), "");
    for (const char *sampling : {"1x1", "2x2"}) {
        ASSERT_EQ(RunShell(std::string("cjpeg -progressive -sample ") + sampling + " " + ppm + " > " + jpeg),
                  "");
        ASSERT_EQ(RunShell("djpeg -ppm -outfile " + decoded + " " + jpeg), "");
        const ImgxioRead read = ReadThroughImgxio(jpeg, kImExp24Bit);
        ASSERT_EQ(read.result, 1) << sampling;
        // djpeg is the reference here; QImage only loads the PPM it wrote, which is uncompressed.
        EXPECT_TRUE(TopDownRgb(read.sink) == TopDownRgb(QImage(QString::fromStdString(decoded)))) << sampling;
    }
}

// A quarter of the way down the five-row gradient red is about 49151 (0xBFFF). A sample cut to 8
// bits and widened again would come back as 0xBFBF, so the exact comparison shows lost low bytes.
TEST_F(SamePixels, DeepPngKeepsSixteenBitsForSinksThatTakeThem) {
    const std::string file = dir + "/deep.png";
    ASSERT_EQ(RunShell("convert -size 7x5 gradient:red-blue -depth 16 PNG48:" + file), "");
    const QImage qt = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGBX64);
    const ImgxioRead read = ReadThroughImgxio(file, kImExp48Bit);
    ASSERT_EQ(read.result, 1);
    // The loop below steps 6 bytes a pixel, which is right only for 48-bit rows.
    ASSERT_EQ(read.sink.format, kImExp48Bit);
    for (int y = 0; y < qt.height(); ++y) {
        const auto *expected = reinterpret_cast<const uint16_t *>(qt.constScanLine(y));
        // Rows are stored bottom first: picture row 0 of 5 is rows.at(4). A missing row makes at()
        // throw instead of reading outside the vector.
        const std::vector<uint8_t> &row = read.sink.rows.at(qt.height() - 1 - y);
        for (int x = 0; x < qt.width(); ++x) {
            uint16_t bgr[3];
            std::memcpy(bgr, row.data() + 6 * x, sizeof bgr);
            // The sink's samples run blue, green, red, while RGBX64 has four a pixel starting with
            // red; hence index 2 against 4 * x, and 0 against 4 * x + 2.
            EXPECT_EQ(bgr[2], expected[4 * x]) << x << "," << y;
            EXPECT_EQ(bgr[0], expected[4 * x + 2]) << x << "," << y;
        }
    }
}

TEST_F(SamePixels, ResolutionOfTheFileIsHandedOn) {
    struct ResolutionCase {
        const char *file;
        const char *options;
        // The expected value is in dots per inch, rounded to nearest: 40 per centimetre is 40 *
        // 2.54 = 101.6, so 102, where truncation would give 101. A file made without a density is
        // expected to report 72.
        int dpi;
    } cases[] = {
        {"inch.jpg", "-units PixelsPerInch -density 300", 300},
        {"centimetre.png", "-units PixelsPerCentimeter -density 40", 102},
        {"none.jpg", "", 72},
    };
    for (const ResolutionCase &c : cases) {
        const std::string file = dir + "/" + c.file;
        ASSERT_EQ(RunShell("convert -size 4x4 xc:red " + std::string(c.options) + " " + file), "") << c.file;
        const ImgxioRead read = ReadThroughImgxio(file, kImExp24Bit);
        ASSERT_EQ(read.result, 1) << c.file;
        EXPECT_EQ(read.sink.xDpi, c.dpi) << c.file;
        EXPECT_EQ(read.sink.yDpi, c.dpi) << c.file;
    }
}

} // namespace
} // namespace converters::test
