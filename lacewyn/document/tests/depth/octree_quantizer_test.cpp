/*
 * Exercises the octree quantizer on small pixel sets whose palettes can be predicted exactly.
 * Pixels go in through AddRow, GetPalette then fixes the entries and their order, and Lookup maps
 * a pixel to an index into that palette, so the tests keep to this sequence. Palette entries are
 * compared as packed integers.
 */
#include <lacewyn/document/depth/octree_quantizer.h>

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace lacewyn {
namespace {

using OctreePixel = std::array<uint8_t, 3>; // blue, green, red

// Packs blue into the low byte, the layout GetPalette uses: {10, 200, 30} becomes 0x1EC80A.
uint32_t OctreeEntryOf(const OctreePixel &p) {
    return p[0] | p[1] << 8 | p[2] << 16;
}

TEST(OctreeQuantizer, LeafLimitFollowsTheColourCount) {
    // The expected limits are the smallest 8 + 7k not below the colour count: 9 gives 15, 16 gives
    // 22 and 256 gives 8 + 7 * 36 = 260. Counts under 8 still get 8.
    const std::pair<int, int> limits[] = {{2, 8}, {7, 8}, {8, 8}, {9, 15}, {16, 22}, {256, 260}};
    for (const auto &[colours, limit] : limits) {
        EXPECT_EQ(COctreeQuantizer::LeafLimitFor(colours), limit) << colours;
        EXPECT_EQ(COctreeQuantizer(colours).LeafLimit(), limit) << colours;
    }
}

TEST(OctreeQuantizer, FewerThanTwoColoursAreRefused) {
    EXPECT_THROW(COctreeQuantizer(1), std::invalid_argument);
    EXPECT_THROW(COctreeQuantizer(0), std::invalid_argument);
}

TEST(OctreeQuantizer, EachOfFewColoursKeepsItsOwnEntry) {
    const std::vector<OctreePixel> colours = {{0, 0, 255}, {255, 0, 0}, {10, 200, 30}};
    COctreeQuantizer quantizer(16);
    // Round 0 adds the first colour, round 1 the first two and round 2 all three, so they are used
    // 3, 2 and 1 times and the palette order is known.
    for (int repeat = 0; repeat < 3; ++repeat)
        for (size_t i = 0; i <= static_cast<size_t>(repeat) && i < colours.size(); ++i)
            quantizer.AddRow(colours[i].data(), 1);
    std::array<uint32_t, 16> palette{};
    ASSERT_EQ(quantizer.GetPalette(palette), 3);
    // Most used last.
    EXPECT_EQ(palette[0], OctreeEntryOf(colours[2]));
    EXPECT_EQ(palette[2], OctreeEntryOf(colours[0]));
    for (const OctreePixel &c : colours)
        EXPECT_EQ(palette[static_cast<size_t>(quantizer.Lookup(c.data()))], OctreeEntryOf(c));
}

TEST(OctreeQuantizer, ARunOfEqualPixelsCountsEveryPixel) {
    std::vector<uint8_t> row;
    for (int i = 0; i < 5; ++i)
        row.insert(row.end(), {1, 2, 3});
    // With five pixels against one, the run sorts last. If it were counted as a single pixel the
    // two colours would tie and the order would prove nothing.
    row.insert(row.end(), {200, 200, 200});
    COctreeQuantizer quantizer(2);
    quantizer.AddRow(row.data(), 6);
    std::array<uint32_t, 2> palette{};
    ASSERT_EQ(quantizer.GetPalette(palette), 2);
    EXPECT_EQ(palette[0], OctreeEntryOf({200, 200, 200}));
    EXPECT_EQ(palette[1], OctreeEntryOf({1, 2, 3}));
}

TEST(OctreeQuantizer, OnATieTheLaterListedNodeIsMergedFirst) {
    // Two level-7 nodes of two leaves each, then five more leaves on paths of their own: the
    // ninth leaf is one too many for N = 8, and the two equal nodes tie.
    const std::vector<OctreePixel> pairA = {{0, 0, 0}, {1, 1, 1}};
    const std::vector<OctreePixel> pairB = {{2, 2, 2}, {3, 3, 3}};
    const std::vector<OctreePixel> others = {{4, 4, 4}, {8, 8, 8}, {16, 16, 16}, {32, 32, 32}, {64, 64, 64}};
    // Swapping the insertion order shows that position decides the tie, not colour: the pair added
    // second shares one entry, while the first pair keeps two.
    for (const bool aFirst : {true, false}) {
        COctreeQuantizer quantizer(8);
        const auto &first = aFirst ? pairA : pairB;
        const auto &second = aFirst ? pairB : pairA;
        for (const auto *group : {&first, &second, &others})
            for (const OctreePixel &p : *group)
                quantizer.AddRow(p.data(), 1);
        // Nine leaves went in; merging one pair into its parent leaves eight.
        EXPECT_EQ(quantizer.LeafCount(), 8);
        std::array<uint32_t, 8> palette{};
        ASSERT_EQ(quantizer.GetPalette(palette), 8);
        EXPECT_EQ(quantizer.Lookup(second[0].data()), quantizer.Lookup(second[1].data())) << aFirst;
        EXPECT_NE(quantizer.Lookup(first[0].data()), quantizer.Lookup(first[1].data())) << aFirst;
    }
}

TEST(OctreeQuantizer, AColourNeverAddedAnswersTheNearestEntry) {
    COctreeQuantizer quantizer(4);
    const OctreePixel dark{10, 10, 10}, light{240, 240, 240};
    quantizer.AddRow(dark.data(), 1);
    quantizer.AddRow(light.data(), 1);
    std::array<uint32_t, 4> palette{};
    ASSERT_EQ(quantizer.GetPalette(palette), 2);
    // Differs from light by 10, 40 and 20 and from dark by 240, 190 and 210, so the nearest entry
    // is beyond doubt.
    const OctreePixel nearLight{250, 200, 220};
    EXPECT_EQ(palette[static_cast<size_t>(quantizer.Lookup(nearLight.data()))], OctreeEntryOf(light));
}

} // namespace
} // namespace lacewyn
