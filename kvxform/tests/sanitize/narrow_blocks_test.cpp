// Blocks narrower than a row, each its own exact allocation: a run that strayed outside its block
// would show here as a different image or as a sanitizer report.
#include <kvxform/exceptions.h>
#include <kvxform/kvxfstr.h>
#include <kvxform_testing/byte_site.h>
#include <kvxform_testing/nearest_reference.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using kvxform_testing::BlockMemory;
using kvxform_testing::BlockShape;
using kvxform_testing::ByteSite;
using kvxform_testing::countNearestMismatches;

// Both rectangles are full corners; a source whose left exceeds its right, or top its bottom,
// mirrors that axis.
struct MapCase {
    std::string name;
    RECT target;
    RECT source;
};

// The parameter is the block width in pixels.
class NarrowBlocks : public ::testing::TestWithParam<int> {};

TEST_P(NarrowBlocks, GiveTheSameImageAsWholeRows) {
    const int blockWidth = GetParam();
    const MapCase maps[] = {
        {"enlarge", {0, 0, 61, 40}, {0, 0, 23, 17}},
        {"reduce", {0, 0, 11, 7}, {0, 0, 23, 17}},
        {"mirror", {0, 0, 61, 40}, {23, 17, 0, 0}},
        {"mirror reduce", {3, 1, 20, 10}, {23, 0, 0, 17}},
        {"one to one", {0, 0, 23, 17}, {0, 0, 23, 17}},
        {"part of the source", {5, 5, 50, 30}, {2, 3, 20, 14}},
    };
    const KVXFROWFMT formats[] = {{1, 1, 1}, {3, 1, 3}, {4, 1, 4}, {3, 2, 6}};
    for (const MapCase &map : maps) {
        for (const KVXFROWFMT &format : formats) {
            SCOPED_TRACE(::testing::Message() << map.name << ", stride " << format.bytesPerPixel);
            const KVXFROWFMT f = format;
            const RECT target = map.target;
            const KVXFORM destinationToSource(map.target, map.source);

            ByteSite wholeSource(23, 17, {f});
            wholeSource.plane(0).fillPattern(3);
            ByteSite wholeDestination(61, 40, {f});
            KVXFSTR(destinationToSource, wholeSource, 0).Stretch(wholeDestination, target, nullptr);
            // The whole-row image serves as the expected one below, so it must first agree with
            // the reference; a mismatch ends the test here.
            ASSERT_EQ(countNearestMismatches(wholeSource, wholeDestination, destinationToSource, target), 0);

            // Blocks are one row high and hold copied memory, so neighbouring pixels in a row need
            // not be neighbours in memory and a run has to end at the block's edge.
            BlockShape narrow{blockWidth, 1, BlockMemory::Copied};
            ByteSite narrowSource(23, 17, {f}, narrow);
            narrowSource.plane(0).fillPattern(3);
            ByteSite narrowDestination(61, 40, {f}, narrow);
            KVXFSTR(destinationToSource, narrowSource, 0).Stretch(narrowDestination, target, nullptr);
            // The whole plane is compared, so a stray write outside the target shows as well.
            EXPECT_EQ(narrowDestination.plane(0).bytes, wholeDestination.plane(0).bytes);
        }
    }
}

// Width 1 puts each pixel in its own block. The row lengths 23 and 61 are prime, so widths 2 to 16
// leave a partial last block, while 64 exceeds both.
INSTANTIATE_TEST_SUITE_P(BlockWidths, NarrowBlocks, ::testing::Values(1, 2, 3, 5, 8, 16, 64));

} // namespace
