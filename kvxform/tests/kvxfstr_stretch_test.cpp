/*
 * Stretches patterned source sites into destination sites and checks the bytes written, the bytes
 * that must stay and the exceptions thrown. The transform runs from destination to source, so a
 * target pixel looks up the source pixel under its centre; targets exclude their right and bottom
 * edges. Results are compared with a separate pixel-by-pixel reference, and snapshots taken before
 * the call show that a refused or empty stretch writes nothing.
 */
#include <kvxform/exceptions.h>
#include <kvxform/kvxfstr.h>
#include <kvxform_testing/byte_site.h>
#include <kvxform_testing/inspectors.h>
#include <kvxform_testing/nearest_reference.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kvxform_testing::BlockShape;
using kvxform_testing::ByteSite;
using kvxform_testing::countNearestMismatches;

using kvxform_testing::Factor;

// Three components of one byte each, with a stride of three bytes and so no padding.
constexpr KVXFROWFMT kRgb{3, 1, 3};

// Each plane is filled with its own pattern number, to tell a plane read in place of another.
ByteSite patterned(int width, int height, std::vector<KVXFROWFMT> formats, BlockShape shape = {}) {
    ByteSite site(width, height, std::move(formats), shape);
    for (int n = 0; n < site.GetPlaneNum(); ++n)
        site.plane(n).fillPattern(n + 1);
    return site;
}

// The bytes are copied, so later writes to the site do not reach the snapshot.
std::vector<std::vector<unsigned char>> snapshot(ByteSite &site) {
    std::vector<std::vector<unsigned char>> bytes;
    for (int n = 0; n < site.GetPlaneNum(); ++n)
        bytes.push_back(site.plane(n).bytes);
    return bytes;
}

// The transform takes destination coordinates to source coordinates, the direction in which the
// stretcher looks pixels up.
struct StretchCase {
    std::string name;
    KVXFORM destinationToSource;
    RECT target;
};

TEST(KVXFSTR, EveryTargetPixelTakesTheSourcePixelUnderItsCentre) {
    // In the mirrored case column 0 has its centre at 0.5 and maps to 20 - 0.25, so it takes
    // source column 19. In the offset part the target starts inside the mapped rectangle: column
    // 10 maps to (10.5 - 5) / 2 = 2.75 and takes column 2, so lookups must start from the target's
    // own left edge.
    const StretchCase cases[] = {
        {"enlarge", KVXFORM(RECT{0, 0, 40, 30}, RECT{0, 0, 20, 15}), {0, 0, 40, 30}},
        {"reduce", KVXFORM(RECT{0, 0, 10, 6}, RECT{0, 0, 20, 15}), {0, 0, 10, 6}},
        {"odd ratio", KVXFORM(RECT{0, 0, 37, 23}, RECT{0, 0, 20, 15}), {3, 2, 37, 23}},
        {"mirrored both ways", KVXFORM(RECT{0, 0, 40, 30}, RECT{20, 15, 0, 0}), {0, 0, 40, 30}},
        {"offset part", KVXFORM(RECT{5, 5, 45, 35}, RECT{0, 0, 20, 15}), {10, 7, 30, 20}},
        {"one to one", KVXFORM(), {2, 3, 18, 12}},
    };
    for (const StretchCase &c : cases) {
        SCOPED_TRACE(c.name);
        ByteSite source = patterned(20, 15, {kRgb, {1, 1, 1}});
        ByteSite destination(48, 40, {kRgb, {1, 1, 1}});
        auto before = snapshot(destination);
        KVXFSTR stretcher(c.destinationToSource, source, 0);
        stretcher.Stretch(destination, c.target, nullptr);
        EXPECT_EQ(countNearestMismatches(source, destination, c.destinationToSource, c.target), 0);
        // Nothing outside the target changes.
        for (int n = 0; n < 2; ++n)
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 48; ++x) {
                    bool inside =
                        x >= c.target.left && x < c.target.right && y >= c.target.top && y < c.target.bottom;
                    if (!inside) {
                        // Rows follow each other without padding, so a pixel starts at (48 * y +
                        // x) times the stride.
                        size_t at =
                            (size_t(y) * 48 + size_t(x)) * size_t(destination.plane(n).format.bytesPerPixel);
                        ASSERT_EQ(destination.plane(n).bytes[at], before[size_t(n)][at]) << x << "," << y;
                    }
                }
    }
}

TEST(KVXFSTR, EveryStrideIsCopiedWhole) {
    // Strides 4 and 5 with fewer component bytes carry padding, which has to be copied along with
    // the components because the comparison covers the whole stride.
    const KVXFROWFMT formats[] = {{1, 1, 1}, {3, 1, 3}, {3, 1, 4}, {4, 1, 4},
                                  {3, 2, 6}, {1, 4, 4}, {2, 1, 5}};
    // 25 to 16 and 19 to 12 are not whole ratios, so source pixels repeat unevenly. The last
    // column maps to 24.5 * 16 / 25 = 15.68 and stays on column 15, inside the source.
    KVXFORM t(RECT{0, 0, 25, 19}, RECT{0, 0, 16, 12});
    for (const KVXFROWFMT &format : formats) {
        SCOPED_TRACE(::testing::Message() << format.components << "x" << format.bytesPerComponent
                                          << " stride " << format.bytesPerPixel);
        ByteSite source = patterned(16, 12, {format});
        ByteSite destination(25, 19, {format});
        KVXFSTR(t, source, 0).Stretch(destination, RECT{0, 0, 25, 19}, nullptr);
        EXPECT_EQ(countNearestMismatches(source, destination, t, RECT{0, 0, 25, 19}), 0);
    }
}

TEST(KVXFSTR, BadFormatsAndPlaneCountsThrowBeforeAnyByteIsWritten) {
    struct Case {
        std::string name;
        std::vector<KVXFROWFMT> source, destination;
        bool sameFormatFamily; // xfbadformat when true, xfsrcdstdiffmt when false
    };
    // Plane counts or strides that disagree are a mismatch between the two sites; formats that
    // agree but cannot be handled are bad formats. In the last case 0x40000001 * 4 is 2^32 + 4,
    // which in 32 bits would wrap to 4 and seem to fit the stride of 4.
    const Case cases[] = {
        {"three planes into one", {kRgb}, {kRgb, kRgb, kRgb}, false},
        {"one plane into three", {kRgb, kRgb, kRgb}, {kRgb}, false},
        {"different strides", {{3, 1, 3}}, {{3, 1, 4}}, false},
        {"three bytes per component", {{1, 3, 3}}, {{1, 3, 3}}, true},
        {"stride below the pixel", {{3, 2, 5}}, {{3, 2, 5}}, true},
        {"no components", {{0, 1, 1}}, {{0, 1, 1}}, true},
        {"component count that would wrap", {{0x40000001, 4, 4}}, {{0x40000001, 4, 4}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ByteSite source = patterned(8, 8, c.source);
        ByteSite destination(8, 8, c.destination);
        auto before = snapshot(destination);
        // Construction accepts these sites; formats are checked only when stretching, once the
        // destination is known.
        KVXFSTR stretcher(KVXFORM(), source, 0);
        if (c.sameFormatFamily)
            EXPECT_THROW(stretcher.Stretch(destination, RECT{0, 0, 8, 8}, nullptr), xfbadformat);
        else
            EXPECT_THROW(stretcher.Stretch(destination, RECT{0, 0, 8, 8}, nullptr), xfsrcdstdiffmt);
        EXPECT_EQ(snapshot(destination), before);
    }
}

TEST(KVXFSTR, EmptyInvertedOrOversizedTargetsWriteNothing) {
    ByteSite source = patterned(8, 8, {kRgb});
    ByteSite destination(8, 8, {kRgb});
    auto before = snapshot(destination);
    KVXFSTR stretcher(KVXFORM(), source, 0);
    // Zero and negative widths or heights count as empty and return quietly. The last target is
    // wider than 32 bits can hold but has a height of -5, so emptiness has to be decided before
    // the width is refused.
    for (RECT target : {RECT{0, 0, 0, 8}, RECT{5, 0, 2, 8}, RECT{0, 6, 8, 6}, RECT{0, 7, 8, 1},
                        RECT{-2147483647 - 1, 0, 2147483647, -5}}) {
        stretcher.Stretch(destination, target, nullptr);
        EXPECT_EQ(snapshot(destination), before);
    } // A width beyond 32 bits is refused before any table is made for it.
    // The width is 2147483647 + 2147483648 = 4294967295, and a height of 1 makes the target
    // non-empty.
    EXPECT_THROW(stretcher.Stretch(destination, RECT{-2147483647 - 1, 0, 2147483647, 1}, nullptr),
                 xfbadparams);
    EXPECT_EQ(snapshot(destination), before);
}

TEST(KVXFSTR, MissingPlanesOrBlocksThrowBadParams) {
    ByteSite source = patterned(8, 8, {kRgb});
    ByteSite readOnly(8, 8, {kRgb});
    readOnly.setWritable(false);
    // A site that is not writable hands out no block to write to, which is reported like a missing
    // plane.
    EXPECT_THROW(KVXFSTR(KVXFORM(), source, 0).Stretch(readOnly, RECT{0, 0, 8, 8}, nullptr), xfbadparams);

    // The target reaches past the source: those pixels have no block.
    ByteSite destination(16, 8, {kRgb});
    EXPECT_THROW(KVXFSTR(KVXFORM(), source, 0).Stretch(destination, RECT{0, 0, 16, 8}, nullptr), xfbadparams);
    // The target reaches past the destination.
    ByteSite small(4, 4, {kRgb});
    EXPECT_THROW(KVXFSTR(KVXFORM(), source, 0).Stretch(small, RECT{0, 0, 8, 8}, nullptr), xfbadparams);
}

TEST(KVXFSTR, BlocksOfSeveralRowsGiveTheSameImage) {
    KVXFORM t(RECT{0, 0, 30, 21}, RECT{0, 0, 13, 9});
    // Nine source rows in blocks of four and 21 destination rows in blocks of five leave a partial
    // last block, and the target begins at row 1, inside a block. Row addresses therefore have to
    // be worked out from the block's own top.
    ByteSite source = patterned(13, 9, {kRgb}, BlockShape{0, 4});
    ByteSite destination(30, 21, {kRgb}, BlockShape{0, 5});
    KVXFSTR(t, source, 0).Stretch(destination, RECT{1, 1, 30, 21}, nullptr);
    EXPECT_EQ(countNearestMismatches(source, destination, t, RECT{1, 1, 30, 21}), 0);
}

TEST(KVXFSTR, UnusableDenominatorThrowsCastOverflowAndKeepsNoStaleTable) {
    ByteSite source = patterned(8, 8, {kRgb});
    ByteSite destination(8, 8, {kRgb});
    // The denominator 65536 * 65535 is beyond the signed range, so no table can be computed from
    // this factor.
    XFFACT unusable = XFFACT(0, 65536, 0, 1) * XFFACT(0, 65535, 0, 1);
    KVXFSTR stretcher(KvxformInspector::transform(Factor(1, 0, 1), unusable), source, 0);
    EXPECT_THROW(stretcher.Stretch(destination, RECT{0, 0, 8, 8}, nullptr), xfol_castoverflow);
    // The x factor is usable, yet no column table may remain once the y axis has failed; a later
    // call could otherwise take it for a finished one.
    EXPECT_EQ(KvxfstrInspector::columnCapacity(stretcher), 0);
}

} // namespace
