/*
 * Checks painted pixels against known pictures at several scales. A picture of 3 x 2 distinct
 * colours makes every expected pixel predictable, and a random one compares whole paints made by
 * different routes. Each test sets the transform with SetXF or keeps the one-to-one default,
 * paints into an image, and compares from the top row down, although work areas are filled from
 * the bottom up.
 */
#include "kvblit_test_support.h"

#include <gtest/gtest.h>
#include <random>

using namespace kvblit_test;

namespace {

// Row 0 at the bottom: A B C, then D E F above it.
const QRgb A = qRgb(10, 20, 30), B = qRgb(40, 50, 60), C = qRgb(70, 80, 90), D = qRgb(100, 110, 120),
           E = qRgb(130, 140, 150), F = qRgb(160, 170, 180);

WaPtr Fixture() {
    return MakeRGB(3, 2, {A, B, C, D, E, F});
}

// Only the listed pixels are compared, so anything outside them needs its own check. The position
// is added to a failure message, and the loop goes on to the remaining pixels.
void ExpectPixels(const QImage &image, const std::vector<std::vector<QRgb>> &rowsTopDown, int tolerance = 0) {
    for (size_t y = 0; y < rowsTopDown.size(); ++y)
        for (size_t x = 0; x < rowsTopDown[y].size(); ++x) {
            const QRgb got = image.pixel(int(x), int(y)), want = rowsTopDown[y][x];
            EXPECT_NEAR(qRed(got), qRed(want), tolerance) << x << "," << y;
            EXPECT_NEAR(qGreen(got), qGreen(want), tolerance) << x << "," << y;
            EXPECT_NEAR(qBlue(got), qBlue(want), tolerance) << x << "," << y;
        }
}

} // namespace

TEST(KvblitPaintFixture, OneToOneShowsTheTopRowFirst) {
    WaPtr wa = Fixture();
    ContextPtr c = MakeContext(wa.get());
    const QImage out = PaintToImage(*c, QSize(4, 3));
    // The image is one column and one row larger than the picture, and the excess must keep the
    // marker colour.
    ExpectPixels(out, {{D, E, F, qRgb(1, 2, 3)}, {A, B, C, qRgb(1, 2, 3)}});
    EXPECT_EQ(out.pixel(0, 2), qRgb(1, 2, 3));
}

TEST(KvblitPaintFixture, ThreeToOneRepeatsEachPixelThreeTimes) {
    WaPtr wa = Fixture();
    ContextPtr c = MakeContext(wa.get());
    // The picture rectangle runs from top 2 to bottom 0, which puts work-area row 1 at the top of
    // the window.
    c->SetXF(RECT{0, 0, 9, 6}, RECT{0, 2, 3, 0}, 0);
    const QImage out = PaintToImage(*c, QSize(9, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            // For example, window pixel (7, 1) is in the upper half and 7 / 3 = 2, so it shows F.
            const QRgb want =
                (y < 3 ? std::vector<QRgb>{D, E, F} : std::vector<QRgb>{A, B, C})[size_t(x / 3)];
            EXPECT_EQ(out.pixel(x, y), want) << x << "," << y;
        }
}

TEST(KvblitPaintFixture, TwoToThreeSamplesThePixelUnderEachWindowPixelCentre) {
    WaPtr wa = Fixture();
    ContextPtr c = MakeContext(wa.get());
    // Three picture columns into two window columns (centres at 0.75 and 2.25); rows stay 1:1.
    c->SetXF(RECT{0, 0, 2, 2}, RECT{0, 2, 3, 0}, 0);
    const QImage out = PaintToImage(*c, QSize(2, 2));
    // Centres 0.75 and 2.25 fall in picture columns 0 and 2, so the middle column is skipped, not
    // blended in.
    ExpectPixels(out, {{D, F}, {A, C}});
}

TEST(KvblitPaintFixture, BarelyReducedLooksOneToOne) {
    WaPtr wa = Fixture();
    ContextPtr c = MakeContext(wa.get());
    // Maps 10001 picture pixels onto 10000 window pixels in both directions, keeping the picture's
    // top edge at 2. The third column's centre lands at 2.5 * 1.0001 = 2.50025, still inside
    // column 2, so no pixel is skipped here.
    c->SetXF(RECT{0, 0, 10000, 10000}, RECT{0, 2, 10001, 2 - 10001}, 0);
    // Converting to double first matters if the parts are integers, as 10001 / 10000 would give 1.
    // The check proves that the factor was not rounded to one-to-one.
    EXPECT_GT(double(c->GetXF().GetXFactor().anum()) / c->GetXF().GetXFactor().den(), 1.0);
    const QImage out = PaintToImage(*c, QSize(3, 2));
    ExpectPixels(out, {{D, E, F}, {A, B, C}});
}

TEST(KvblitPaintFixture, UpdateOutsideTheImagePaintsNothing) {
    WaPtr wa = Fixture();
    CountingCorrection counting;
    ContextPtr c = MakeContext(wa.get());
    c->SetColorCorrection(&counting);
    const QRegion outside(QRect(10, 10, 5, 5));
    const QImage out = PaintToImage(*c, QSize(20, 20), 1, &outside);
    // Begin must not be called at all when the update region misses the picture.
    EXPECT_EQ(counting.begins, 0);
    EXPECT_EQ(out.pixel(0, 0), qRgb(1, 2, 3));
}

TEST(KvblitPaintFixture, DirectTiledAndTwoHalvesPaintsAreIdentical) {
    // A fixed seed makes the picture the same on every run.
    std::mt19937 random(7);
    std::vector<QRgb> pixels(300 * 200);
    for (QRgb &p : pixels)
        p = qRgb(int(random() % 256), int(random() % 256), int(random() % 256));
    WaPtr wa = MakeRGB(300, 200, pixels);
    const QSize window(450, 300);
    // Every call uses a new context, so nothing rendered for one image can be reused for another;
    // only the parts within one call share it. Flag 1 paints directly and 0 by tiles.
    auto painted = [&](int flags, std::vector<QRegion> parts) {
        ContextPtr c = MakeContext(wa.get());
        c->SetXF(RECT{0, 0, 450, 300}, RECT{0, 200, 300, 0}, 0);
        QImage image(window, QImage::Format_RGB32);
        image.fill(0);
        QPainter painter(&image);
        KvDC dc(&painter);
        for (const QRegion &part : parts)
            c->Paint(&dc, &part, nullptr, 1, flags, nullptr);
        return image;
    };
    const QImage direct = painted(1, {QRegion(0, 0, 450, 300)});
    const QImage tiled = painted(0, {QRegion(0, 0, 450, 300)});
    const QImage halves = painted(1, {QRegion(0, 0, 225, 300), QRegion(225, 0, 225, 300)});
    // The first part ends at window column 200, which is picture position 200 / 1.5 = 133.3,
    // inside a picture pixel. The second part overlaps it, so reused and newly rendered output
    // must join without a seam.
    const QImage tiledTwice = painted(0, {QRegion(0, 0, 200, 300), QRegion(0, 0, 450, 300)});
    EXPECT_EQ(direct, tiled);
    EXPECT_EQ(direct, halves);
    EXPECT_EQ(direct, tiledTwice);
    // Spot check: window (0, 0) shows the top-left picture pixel.
    EXPECT_EQ(direct.pixel(0, 0), pixels[size_t(199 * 300)]);
}
