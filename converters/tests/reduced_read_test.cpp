// Thumbnails of a JPEG come from libjpeg's scaled decode: the most reduced eighth-scale picture
// still as large as the thumbnail, then shrunk by imgxio as any picture is.
#include "converter_fixtures.h"

#include "../../imgxio/src/palette_item.h"

#include <QImage>

#include <gtest/gtest.h>

namespace converters::test {
namespace {

using ReducedRead = LibraryConverterTest;

// The thumbnail imgxio makes from a picture: pixel (x, y) of a width x height box takes pixel
// (x * w / width, y * h / height) of the w x h picture, with rows counted from the bottom.
std::vector<uint8_t> NearestShrink(const QImage &picture, int width, int height) {
    QImage out(width, height, QImage::Format_RGB888);
    const int w = picture.width(), h = picture.height();
    for (int t = 0; t < height; ++t) {
        // The first source row, from the top, whose bottom-based number lands in thumbnail row t.
        int fromBottom = h - 1;
        while ((int64_t(height) * fromBottom / h) != height - 1 - t)
            --fromBottom;
        for (int x = 0; x < width; ++x)
            out.setPixel(x, t, picture.pixel(int(int64_t(x) * w / width), h - 1 - fromBottom));
    }
    return TopDownRgb(out);
}

TEST_F(ReducedRead, JpegThumbnailsAreLibjpegsScaledDecodeShrunk) {
    struct ReducedCase {
        RECT box;
        const char *djpegScale; // the scale the thumbnail must be made from
        int width, height;
    } cases[] = {
        {{0, 0, 80, 80}, "1/8", 80, 60},    // exactly an eighth
        {{0, 0, 100, 100}, "2/8", 100, 75}, // an eighth is too small: a quarter
        {{0, 0, 500, 500}, "7/8", 500, 375},
        {{0, 0, 600, 600}, "8/8", 600, 450}, // seven eighths is too small: the whole picture
    };
    const std::string jpeg = dir + "/photo.jpg", ppm = dir + "/scaled.ppm";
    ASSERT_EQ(RunShell("convert -size 640x480 -seed 5 plasma:fractal -quality 88 " + jpeg), "");
    const std::wstring wide(jpeg.begin(), jpeg.end());
    for (const ReducedCase &c : cases) {
        ASSERT_EQ(
            RunShell(std::string("djpeg -scale ") + c.djpegScale + " -ppm -outfile " + ppm + " " + jpeg), "");
        const QImage scaled(QString::fromStdString(ppm));
        ASSERT_FALSE(scaled.isNull());
        imgxio::test::RecordingSink sink;
        imgxio::test::CapturedReports reports;
        ASSERT_EQ(ImExp_ReadThumbW(&sink, nullptr, wide.c_str(), &c.box), 1) << c.djpegScale;
        EXPECT_TRUE(reports.entries.empty());
        ASSERT_EQ(sink.width, c.width);
        ASSERT_EQ(sink.height, c.height);
        EXPECT_TRUE(TopDownRgb(sink) == NearestShrink(scaled, c.width, c.height)) << c.djpegScale;
    }
}

TEST_F(ReducedRead, BrowserThumbnailOfAJpegComesFromAQuarterScaleDecode) {
    const std::string jpeg = dir + "/photo.jpg", ppm = dir + "/quarter.ppm";
    ASSERT_EQ(RunShell("convert -size 640x480 -seed 8 plasma:fractal -quality 90 " + jpeg +
                       " && djpeg -scale 2/8 -ppm -outfile " + ppm + " " + jpeg),
              "");
    const QImage quarter(QString::fromStdString(ppm)); // 160 x 120: an eighth is below 120 x 90
    ASSERT_EQ(quarter.width(), 160);
    const imgxio::CPaletteItem item(jpeg);
    const QImage thumbnail = item.Thumbnail();
    ASSERT_EQ(thumbnail.width(), 120);
    ASSERT_EQ(thumbnail.height(), 90);
    int differing = 0;
    for (int i = 0; i < 90; ++i) // DIB row i, from the bottom, takes the picture's row i * 120 / 90
        for (int x = 0; x < 120; ++x)
            differing += thumbnail.pixel(x, 89 - i) != quarter.pixel(x * 160 / 120, 119 - i * 120 / 90);
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace converters::test
