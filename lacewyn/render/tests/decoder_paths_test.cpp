// The decoder's table and vector paths must give exactly the pixels of its plain paths.
#include "colour_rows.h"
#include "reference_decoder.h"

#include "support/test_support.h"

#include <pelcodo/decoder.h>
#include <streams/iss_stream_mem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

using namespace Pelcodo::detail;
using namespace render_test;

namespace {

// A smooth picture with strong grain: large coefficients, long codes and many FF bytes.
NetpbmImage GrainyPicture(int width, int height, int channels) {
    NetpbmImage image = SmoothPicture(width, height, channels);
    std::mt19937 random(5);
    // random() % 121 - 60 lies in -60 to 60, and the clamp keeps dark and bright pixels from
    // wrapping: 30 - 60 becomes 0, not 226. The fixed seed gives the same grain on each run.
    for (std::uint8_t &p : image.pixels)
        p = static_cast<std::uint8_t>(std::clamp(p + static_cast<int>(random() % 121) - 60, 0, 255));
    return image;
}

// Takes ownership of raw and deletes it before returning, so callers can look at where the source
// stream was left. The picture passed as shape supplies only its size and channels. Each row is
// copied out before the next ReadRow is made.
std::vector<std::uint8_t> DecodeAll(Pelcodo::Decoder *raw, const NetpbmImage &shape) {
    std::unique_ptr<Pelcodo::Decoder, void (*)(Pelcodo::Decoder *)> decoder(raw, Pelcodo::DeleteDecoder);
    const std::size_t rowBytes = static_cast<std::size_t>(shape.width) * shape.channels;
    std::vector<std::uint8_t> pixels(rowBytes * shape.height);
    for (int y = 0; y < shape.height; ++y)
        std::memcpy(pixels.data() + y * rowBytes, decoder->ReadRow(), rowBytes);
    return pixels;
}

// One stream to decode both ways. The quality counts only for our own coder; with cjpeg options it
// is unused and set to 0.
struct DecoderStreamCase {
    const char *name;
    bool grainy;
    int channels;
    const char *cjpegOptions; // null: our own coder
    int quality;
};

void PrintTo(const DecoderStreamCase &c, std::ostream *os) {
    *os << c.name;
}

class DecoderPaths : public testing::TestWithParam<DecoderStreamCase> {};

TEST_P(DecoderPaths, FastPathsGiveThePlainPathsPixels) {
    const DecoderStreamCase &c = GetParam();
    // 203 x 61 is a multiple of 8 in neither direction, so the last blocks of rows and columns are
    // only partly shown.
    const NetpbmImage picture =
        c.grainy ? GrainyPicture(203, 61, c.channels) : SmoothPicture(203, 61, c.channels);
    TempDir dir;
    EncodeSettings settings;
    settings.quality = c.quality;
    const std::string stream =
        c.cjpegOptions ? EncodeWithCjpeg(dir, picture, c.cjpegOptions) : Encode(picture, settings);
    ASSERT_FALSE(stream.empty());
    // Reading moves a source forward, so each decoder gets its own over the same bytes.
    ISSStreamMem fastSource(stream.data(), stream.size()), plainSource(stream.data(), stream.size());
    const std::vector<std::uint8_t> fast = DecodeAll(
        Pelcodo::CreateDecoder(&fastSource, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), picture);
    const std::vector<std::uint8_t> plain = DecodeAll(CreateReferenceDecoder(&plainSource), picture);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both pixel arrays.
    EXPECT_TRUE(fast == plain);
    // Both leave the stream at the same place, after the scan.
    EXPECT_EQ(fastSource.Get(), 0xFF);
    EXPECT_EQ(plainSource.Get(), 0xFF);
    // After the FF comes the second byte of the marker. It is compared between the two sources,
    // not with a fixed value.
    EXPECT_EQ(fastSource.Get(), plainSource.Get());
}

// The cases vary grain, quality, chroma sampling and restart interval. The restart options matter
// because a restart marker interrupts the bit stream: once per MCU row with 1, and after each
// block with 1b.
INSTANTIATE_TEST_SUITE_P(
    Streams, DecoderPaths,
    testing::Values(
        DecoderStreamCase{"OursSmoothQ75", false, 3, nullptr, 75},
        DecoderStreamCase{"OursGrainyQ75", true, 3, nullptr, 75},
        DecoderStreamCase{"OursGrainyQ100", true, 3, nullptr, 100},
        DecoderStreamCase{"OursGreyQ10", true, 1, nullptr, 10},
        DecoderStreamCase{"CjpegGrainy2x2", true, 3, "-quality 95", 0},
        DecoderStreamCase{"CjpegGrainy1x1", true, 3, "-sample 1x1 -quality 100", 0},
        DecoderStreamCase{"CjpegOptimizedRestarts", true, 3, "-optimize -restart 1 -sample 2x1", 0},
        DecoderStreamCase{"CjpegGreyRestartEveryBlock", true, 1, "-grayscale -restart 1b -quality 98", 0}),
    [](const testing::TestParamInfo<DecoderStreamCase> &info) { return std::string(info.param.name); });

// Reads what is left in the stream, up to 65536 bytes, and trims the string to the count Read
// returns. A longer remainder would be cut short and could no longer pass as the end of the
// stream.
std::string Rest(Pelcodo::IStream &stream) {
    std::string rest(1 << 16, '\0');
    rest.resize(stream.Read(rest.data(), static_cast<unsigned>(rest.size())));
    return rest;
}

// A decoder deleted part way gives its read-ahead back: the stream goes on where the plain
// paths, which read ahead less, leave it.
TEST(DecoderPaths, DeletedPartWayBothLeaveTheStreamAtTheSamePlace) {
    const NetpbmImage picture = GrainyPicture(203, 61, 3);
    const std::string stream = Encode(picture);
    // Blocks are 8 rows high, so 1, 8 and 9 stop at the first row of a block row, at its last and
    // at the first of the next; 30 stops inside one. 60 is one row short of the picture's 61.
    for (const int rows : {1, 8, 9, 30, 60}) {
        ISSStreamMem fastSource(stream.data(), stream.size()), plainSource(stream.data(), stream.size());
        Pelcodo::Decoder *fast =
            Pelcodo::CreateDecoder(&fastSource, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        Pelcodo::Decoder *plain = CreateReferenceDecoder(&plainSource);
        for (int y = 0; y < rows; ++y) {
            fast->ReadRow();
            plain->ReadRow();
        }
        // The decoders must go before Rest is called, since it is the deletion that returns the
        // read-ahead bytes.
        Pelcodo::DeleteDecoder(fast);
        Pelcodo::DeleteDecoder(plain);
        const std::string rest = Rest(fastSource);
        EXPECT_EQ(rest, Rest(plainSource)) << rows << " rows";
        // Equal remainders could still both be wrong. This also requires them to be the true end
        // of the stream, without a lost or repeated byte.
        EXPECT_EQ(stream.substr(stream.size() - rest.size()), rest) << rows << " rows";
    }
}

// Every chroma pair, each with luma at both ends and in between, in two-block-high MCUs.
TEST(DecoderPaths, ColourConversionPathsAgreeForEveryChromaPair) {
    // Each MCU holds 4 luma blocks, one Cb and one Cr block of 64 samples. It spans 8 chroma
    // columns, so 256 / 8 = 32 MCUs side by side have room for each Cr value once per line.
    constexpr int kMcus = 256 / 8, kBlocks = 6;
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(kMcus) * kBlocks * 64);
    std::mt19937 random(3);
    for (int cb = 0; cb < 256; ++cb) {
        for (int mcu = 0; mcu < kMcus; ++mcu) {
            std::uint8_t *base = samples.data() + mcu * kBlocks * 64;
            // Of three neighbouring samples one is 0, one 255 and one random, so clamping at both
            // ends is met along with ordinary values.
            for (int i = 0; i < 4 * 64; ++i)
                base[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : random());
            for (int i = 0; i < 64; ++i) {
                base[4 * 64 + i] = static_cast<std::uint8_t>(cb);
                // Cr counts up along the line, from 0 in MCU 0, column 0 to 31 * 8 + 7 = 255 in
                // the last, and is the same in each of the 8 rows. With Cb fixed per outer pass
                // this covers the 256 * 256 pairs.
                base[5 * 64 + i] = static_cast<std::uint8_t>(mcu * 8 + i % 8);
            }
        }
        for (int line = 0; line < 16; ++line) {
            WideLumaLine wide;
            wide.samples = samples.data();
            wide.mcuStride = kBlocks * 64;
            wide.mcuCount = kMcus;
            wide.lumaOffset = (line / 8) * 128 + (line % 8) * 8;
            wide.cbOffset = 4 * 64 + (line / 2) * 8;
            wide.crOffset = 5 * 64 + (line / 2) * 8;
            // An MCU is 16 pixels wide, which makes 48 bytes of three-channel output per MCU.
            std::vector<std::uint8_t> fast(kMcus * 48), plain(kMcus * 48);
            ConvertWideLumaLine(wide, fast.data());
            ConvertWideLumaLineScalar(wide, plain.data());
            ASSERT_TRUE(fast == plain) << "cb " << cb << " line " << line;
        }
    }
}

} // namespace
