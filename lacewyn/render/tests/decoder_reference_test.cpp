// Files written by cjpeg (libjpeg-turbo) read by our decoder, compared with djpeg's reading.
#include "support/test_support.h"

#include <pelcodo/decoder.h>
#include <streams/iss_stream_mem.h>

#include <memory>

#include <gtest/gtest.h>

using namespace render_test;

namespace {

// Checks the decoder against djpeg's reading of the same streams, against streams it must refuse
// with Pelcodo::Error, and through direct calls that look at reported values, rows and stream
// position. The parameterised suites turn cjpeg options into streams inside a temporary directory
// and compare pixels by PSNR, since two decoders may round differently. The direct tests run
// create, read and delete over an in-memory source that has to outlive the decoder.
struct CjpegCase {
    // Becomes the end of the test's name, so it has to be alphanumeric and unique within its
    // suite.
    const char *name;
    // Command-line text for cjpeg; an empty string leaves it at its defaults.
    const char *options;
};

void PrintTo(const CjpegCase &c, std::ostream *os) {
    *os << c.name;
}

class DecoderAgainstDjpeg : public testing::TestWithParam<CjpegCase> {};

TEST_P(DecoderAgainstDjpeg, ReadsLikeTheReference) {
    // Neither side is a multiple of 8: 333 is 41 blocks and 5 pixels, 217 is 27 blocks and 1 line.
    // Cut-off blocks at the right and bottom edges are thus part of the comparison.
    const NetpbmImage picture = SmoothPicture(333, 217, 3);
    TempDir dir;
    const std::string stream = EncodeWithCjpeg(dir, picture, GetParam().options);
    ASSERT_FALSE(stream.empty());
    const NetpbmImage ours = Decode(stream);
    const NetpbmImage reference = DecodeWithDjpeg(dir, stream);
    // The sizes are settled first, because a sample-by-sample comparison means nothing between
    // pictures of different shape.
    ASSERT_EQ(ours.width, 333);
    ASSERT_EQ(ours.height, 217);
    // By the usual definition for 8-bit samples, 36 dB is a mean squared error of about 16, or
    // some 4 levels a sample.
    EXPECT_GE(Psnr(ours, reference), 36.0);
}

// cjpeg counts a plain restart number in MCU rows and one with B in single MCUs, so the two
// restart cases put markers at very different distances.
INSTANTIATE_TEST_SUITE_P(Cjpeg, DecoderAgainstDjpeg,
                         testing::Values(CjpegCase{"Default", ""}, CjpegCase{"Sample1x1", "-sample 1x1"},
                                         CjpegCase{"Sample2x1", "-sample 2x1"},
                                         CjpegCase{"Grayscale", "-grayscale"},
                                         CjpegCase{"Restart1", "-restart 1"},
                                         CjpegCase{"RestartEveryMcu", "-restart 1B"},
                                         CjpegCase{"Optimize", "-optimize"}),
                         [](const auto &info) { return std::string(info.param.name); });

// These cases register as Cjpeg/DecoderRefuses, so the plain tests named DecoderRefuses further
// down form a separate suite and need no parameter.
class DecoderRefuses : public testing::TestWithParam<CjpegCase> {};

TEST_P(DecoderRefuses, UnsupportedCoding) {
    TempDir dir;
    const std::string stream = EncodeWithCjpeg(dir, SmoothPicture(40, 24, 3), GetParam().options);
    // Guards the meaning of the test: if cjpeg failed and left nothing, an exception from an empty
    // stream could pass for a refusal of the coding.
    ASSERT_FALSE(stream.empty());
    EXPECT_THROW(Decode(stream), Pelcodo::Error);
}

INSTANTIATE_TEST_SUITE_P(Cjpeg, DecoderRefuses,
                         testing::Values(CjpegCase{"Progressive", "-progressive"},
                                         CjpegCase{"Arithmetic", "-arithmetic"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DecoderRefuses, CmykFile) {
    TempDir dir;
    WriteNetpbm(dir / "in.ppm", SmoothPicture(40, 24, 3));
    ASSERT_EQ(
        render_test::Run("convert " + Quote(dir / "in.ppm") + " -colorspace CMYK " + Quote(dir / "cmyk.jpg")),
        0);
    const std::string stream = ReadFile(dir / "cmyk.jpg");
    // The marker FF C0 is followed by the length 0x0014, which is 20 = 8 + 3 * 4 and so means four
    // components, then by 8 bits a sample. The explicit count of 5 is needed because the pattern
    // contains a zero byte.
    ASSERT_NE(stream.find("\xff\xc0\x00\x14\x08", 0, 5), std::string::npos) << "four-component frame";
    EXPECT_THROW(Decode(stream), Pelcodo::Error);
}

TEST(DecoderRefuses, JfifVersion2) {
    std::string stream = Encode(SmoothPicture(16, 8, 3));
    // Two bytes each of SOI, APP0 marker and segment length put the identifier at offset 6. Its
    // five bytes include the closing zero, so the major version follows at offset 11.
    ASSERT_EQ(stream.substr(6, 5), std::string("JFIF\0", 5));
    stream[11] = 2;
    EXPECT_THROW(Decode(stream), Pelcodo::Error);
}

// cjpeg -rgb writes an Adobe segment with transform 0 and no JFIF segment: the samples are
// red, green and blue already.
TEST(Decoder, AdobeTransformZeroComesBackUntransformed) {
    const NetpbmImage picture = SmoothPicture(64, 40, 3);
    TempDir dir;
    const std::string stream = EncodeWithCjpeg(dir, picture, "-rgb -quality 95");
    ASSERT_NE(stream.find("Adobe"), std::string::npos);
    ASSERT_EQ(stream.find("JFIF"), std::string::npos);
    const NetpbmImage ours = Decode(stream);
    EXPECT_GE(Psnr(ours, DecodeWithDjpeg(dir, stream)), 36.0);
    // Agreement with djpeg alone would not show that the colours are right; closeness to the
    // source picture shows that they came back as red, green and blue.
    EXPECT_GE(Psnr(ours, picture), 36.0);
}

TEST(Decoder, ReportsSizeColourAndDensity) {
    const std::string stream = Encode(SmoothPicture(21, 13, 1), {75, true, true, 3, 118, 59});
    ISSStreamMem source(stream.data(), stream.size());
    unsigned width = 0, height = 0;
    // Starts as the opposite of what is expected, so the check fails if the decoder leaves it
    // untouched.
    bool colour = true;
    int unit = 0;
    short x = 0, y = 0;
    // The values are filled in during creation, so the decoder can be deleted without reading a
    // row.
    Pelcodo::DeleteDecoder(Pelcodo::CreateDecoder(&source, &width, &height, &colour, &unit, &x, &y));
    EXPECT_EQ(width, 21u);
    EXPECT_EQ(height, 13u);
    EXPECT_FALSE(colour);
    EXPECT_EQ(unit, 3);
    EXPECT_EQ(x, 118);
    EXPECT_EQ(y, 59);
}

TEST(Decoder, WithoutJfifSegmentReportsNoDensityUnit) {
    TempDir dir;
    const std::string stream = EncodeWithCjpeg(dir, SmoothPicture(16, 16, 3), "-rgb");
    ISSStreamMem source(stream.data(), stream.size());
    // Starts at -1 so that the expected 0 has to come from the decoder.
    int unit = -1;
    Pelcodo::DeleteDecoder(
        Pelcodo::CreateDecoder(&source, nullptr, nullptr, nullptr, &unit, nullptr, nullptr));
    EXPECT_EQ(unit, 0);
}

TEST(Decoder, RowAfterTheLastThrows) {
    const std::string stream = Encode(SmoothPicture(9, 3, 3));
    ISSStreamMem source(stream.data(), stream.size());
    std::unique_ptr<Pelcodo::Decoder, void (*)(Pelcodo::Decoder *)> decoder(
        Pelcodo::CreateDecoder(&source, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        Pelcodo::DeleteDecoder);
    // With 3 lines in the picture, the 8-line blocks carry 5 lines of padding, and the fourth read
    // must throw instead of handing one of them out.
    for (int y = 0; y < 3; ++y)
        EXPECT_NE(decoder->ReadRow(), nullptr);
    EXPECT_THROW(decoder->ReadRow(), Pelcodo::Error);
}

// Read-ahead bytes go back, so the stream stands right after the scan, at EOI.
TEST(Decoder, DeleteLeavesTheStreamAfterTheScan) {
    const std::string stream = Encode(SmoothPicture(40, 17, 3));
    ISSStreamMem source(stream.data(), stream.size());
    // A raw pointer, because deletion is the step under test and has to happen before the source
    // is read again.
    Pelcodo::Decoder *decoder =
        Pelcodo::CreateDecoder(&source, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    for (int y = 0; y < 17; ++y)
        decoder->ReadRow();
    Pelcodo::DeleteDecoder(decoder);
    EXPECT_EQ(source.Get(), 0xFF);
    EXPECT_EQ(source.Get(), 0xD9);
    EXPECT_EQ(source.Get(), -1);
}

} // namespace
