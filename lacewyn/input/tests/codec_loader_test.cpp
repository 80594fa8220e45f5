/*
 * Tests picture loading through the codec with small files that QImage saves into the test
 * environment. The CodecLoader fixture creates the factory before each of its tests and releases
 * it afterwards, which the CodecLoaderOff test depends on. Loaded pictures arrive in a PathSink,
 * whose codecPath flag shows whether the codec delivered them, or come back as scaled DIBs. The
 * last test checks the exposure texts and needs neither files nor factory.
 */
#include <lacewyn/input/codec_loader.h>
#include <lacewyn/input/picture_files.h>

#include "path_sink.h"
#include "picture_fixtures.h"

#include <gtest/gtest.h>

using namespace picturefiles::test;

namespace {

class CodecLoader : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateCodecFactory()); }
    void TearDown() override { ReleaseCodecFactory(); }
    PictureEnvironment env_;
};

TEST_F(CodecLoader, SixteenBitPngBecomesFortyEightBitWithBlueGreenRedWords) {
    QImage wide(3, 2, QImage::Format_RGBX64);
    wide.fill(Qt::black);
    wide.setPixelColor(1, 0, QColor::fromRgba64(0x1234, 0x5678, 0x9ABC)); // top row
    ASSERT_TRUE(wide.save(env_.Path("wide.png")));
    PathSink sink;
    ASSERT_EQ(ReadImageFile(&sink, nullptr, env_.Path("wide.png"), WA_48RGB | WA_RGB, nullptr, nullptr, 0),
              1);
    EXPECT_TRUE(sink.codecPath);
    const auto picture = sink.TakePicture();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->GetType(), WA_48RGB);
    // Work area rows count from the bottom, so in a picture two rows high the top one is row 1.
    const std::vector<uint8_t> top = WorkAreaRow(*picture, 1);
    const auto *words = reinterpret_cast<const uint16_t *>(top.data());
    // A pixel takes three 16-bit words, so pixel 1 starts at word 3. Blue comes first and red
    // last, the reverse of the order given to fromRgba64.
    EXPECT_EQ(words[3], 0x9ABC);
    EXPECT_EQ(words[4], 0x5678);
    EXPECT_EQ(words[5], 0x1234);
}

TEST_F(CodecLoader, UnacceptedTypeArrivesAsColourOrIsDeclined) {
    QImage grey = TestPicture(4, 4).convertToFormat(QImage::Format_Grayscale16);
    ASSERT_TRUE(grey.save(env_.Path("grey16.png")));
    PathSink colour;
    // The same grey file is read with three accepted types: colour converts it, 16-bit grey keeps
    // it, and 1-bit alone is declined with 0.
    ASSERT_EQ(ReadImageFileWithCodec(&colour, env_.Path("grey16.png"), WA_RGB, nullptr), 1);
    EXPECT_EQ(colour.TakePicture()->GetType(), WA_RGB);
    PathSink grey16;
    ASSERT_EQ(ReadImageFileWithCodec(&grey16, env_.Path("grey16.png"), WA_16GRAY, nullptr), 1);
    EXPECT_EQ(grey16.TakePicture()->GetType(), WA_16GRAY);
    PathSink none;
    EXPECT_EQ(ReadImageFileWithCodec(&none, env_.Path("grey16.png"), WA_1BIT, nullptr), 0);
}

TEST_F(CodecLoader, ShortPaletteIsHandedOnWithZeroEntries) {
    QImage indexed(4, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(40, 50, 60)});
    indexed.fill(1);
    ASSERT_TRUE(indexed.save(env_.Path("two.png")));
    PathSink sink;
    ASSERT_EQ(ReadImageFileWithCodec(&sink, env_.Path("two.png"), WA_8BIT, nullptr), 1);
    const auto picture = sink.TakePicture();
    ASSERT_EQ(picture->GetType(), WA_8BIT);
    // Left uninitialised, so the zeros expected past the two saved colours must come from the
    // picture.
    PALETTEENTRY entries[256];
    picture->GetPaletteEntries(0, 256, entries);
    EXPECT_EQ(entries[1].peRed, 40);
    EXPECT_EQ(entries[1].peBlue, 60);
    EXPECT_EQ(entries[2].peRed, 0);
    EXPECT_EQ(entries[255].peGreen, 0);
}

TEST_F(CodecLoader, ScaledPictureFitsTheBoxUpright) {
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 400; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0)); // red top half
    ASSERT_TRUE(picture.save(env_.Path("wide.png")));
    int width = 0, height = 0, bits = 0;
    int bands = 0;
    // A callback result of 0 lets the load go on; the abort test below returns 1 to stop it.
    const auto dib = LoadScaledPicture(env_.Path("wide.png"), {100, 100}, &width, &height, &bits, [&](int) {
        ++bands;
        return 0;
    });
    ASSERT_NE(dib, nullptr);
    // The reported size and depth describe the file, not the scaled result. The box allows 100/400
    // across and 100/300 down; the smaller factor, 1/4, gives 100 by 75.
    EXPECT_EQ(std::vector<int>({width, height, bits}), std::vector<int>({400, 300, 24}));
    EXPECT_EQ(dib->Header().biWidth, 100);
    EXPECT_EQ(std::abs(dib->Header().biHeight), 75);
    EXPECT_EQ(bands, 5); // 75 rows in bands of 16
    // Upright as a bottom-up DIB: its last row is the picture's top, which is red.
    const uint8_t *topRow = dib->Bits() + dib->Stride() * 74;
    // DIB pixels are stored blue, green, red, so byte 2 is red and byte 0 is blue.
    EXPECT_EQ(topRow[2], 255);
    EXPECT_EQ(topRow[0], 0);
    const uint8_t *bottomRow = dib->Bits();
    EXPECT_EQ(bottomRow[0], 255);
}

TEST_F(CodecLoader, AbortStopsTheLoadAndThumbnailUsesThePicture) {
    TestPicture(40, 40).save(env_.Path("small.png"));
    int width = 0, height = 0, bits = 0, full = 0;
    EXPECT_EQ(
        LoadScaledPicture(env_.Path("small.png"), {10, 10}, &width, &height, &bits, [](int) { return 1; }),
        nullptr);
    CodecPictureInfo info;
    // An old value is planted to show that the load clears the fields it finds no data for.
    info.exposureTime = "stale";
    const auto thumb =
        LoadThumbnailWithInfo(env_.Path("small.png"), {10, 10}, &width, &height, &bits, &full, &info);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(full, 1);
    EXPECT_TRUE(info.exposureTime.empty());
    EXPECT_EQ(info.rating, 0);
    EXPECT_EQ(ReadPictureRating(env_.Path("small.png")), 0);
    // A refused rating must leave the file byte for byte as it was, hence the copy taken first.
    const QByteArray before = ReadBytes(env_.Path("small.png"));
    EXPECT_FALSE(WritePictureRating(env_.Path("small.png"), 3));
    EXPECT_EQ(ReadBytes(env_.Path("small.png")), before);
}

TEST(CodecLoaderOff, WithoutTheFactoryEveryRoutineDeclines) {
    PictureEnvironment env;
    TestPicture(8, 8).save(env.Path("a.png"));
    // A factory left over from another test would make the checks below meaningless.
    ASSERT_FALSE(IsCodecFactoryReady());
    PathSink sink;
    EXPECT_EQ(ReadImageFileWithCodec(&sink, env.Path("a.png"), WA_RGB, nullptr), 0);
    int w = 0, h = 0, b = 0;
    EXPECT_EQ(LoadScaledPicture(env.Path("a.png"), {4, 4}, &w, &h, &b), nullptr);
    // The general reader still succeeds by another route, and the sink's flag stays false. The
    // same sink can serve again because the declined call above gave it no picture.
    EXPECT_EQ(ReadImageFile(&sink, nullptr, env.Path("a.png"), WA_RGB, nullptr, nullptr, 0), 1);
    EXPECT_FALSE(sink.codecPath);
}

TEST(ExposureText, TakesOutFactorsOfTenAndNeedsPositiveParts) {
    struct Case {
        int64_t n, d;
        const char *exposure;
        const char *fNumber;
    };
    // 10/1000 loses one factor of ten and becomes 1/100, and 110/10 becomes 11/1, but 15/10 stays
    // because 15 is not divisible by ten. The f-number is the plain quotient, so 28/10 gives 2.8.
    // A zero numerator or a negative denominator gives two empty texts.
    for (const Case c :
         {Case{10, 1000, "1/100", "0.01"}, Case{15, 10, "15/10", "1.5"}, Case{110, 10, "11/1", "11"},
          Case{28, 10, "28/10", "2.8"}, Case{0, 10, "", ""}, Case{5, -1, "", ""}}) {
        EXPECT_EQ(FormatExposureTime(c.n, c.d), c.exposure) << c.n << "/" << c.d;
        EXPECT_EQ(FormatFNumber(c.n, c.d), c.fNumber) << c.n << "/" << c.d;
    }
}

} // namespace
