// The encoder's vector paths must give the samples and coefficients of its plain paths, and its
// streams the bytes the coder wrote before it had lanes.
#include "colour_conversion.h"
#include "forward_dct.h"
#include "huffman_encoder.h"
#include "quality.h"
#include "tables.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace Pelcodo::detail;

namespace {

// Whole streams of the coder as it was before it had lanes, for pictures of odd sizes and
// extreme samples: whatever path runs, these bytes stay.
enum class Pattern { Noise, Extremes, Stripes, Gradient, White, Photo };

// Draws the same picture on every run: the seed comes from the size alone and the output of
// mt19937 is fixed by the C++ standard. The recorded stream hashes depend on this, so a change to
// a formula, to the seed or to the loop order invalidates them.
NetpbmImage PatternPicture(Pattern pattern, int width, int height, int channels) {
    NetpbmImage image{width, height, channels, {}};
    std::mt19937 random(static_cast<unsigned>(width * 7 + height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // Drawn for each sample even where the pattern ignores it. The noise at a given
                // sample thus depends on its position in the picture and not on the pattern.
                const unsigned bits = static_cast<unsigned>(random());
                // White has no branch of its own and keeps this value.
                int sample = 255;
                // In Stripes, x from 0 to 2 gives 0, 255, 255 and x from 3 to 5 gives 255, 0, 0,
                // so the colour flips every three pixels, out of step with the 8-pixel blocks. In
                // Gradient the mask wraps sums past 255 round to dark values, which adds hard
                // edges.
                if (pattern == Pattern::Noise)
                    sample = static_cast<int>(bits & 255);
                else if (pattern == Pattern::Extremes)
                    sample = (bits & 1) != 0 ? 255 : 0;
                else if (pattern == Pattern::Stripes) // red beside cyan
                    sample = ((x / 3) % 2 != 0) == (c == 0) ? 255 : 0;
                else if (pattern == Pattern::Gradient)
                    sample = (x * 7 + y * 3 + c * 50 + static_cast<int>(bits % 9)) & 255;
                else if (pattern == Pattern::Photo) // soft shapes and fine grain, as in a photograph
                    sample = std::clamp(
                        128 + static_cast<int>(90 * std::sin(x / (11.0 + 3 * c)) * std::cos(y / (9.0 - c))) +
                            static_cast<int>(bits % 17) - 8,
                        0, 255);
                image.pixels.push_back(static_cast<std::uint8_t>(sample));
            }
    return image;
}

std::uint64_t StreamHash(const std::string &stream) {
    std::uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (const char byte : stream) {
        // Plain char may be signed; without the cast a byte such as 0xFF would be sign-extended
        // and flip the upper bits of the hash as well.
        hash ^= static_cast<std::uint8_t>(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

// One recorded encoding: the picture to draw, the settings to encode it with and the stream
// expected from them.
struct EncoderStreamCase {
    const char *name;
    Pattern pattern;
    int width, height, channels;
    CoderSettings settings;
    // Checked beside the hash, so that a failure also tells whether the length changed or just the
    // content.
    std::size_t size;
    std::uint64_t hash;
};

// Fields not named here keep the defaults of CoderSettings, and the recorded streams rest on those
// too.
CoderSettings Settings(int quality, bool singleRowLuma, bool oneQuantSegment) {
    CoderSettings settings;
    settings.quality = quality;
    settings.singleRowLuma = singleRowLuma;
    settings.oneQuantSegment = oneQuantSegment;
    return settings;
}

// The sizes are chosen for their edges: 1x1 is nearly all padding, while 17x9 runs one pixel past
// a 16-pixel MCU and one line past an 8-line block. The cases named Luma2x2 pass false for
// singleRowLuma. The size and hash of a row belong to its exact picture and settings, so editing
// either means recording both anew.
const EncoderStreamCase kStreamCases[] = {
    {"NoiseColour17x9", Pattern::Noise, 17, 9, 3, Settings(75, true, true), 893, 0xab9deebe4350b007ull},
    {"ExtremesColour31x33Luma2x2", Pattern::Extremes, 31, 33, 3, Settings(100, false, true), 3301,
     0x266a420f4885ad84ull},
    {"StripesColour333x217Quality10", Pattern::Stripes, 333, 217, 3, Settings(10, true, true), 13617,
     0x214a0e69808aedbfull},
    {"GradientColour333x217TwoTables", Pattern::Gradient, 333, 217, 3, Settings(75, false, false), 24843,
     0x46ab227f53c703d1ull},
    {"NoiseGrey31x33", Pattern::Noise, 31, 33, 1, Settings(75, true, true), 1099, 0xc2319e984c3facbfull},
    {"ExtremesColour1x1Quality1", Pattern::Extremes, 1, 1, 3, Settings(1, true, true), 702,
     0x6b4737cda93bfb18ull},
    {"WhiteColour40x24", Pattern::White, 40, 24, 3, Settings(75, true, true), 722, 0xfc8fcc183edc3324ull},
    {"NoiseColour801x603Quality90", Pattern::Noise, 801, 603, 3, Settings(90, true, true), 584057,
     0xc4b12692c00a401bull},
    {"ExtremesGrey65x17Quality100", Pattern::Extremes, 65, 17, 1, Settings(100, true, true), 2621,
     0x9ec6adc28ddd8378ull},
    {"PhotoColour403x301", Pattern::Photo, 403, 301, 3, Settings(75, true, true), 20863,
     0x2e634fb2c915fb93ull},
    {"PhotoColour250x170Luma2x2Quality95", Pattern::Photo, 250, 170, 3, Settings(95, false, true), 19325,
     0x05783228716de388ull},
    {"PhotoGrey203x97Quality50", Pattern::Photo, 203, 97, 1, Settings(50, true, true), 2122,
     0xbb3e9edf67d8d838ull},
};

class EncoderStreams : public testing::TestWithParam<EncoderStreamCase> {};

TEST_P(EncoderStreams, KeepTheBytesOfTheCoderBeforeLanes) {
    const EncoderStreamCase &c = GetParam();
    const std::string stream =
        render_test::Encode(PatternPicture(c.pattern, c.width, c.height, c.channels), c.settings);
    EXPECT_EQ(stream.size(), c.size);
    EXPECT_EQ(StreamHash(stream), c.hash);
}

INSTANTIATE_TEST_SUITE_P(Pictures, EncoderStreams, testing::ValuesIn(kStreamCases),
                         [](const auto &info) { return std::string(info.param.name); });

// At 16 pixels an MCU this makes 4096 pixels, and 4096 such lines hold each of the 2^24 colours
// once.
constexpr int kMcus = 256; // 4096 pixels a line

// Both conversions of the MCU rows of a picture whose lines come from fill(line, pixels).
template <typename Fill> void ExpectSameConversion(int lumaRows, int mcuRows, Fill fill, int mcus = kMcus) {
    // An MCU holds 2 * lumaRows luma blocks, then one Cb and one Cr block, of 64 shorts each. One
    // luma row gives 256 shorts with Cb at 128 and Cr at 192; two give 384 with Cb at 256 and Cr
    // at 320.
    ColourRowLayout layout;
    layout.lumaRows = lumaRows;
    layout.mcus = mcus;
    layout.shortsPerMcu = static_cast<std::size_t>(2 * lumaRows + 2) * 64;
    layout.cbOffset = static_cast<std::size_t>(2 * lumaRows) * 64;
    layout.crOffset = layout.cbOffset + 64;
    const int lines = 8 * lumaRows;
    // The buffers are sized for kMcus even when fewer MCUs are converted. The unused tail starts
    // as zeros on both sides, so the comparison of whole vectors also catches a path that writes
    // beyond its last MCU.
    std::vector<std::uint8_t> pixels(kMcus * 16 * 3);
    std::vector<std::int16_t> fast(layout.shortsPerMcu * kMcus), plain(fast.size());
    // Each path has its own pending buffer, kept from line to line, so neither can pick up what
    // the other left there.
    std::vector<std::int16_t> fastPending(kPendingChromaPerMcu * kMcus), plainPending(fastPending.size());
    for (int row = 0; row < mcuRows; ++row) {
        // The lines of an MCU row go in from 0 upwards, 8 or 16 of them, and the blocks are
        // compared once the row is complete.
        for (int k = 0; k < lines; ++k) {
            // Filled once for both paths. The random fills give different pixels on each call, so
            // a call per path would compare two different lines.
            fill(row * lines + k, pixels.data());
            ConvertColourLine(pixels.data(), k, layout, fast.data(), fastPending.data());
            ConvertColourLineScalar(pixels.data(), k, layout, plain.data(), plainPending.data());
        }
        // A failed assertion leaves this helper but not the calling test, which goes on with its
        // next call.
        ASSERT_EQ(fast, plain) << "luma rows " << lumaRows << ", MCU row " << row;
    }
}

TEST(EncoderPaths, ColourConversionMatchesThePlainPathForEveryColour) {
    // Line l holds the colours 4096 l .. 4096 l + 4095 as red, green, blue from high to low.
    const auto everyColour = [](int line, std::uint8_t *out) {
        for (int x = 0; x < kMcus * 16; ++x) {
            const std::uint32_t colour = static_cast<std::uint32_t>(line) * kMcus * 16 + x;
            out[3 * x] = static_cast<std::uint8_t>(colour >> 16);
            out[3 * x + 1] = static_cast<std::uint8_t>(colour >> 8);
            out[3 * x + 2] = static_cast<std::uint8_t>(colour);
        }
    };
    // The row count makes up for the lines in an MCU row: 512 rows of 8 lines or 256 rows of 16,
    // which is 4096 lines either way.
    for (const int lumaRows : {1, 2})
        ExpectSameConversion(lumaRows, 4096 / (8 * lumaRows), everyColour);
}

TEST(EncoderPaths, ColourConversionMatchesThePlainPathOnMixedNeighbours) {
    // A fixed seed makes a failure repeatable. Both fills draw from this one generator, so later
    // calls see fresh pixels.
    std::mt19937 random(21);
    // Extremes beside each other, so that the chroma sums pair opposite colours.
    const auto extremes = [&random](int, std::uint8_t *out) {
        for (int i = 0; i < kMcus * 16 * 3; ++i)
            out[i] = (random() & 1) != 0 ? 255 : 0;
    };
    const auto noise = [&random](int, std::uint8_t *out) {
        for (int i = 0; i < kMcus * 16 * 3; ++i)
            out[i] = static_cast<std::uint8_t>(random());
    };
    for (const int lumaRows : {1, 2}) {
        ExpectSameConversion(lumaRows, 4, extremes);
        ExpectSameConversion(lumaRows, 4, noise);
        // Lines of an odd number of MCUs end in one MCU alone, lines of one MCU are nothing else.
        for (const int mcus : {1, 3, 255})
            ExpectSameConversion(lumaRows, 2, noise, mcus);
    }
}

TEST(EncoderPaths, ForwardDctMatchesThePlainPathOnExtremeBlocks) {
    // Flat blocks take a short cut; checkerboards and stripes reach the largest terms.
    std::vector<std::array<std::int16_t, 64>> blocks;
    // Where low equals high, as with 0, 255 and 256, the three patterns turn into flat blocks and
    // reach the short cut. The value 256 lies one above the range of an 8-bit sample.
    for (const int low : {0, 1, 128, 255, 256})
        for (const int high : {0, 127, 255, 256}) {
            std::array<std::int16_t, 64> checker{}, stripes{}, half{};
            for (int i = 0; i < 64; ++i) {
                // The parity of row plus column gives the checkerboard, the parity of the column
                // gives vertical stripes, and i below 32 is the upper four rows.
                checker[i] = static_cast<std::int16_t>(((i / 8 + i % 8) % 2 != 0) ? high : low);
                stripes[i] = static_cast<std::int16_t>((i % 8) % 2 != 0 ? high : low);
                half[i] = static_cast<std::int16_t>(i < 32 ? high : low);
            }
            blocks.insert(blocks.end(), {checker, stripes, half});
        }
    // The divisors change with the quality and the base table, so the 60 blocks are run again for
    // each of the 200 tables.
    for (int quality = 1; quality <= 100; ++quality)
        for (const auto *base : {&kLuminanceQuantBase, &kChrominanceQuantBase}) {
            const Divisors divisors = MakeDivisors(ScaledQuantTable(*base, quality).values);
            for (const auto &block : blocks) {
                // The transforms work in place, so each path gets a fresh copy of the untouched
                // block.
                std::array<std::int16_t, 64> fast = block, plain = block;
                ForwardTransformBlock(fast.data(), divisors);
                ForwardTransformBlockScalar(plain.data(), divisors);
                ASSERT_EQ(fast, plain) << "quality " << quality;
            }
        }
}

TEST(EncoderPaths, ForwardDctOfBlockPairsMatchesThePlainPathOnEachBlock) {
    // Extremes, noise and flat blocks, paired with every kind of neighbour: a flat one in a pair
    // sends both through the one-block path.
    std::mt19937 random(23);
    std::vector<std::array<std::int16_t, 64>> blocks;
    // Gives two flat blocks, at indices 0 and 3, and two opposite checkerboards between them; the
    // noise below brings the list to 16.
    for (const int low : {0, 255})
        for (const int high : {0, 255}) {
            std::array<std::int16_t, 64> checker{};
            for (int i = 0; i < 64; ++i)
                checker[i] = static_cast<std::int16_t>(((i / 8 + i % 8) % 2 != 0) ? high : low);
            blocks.push_back(checker);
        }
    for (int n = 0; n < 12; ++n) {
        std::array<std::int16_t, 64> noise{};
        for (auto &sample : noise)
            sample = static_cast<std::int16_t>(random() % 256);
        blocks.push_back(noise);
    }
    for (int quality = 1; quality <= 100; ++quality)
        for (const auto *base : {&kLuminanceQuantBase, &kChrominanceQuantBase}) {
            const Divisors divisors = MakeDivisors(ScaledQuantTable(*base, quality).values);
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                std::array<std::int16_t, 128> fast{};
                std::copy(blocks[i].begin(), blocks[i].end(), fast.begin());
                // The partner of block i is (5i + 1) mod 16: 0 goes with 1, 3 with 0 and 10 with
                // 3. As 5 and 16 share no factor, each block comes second exactly once, and none
                // meets itself. A list whose length is a multiple of 5 would lose that spread.
                std::copy(blocks[(i * 5 + 1) % blocks.size()].begin(),
                          blocks[(i * 5 + 1) % blocks.size()].end(), fast.begin() + 64);
                std::array<std::int16_t, 128> plain = fast;
                // One call transforms both blocks, which lie 64 shorts apart; the plain path needs
                // a call for each half.
                ForwardTransformBlocks(fast.data(), 2, divisors);
                ForwardTransformBlockScalar(plain.data(), divisors);
                ForwardTransformBlockScalar(plain.data() + 64, divisors);
                ASSERT_EQ(fast, plain) << "quality " << quality << ", pair " << i;
            }
        }
}

// floor(n * multiplier / 2^shift) never decreases as n grows, so it is floor(n / divisor) for every
// n below limit when it is at both sides of every multiple of the divisor below limit.
void ExpectExactQuotients(std::uint64_t divisor, std::uint64_t multiplier, int shift, std::uint64_t limit) {
    // For a divisor of 10 this checks that 10 gives 1 and 9 gives 0, then that 20 gives 2 and 19
    // gives 1, and so on up to the limit.
    for (std::uint64_t k = 1; k * divisor < limit; ++k) {
        const std::uint64_t at = k * divisor;
        ASSERT_EQ((at * multiplier) >> shift, k) << "divisor " << divisor;
        ASSERT_EQ(((at - 1) * multiplier) >> shift, k - 1) << "divisor " << divisor;
    }
    // The last multiple below the limit usually has further numbers after it; the largest of them
    // closes that final stretch.
    ASSERT_EQ(((limit - 1) * multiplier) >> shift, (limit - 1) / divisor) << "divisor " << divisor;
}

TEST(EncoderPaths, QuantisationReciprocalsGiveTheExactQuotientForEveryTableEntryAndPosition) {
    // 1 to 255 is the range of an 8-bit quantisation table entry. Filling the table with one entry
    // and visiting the 64 positions covers each pairing of entry and position.
    for (int entry = 1; entry <= 255; ++entry) {
        std::array<std::uint16_t, 64> table{};
        table.fill(static_cast<std::uint16_t>(entry));
        const Divisors divisors = MakeDivisors(table);
        for (int i = 0; i < 64; ++i) {
            const Divisor &d = divisors[i];
            // One lane: |x| + half below 2^31.
            ExpectExactQuotients(d.value, d.reciprocal, d.shift, std::uint64_t{1} << 31);
            // Eight lanes: one division by 16 * value of numerators below 2^30, the quotient in the
            // low half of an even lane's product shifted, in the high half of an odd lane's.
            const int lane = Transposed(i);
            // Two neighbouring lanes share a shift slot: lanes 6 and 7 both use slot 3, one in
            // evenShift and the other in oddShift.
            const std::size_t pair = static_cast<std::size_t>(lane / 2);
            const std::uint32_t multiplier = divisors.multiplier[static_cast<std::size_t>(lane)];
            // The odd lane's quotient sits in the high half of a 64-bit product, so 32 is added to
            // express it as a shift of the whole product, the form ExpectExactQuotients takes.
            const int shift = lane % 2 == 0 ? static_cast<int>(divisors.evenShift[pair])
                                            : 32 + static_cast<int>(divisors.oddShift[pair]);
            if (lane % 2 != 0) {
                // The multiplier of an odd lane is stored a second time one lane lower, so that of
                // lane 7 is also at index 6. The two copies have to agree, since the quotient
                // check below uses just the first.
                ASSERT_EQ(divisors.oddMultiplier[static_cast<std::size_t>(lane - 1)], multiplier);
            }
            // A multiplier below 2^32 times a numerator below 2^30 stays below 2^62, so the check
            // itself cannot overflow.
            ExpectExactQuotients(16 * std::uint64_t{d.value}, multiplier, shift, std::uint64_t{1} << 30);
        }
    }
}

TEST(EncoderPaths, ZigzagOrderMatchesThePlainPath) {
    std::mt19937 random(22);
    for (int round = 0; round < 4000; ++round) {
        alignas(64) std::int16_t block[64] = {};
        // Runs from 0 to 64 and round again, taking the block from empty to dense. Positions may
        // repeat and a drawn value may be 0, so this is an upper bound on the nonzero
        // coefficients.
        const int count = round % 65;
        for (int i = 0; i < count; ++i)
            block[random() % 64] = static_cast<std::int16_t>(random());
        // The smallest 16-bit value has no positive counterpart in 16 bits, which makes it the
        // edge case for sign handling and narrowing; chance alone would seldom produce it.
        if (round % 7 == 0)
            block[random() % 64] = -32768;
        alignas(64) std::int16_t fast[64], plain[64];
        const std::uint64_t fastMask = ZigzagOrder(block, fast);
        const std::uint64_t plainMask = ZigzagOrderPlain(block, plain);
        ASSERT_EQ(fastMask, plainMask) << "round " << round;
        ASSERT_EQ(std::memcmp(fast, plain, sizeof fast), 0) << "round " << round;
        // Bit k belongs to place k of the zigzag output, not of the input block. Checking the
        // plain mask is enough, because the fast mask and output were just found equal to the
        // plain ones.
        for (int k = 0; k < 64; ++k)
            ASSERT_EQ((plainMask >> k & 1) != 0, plain[k] != 0);
    }
}

} // namespace
