// Properties of the octree over many pictures, and the sums of a very large flat picture.
#include <lacewyn/document/depth/octree_quantizer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <vector>

namespace lacewyn {
namespace {

using OctreeRow = std::vector<uint8_t>;

// The generator is passed by reference, so successive pictures differ, while the fixed seeds in
// the tests keep each run repeatable.
std::vector<OctreeRow> NoisePicture(std::mt19937 &random, int width, int height) {
    std::vector<OctreeRow> rows(static_cast<size_t>(height), OctreeRow(static_cast<size_t>(width) * 3));
    for (OctreeRow &row : rows)
        for (uint8_t &b : row)
            b = static_cast<uint8_t>(random());
    return rows;
}

std::vector<OctreeRow> GradientPicture(int width, int height) {
    std::vector<OctreeRow> rows(static_cast<size_t>(height), OctreeRow(static_cast<size_t>(width) * 3));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t *p = rows[static_cast<size_t>(y)].data() + 3 * x;
            // Dividing by width - 1 makes the last column exactly 255, for instance 96 * 255 / 96
            // at width 97. Width and height must be at least 2 to avoid dividing by zero.
            p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            p[2] = static_cast<uint8_t>((x + y) * 255 / (width + height - 2));
        }
    return rows;
}

// Colours drawn from a set of count, in runs of random length.
std::vector<OctreeRow> FewColourPicture(std::mt19937 &random, int count, int width, int height,
                                        std::set<uint32_t> &colours) {
    // The set drops repeated draws, so the loop goes on until there really are count distinct
    // colours. The caller gets them back to compare against.
    while (colours.size() < static_cast<size_t>(count))
        colours.insert(random() & 0xFFFFFF);
    const std::vector<uint32_t> chosen(colours.begin(), colours.end());
    std::vector<OctreeRow> rows(static_cast<size_t>(height), OctreeRow(static_cast<size_t>(width) * 3));
    for (OctreeRow &row : rows)
        for (int x = 0; x < width;) {
            const uint32_t c = chosen[random() % chosen.size()];
            // Writes 1 to 4 equal pixels and stops at the row's end. This inner loop is what
            // advances x; the outer one has no step of its own.
            for (int run = 1 + static_cast<int>(random() % 4); run > 0 && x < width; --run, ++x) {
                row[3 * static_cast<size_t>(x)] = static_cast<uint8_t>(c);
                row[3 * static_cast<size_t>(x) + 1] = static_cast<uint8_t>(c >> 8);
                row[3 * static_cast<size_t>(x) + 2] = static_cast<uint8_t>(c >> 16);
            }
        }
    return rows;
}

// Adds the picture pixel by pixel, checking the leaf limit after each.
void AddChecked(COctreeQuantizer &quantizer, const std::vector<OctreeRow> &rows) {
    for (const OctreeRow &row : rows)
        for (size_t x = 0; x < row.size(); x += 3) {
            quantizer.AddRow(row.data() + x, 1);
            // A failed ASSERT leaves this helper and not the calling test, so the test carries on
            // with a partly filled quantizer and an already recorded failure.
            ASSERT_LE(quantizer.LeafCount(), quantizer.LeafLimit());
        }
}

TEST(OctreeProperties, LeavesStayWithinTheLimitAndThePaletteIsNeverLarger) {
    std::mt19937 random(11);
    for (const int colours : {2, 5, 16, 64, 256}) {
        for (int picture = 0; picture < 2; ++picture) {
            COctreeQuantizer quantizer(colours);
            AddChecked(quantizer, picture == 0 ? NoisePicture(random, 64, 48) : GradientPicture(97, 41));
            std::vector<uint32_t> palette(static_cast<size_t>(colours));
            const int count = quantizer.GetPalette(palette);
            EXPECT_GE(count, 1);
            // The leaf limit can exceed the number of colours, 8 leaves for 2 colours for example,
            // so GetPalette has to reduce further and this checks that it did.
            EXPECT_LE(count, std::min(colours, quantizer.LeafCount())) << colours;
            std::array<uint8_t, 3> probe{};
            for (int i = 0; i < 1000; ++i) {
                // Random probes are mostly colours the picture never held, and they too must map
                // to an entry that exists.
                for (uint8_t &b : probe)
                    b = static_cast<uint8_t>(random());
                const int index = quantizer.Lookup(probe.data());
                ASSERT_GE(index, 0);
                ASSERT_LT(index, count);
            }
        }
    }
}

TEST(OctreeProperties, AtMostNColoursComeBackExactlyAndLookUpTheirOwnEntries) {
    std::mt19937 random(5);
    // Up to 16 colours stay below the limit of 22 leaves for N = 16, so no merging should blur
    // them.
    for (int count = 1; count <= 16; ++count) {
        std::set<uint32_t> colours;
        const std::vector<OctreeRow> rows = FewColourPicture(random, count, 40, 30, colours);
        COctreeQuantizer quantizer(16);
        AddChecked(quantizer, rows);
        std::vector<uint32_t> palette(16);
        // Relies on each chosen colour turning up at least once among the 1200 pixels; one that
        // was missed would lower the count.
        ASSERT_EQ(quantizer.GetPalette(palette), count);
        // Cuts off the unused zero entries, which would otherwise enter the set as black.
        palette.resize(static_cast<size_t>(count));
        EXPECT_EQ(std::set<uint32_t>(palette.begin(), palette.end()), colours);
        for (const uint32_t c : colours) {
            const uint8_t pixel[3] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
            EXPECT_EQ(palette[static_cast<size_t>(quantizer.Lookup(pixel))], c);
        }
    }
}

TEST(OctreeProperties, WholeRowsWithRunsEndAsPixelByPixel) {
    std::mt19937 random(9);
    for (const int colours : {2, 16, 256}) {
        std::set<uint32_t> used;
        // 300 colours plus noise exceed even the 260 leaves allowed for N = 256, so each size has
        // to merge, and the timing of merges within a run gets tested.
        std::vector<OctreeRow> rows = FewColourPicture(random, 300, 64, 40, used);
        const std::vector<OctreeRow> noise = NoisePicture(random, 64, 10);
        rows.insert(rows.end(), noise.begin(), noise.end());
        COctreeQuantizer byRow(colours), byPixel(colours);
        for (const OctreeRow &row : rows)
            byRow.AddRow(row.data(), static_cast<int>(row.size() / 3));
        AddChecked(byPixel, rows);
        std::vector<uint32_t> rowPalette(static_cast<size_t>(colours)), pixelPalette(static_cast<size_t>(colours));
        // Both palettes must be fetched before the lookups below, which index into them.
        ASSERT_EQ(byRow.GetPalette(rowPalette), byPixel.GetPalette(pixelPalette));
        EXPECT_EQ(rowPalette, pixelPalette) << colours;
        for (const OctreeRow &row : rows)
            for (size_t x = 0; x < row.size(); x += 3)
                ASSERT_EQ(byRow.Lookup(row.data() + x), byPixel.Lookup(row.data() + x));
    }
}

TEST(OctreeProperties, SeventeenMillionWhitePixelsStayWhite) {
    // One channel sums to 17 002 496 * 255 = 4 335 636 480, just above 2^32, so a 32-bit sum would
    // wrap and the average would no longer be white.
    const OctreeRow row(4096 * 3, 255);
    COctreeQuantizer quantizer(256);
    for (int y = 0; y < 4151; ++y) // 17 002 496 pixels
        quantizer.AddRow(row.data(), 4096);
    std::vector<uint32_t> palette(256);
    ASSERT_EQ(quantizer.GetPalette(palette), 1);
    EXPECT_EQ(palette[0], 0xFFFFFFu);
}

} // namespace
} // namespace lacewyn
