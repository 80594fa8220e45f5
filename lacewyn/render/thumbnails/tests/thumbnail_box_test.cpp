/*
 * Checks the box fitting, row padding, room check and image conversion on small numbers that can
 * be verified by hand. The fitting cases sit in a table of source size, given box and expected
 * box, and the remaining tests cover refusals and edge sizes.
 */
#include <lacewyn/render/thumbnails/thumbnail_box.h>

#include <lacewyn/document/model/errors.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace lacewyn {
namespace {

struct FitCase {
    const char *name;
    int width, height;
    RECT box;
    RECT fitted;
};

// Halving the spare space rounds down: the portrait picture leaves 100 - 75 = 25 columns, so left
// is 12 and 13 remain on the right. The one-row chart fits to no height at all, and its empty box
// sits at 85 / 2 = 42.
const FitCase kFitCases[] = {
    {"wide chart", 200, 100, {0, 0, 115, 85}, {0, 14, 115, 71}},
    {"portrait picture", 600, 800, {0, 0, 100, 100}, {12, 0, 87, 100}},
    {"box offset is dropped", 200, 100, {10, 20, 125, 105}, {0, 14, 115, 71}},
    {"one-row chart", 1000, 1, {0, 0, 115, 85}, {0, 42, 115, 42}},
    {"same aspect", 30, 20, {0, 0, 60, 40}, {0, 0, 60, 40}},
    {"zero box", 10, 10, {0, 0, 0, 0}, {0, 0, 0, 0}},
};

TEST(FitThumbnailBox, ChangesOneAxisMeasuredFromTheBox) {
    for (const FitCase &c : kFitCases) {
        RECT box = c.box;
        FitThumbnailBox(box, c.width, c.height);
        EXPECT_EQ(box.left, c.fitted.left) << c.name;
        EXPECT_EQ(box.top, c.fitted.top) << c.name;
        EXPECT_EQ(box.right, c.fitted.right) << c.name;
        EXPECT_EQ(box.bottom, c.fitted.bottom) << c.name;
    }
}

TEST(FitThumbnailBox, SourceWithoutAreaHasNoAspect) {
    RECT box{0, 0, 10, 10};
    EXPECT_THROW(FitThumbnailBox(box, 0, 5), InvalidArgument);
    EXPECT_THROW(FitThumbnailBox(box, 5, 0), InvalidArgument);
    // The refusal comes before the box is touched.
    EXPECT_EQ(box.right, 10);
}

TEST(ThumbnailStride, PadsRowsToFourBytes) {
    EXPECT_EQ(ThumbnailStride(0), 0u);
    EXPECT_EQ(ThumbnailStride(1), 4u);
    EXPECT_EQ(ThumbnailStride(3), 12u);
    // 115 pixels take 345 bytes, rounded up to the next multiple of four.
    EXPECT_EQ(ThumbnailStride(115), 348u);
}

TEST(CheckThumbnailRoom, RefusesAShortBuffer) {
    // With 23 bytes only one whole 12-byte row fits; the byte added below completes the second.
    std::vector<uint8_t> buffer(2 * 12 - 1);
    EXPECT_THROW(CheckThumbnailRoom(buffer, 3, 2), std::length_error);
    buffer.push_back(0);
    EXPECT_NO_THROW(CheckThumbnailRoom(buffer, 3, 2));
    // A width of zero needs no bytes, however many rows are asked for.
    EXPECT_NO_THROW(CheckThumbnailRoom({}, 0, 5));
}

TEST(ThumbnailImage, ShowsTheBottomRowAtTheBottom) {
    // Two rows of one pixel: the first stored row (bottom) blue, then red.
    const std::vector<uint8_t> buffer{255, 0, 0, 0, 0, 0, 255, 0};
    // Only the box's width and height matter; its offset of 5 does not shift the reading of the
    // buffer.
    const QImage image = ThumbnailImage(buffer, RECT{5, 0, 6, 2});
    ASSERT_EQ(image.size(), QSize(1, 2));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_TRUE(ThumbnailImage(buffer, RECT{0, 0, 0, 2}).isNull());
}

} // namespace
} // namespace lacewyn
