// Streams of our encoder read by djpeg (libjpeg-turbo), the outside reference decoder.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace render_test;

namespace {

// One combination of encoder settings and picture size; the three flags and the quality are passed
// on to Encode or, for colour, to the picture's channel count.
struct EncoderCase {
    bool colour;
    bool singleRowLuma;
    bool oneQuantSegment;
    int quality;
    int width, height;
};

void PrintTo(const EncoderCase &c, std::ostream *os) {
    *os << (c.colour ? "colour" : "grey") << (c.singleRowLuma ? " 2x1" : " 2x2")
        << (c.oneQuantSegment ? " one DQT" : " two DQT") << " q" << c.quality << " " << c.width << "x"
        << c.height;
}

// Builds the full cross product, 2 * 2 * 2 * 3 * 3 = 72 cases. The sizes are chosen by their
// edges: 1 x 1 is nearly all padding, 17 x 9 goes one past a multiple of 8 both ways, and 333 x
// 217 leaves partial blocks at the right and bottom.
std::vector<EncoderCase> EncoderCases() {
    std::vector<EncoderCase> cases;
    for (bool colour : {false, true})
        for (bool singleRowLuma : {true, false})
            for (bool oneQuantSegment : {true, false})
                for (int quality : {10, 75, 100})
                    for (auto [w, h] : {std::pair{1, 1}, std::pair{17, 9}, std::pair{333, 217}})
                        cases.push_back({colour, singleRowLuma, oneQuantSegment, quality, w, h});
    return cases;
}

class EncoderAgainstDjpeg : public testing::TestWithParam<EncoderCase> {};

TEST_P(EncoderAgainstDjpeg, DecodesToTheSameSize) {
    const EncoderCase &c = GetParam();
    const NetpbmImage picture = SmoothPicture(c.width, c.height, c.colour ? 3 : 1);
    TempDir dir;
    const NetpbmImage decoded =
        DecodeWithDjpeg(dir, Encode(picture, {c.quality, c.singleRowLuma, c.oneQuantSegment}));
    EXPECT_EQ(decoded.width, c.width);
    EXPECT_EQ(decoded.height, c.height);
    EXPECT_EQ(decoded.channels, picture.channels);
    // Pixel quality is judged only from quality 75 up and for pictures wider than one block; the
    // quality 10 and 1 x 1 cases check just the size and channels.
    if (c.quality >= 75 && c.width > 8) {
        EXPECT_GE(Psnr(decoded, picture), 30.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EncoderAgainstDjpeg, testing::ValuesIn(EncoderCases()));

// Shares its name with the parameterised suite above without clashing, because GoogleTest prefixes
// that one with Table/.
TEST(EncoderAgainstDjpeg, SmoothPictureAtQuality75KeepsItsDetail) {
    const NetpbmImage picture = SmoothPicture(333, 217, 3);
    const std::string stream = Encode(picture);
    TempDir dir;
    const NetpbmImage byDjpeg = DecodeWithDjpeg(dir, stream);
    EXPECT_GE(Psnr(byDjpeg, picture), 32.0);
    // Both decoders start from the same coefficients, so they must agree with each other more
    // closely (36 dB) than djpeg agrees with the source picture (32 dB).
    EXPECT_GE(Psnr(Decode(stream), byDjpeg), 36.0);
}

// Red converts to Cr 256, one past the 8-bit range; the stream must still be valid.
TEST(EncoderAgainstDjpeg, RedBesideCyanAtQuality100) {
    NetpbmImage picture{32, 16, 3, {}};
    // Stripes of four start at even columns, so the two pixels sharing a chroma sample have the
    // same colour: x 4 and 5 both give 4 / 4 = 5 / 4 = 1, cyan. Chroma halving therefore costs
    // nothing here and the high limit below is reachable.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            picture.pixels.insert(picture.pixels.end(), (x / 4) % 2
                                                            ? std::initializer_list<std::uint8_t>{0, 255, 255}
                                                            : std::initializer_list<std::uint8_t>{255, 0, 0});
    TempDir dir;
    // Without smoothing djpeg replicates chroma as the stripes (4 pixels, chroma pairs) allow.
    const NetpbmImage decoded = DecodeWithDjpeg(dir, Encode(picture, {100}), "-nosmooth");
    ASSERT_EQ(decoded.width, 32);
    EXPECT_GE(Psnr(decoded, picture), 36.0);
}

} // namespace
