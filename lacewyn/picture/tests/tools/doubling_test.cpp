/*
 * Tests enlargement by repeated doubling, from its lookup tables up to whole pictures. Filled
 * makes a source from a byte function, ResampleWAInto doubles it as often as needed and reduces
 * the result if it overshoots, and the tests read the rows back. Some compare with known values or
 * tolerances; the pinned cases compare a hash of all pixel bytes, so a change of a single output
 * value fails them.
 */
#include <lacewyn/picture/doubling_rows.h>
#include <lacewyn/picture/resample.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using KvWA2000::Ptr;
using KvWA2000::WA;
using lacewyn::DoublingTables;

// The callback receives the pixel column, the row and the byte index in the row. The lower limit
// of 1 on the divisor avoids a division by zero for types with fewer than 8 bits a pixel.
Ptr<WA> Filled(int type, int width, int height, uint8_t (*value)(int x, int y, int i)) {
    Ptr<WA> wa = new WA(type, width, height, nullptr, false);
    auto access = wa->GetAccess();
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < wa->GetBPLine(); ++i)
            access->GetWriteRow(y)[i] = value(i / std::max(1, wa->GetBPP() / 8), y, i);
    return wa;
}

TEST(DoublingTables, PinnedValues) {
    const DoublingTables &t = DoublingTables::Get();
    // C turns a difference of two samples into a code that grows with its size. The sign sits in
    // the lowest bit: positive differences give even codes and negative ones odd codes, as with 60
    // for 1 and 39 for -1.
    const std::pair<int, int> codes[] = {{0, 0},     {1, 60},    {2, 80},  {4, 104}, {8, 128},  {16, 154},
                                         {249, 254}, {255, 254}, {-1, 39}, {-2, 71}, {-8, 125}, {-255, 253}};
    for (const auto &[difference, code] : codes)
        EXPECT_EQ(t.C(difference), code) << difference;
    for (int d = 1; d <= 255; ++d) {
        EXPECT_EQ(t.C(d) % 2, 0) << d;
        EXPECT_EQ(t.C(-d) % 2, 1) << -d;
        if (d > 1) {
            EXPECT_GE(t.C(d), t.C(d - 1)) << d;
            EXPECT_GE(t.C(-d), t.C(-d + 1)) << -d;
        }
    }
    // Together with the pinned 254 at 249 this fixes where the code reaches its top value.
    EXPECT_LT(t.C(248), 254);
    EXPECT_EQ(t.B(-254), -118);
    EXPECT_EQ(t.B(-10), 72);
    const std::pair<int, int> tail[] = {{-8, 64},   {-6, 52},  {-4, 28},    {-2, -60},
                                        {-1, -120}, {0, -120}, {254, -120}, {-253, -120}};
    for (const auto &[index, value] : tail)
        EXPECT_EQ(t.B(index), value) << index;
    // Over the even indexes B climbs from -118 at -254 to 72 at -10. With steps of 0 or 2 only, 95
    // of the 122 steps must be rises.
    for (int i = -252; i <= -10; i += 2) {
        const int step = t.B(i) - t.B(i - 2);
        EXPECT_TRUE(step == 0 || step == 2) << i;
    }
    int topV = -128, topH = -128;
    for (int i = -254; i <= 254; ++i) {
        // The two rising tables may differ from B only at even indexes from -78 to -10. Adding 254
        // shifts the lowest index, -254, to array position 0.
        const bool lifted = i >= -78 && i <= -10 && i % 2 == 0;
        if (!lifted) {
            EXPECT_EQ(t.risingV[i + 254], t.B(i)) << i;
            EXPECT_EQ(t.risingH[i + 254], t.B(i)) << i;
        }
        topV = std::max<int>(topV, t.risingV[i + 254]);
        topH = std::max<int>(topH, t.risingH[i + 254]);
    }
    EXPECT_EQ(topV, 84);
    EXPECT_EQ(t.risingV[-36 + 254], 84);
    EXPECT_EQ(t.risingV[-16 + 254], 84);
    EXPECT_EQ(topH, 100);
    EXPECT_EQ(t.risingH[-46 + 254], 100);
    // Odd indexes give negative results and even ones positive, matching the sign bit in the codes
    // of C. The end points are also the extreme sums: -120 + 0, and the risingH peak of 100 plus
    // the top code 254.
    EXPECT_EQ(t.D(-120), 0);
    EXPECT_EQ(t.D(134), 0);
    EXPECT_EQ(t.D(135), -1);
    EXPECT_EQ(t.D(136), 1);
    EXPECT_EQ(t.D(353), -195);
    EXPECT_EQ(t.D(354), 195);
}

// An exact factor of two needs no reduction afterwards, so the callback and the counter must each
// see the 200 destination rows once.
TEST(ResampleDoubling, OnePassStraightIntoTheDestination) {
    const Ptr<WA> flat = Filled(16, 100, 100, [](int, int, int) -> uint8_t { return 90; });
    const Ptr<WA> out = new WA(16, 200, 200, nullptr, false);
    int counter = 0, calls = 0;
    ASSERT_EQ(lacewyn::ResampleWAInto(
                  out.get(), flat.get(), lacewyn::RESAMPLE_DOUBLING, [&](int, int) { return ++calls, 1; },
                  &counter, nullptr, nullptr),
              1);
    EXPECT_EQ(counter, 200);
    EXPECT_EQ(calls, 200);
    auto r = out->GetReadAccess();
    for (int y = 0; y < 200; y += 7)
        for (int i = 0; i < 600; ++i)
            ASSERT_EQ(r->GetReadRow(y)[i], 90) << "a flat picture stays flat";
}

// Two passes give 400 × 400, which is then reduced to 300 × 250. The counter starts at 5 to show
// that it is added to and not reset, and that only the 250 final rows count.
TEST(ResampleDoubling, TwoPassesThenTheBoxReducer) {
    const Ptr<WA> ramp = Filled(8, 100, 100, [](int x, int y, int) { return static_cast<uint8_t>(x + y); });
    const Ptr<WA> out = new WA(8, 300, 250, nullptr, false);
    int counter = 5;
    ASSERT_EQ(lacewyn::ResampleWAInto(
                  out.get(), ramp.get(), lacewyn::RESAMPLE_DOUBLING, [](int, int) { return 1; }, &counter,
                  nullptr, nullptr),
              1);
    EXPECT_EQ(counter, 5 + 250);
    // A smooth ramp stays near the ramp: corners and middle.
    auto r = out->GetReadAccess();
    EXPECT_NEAR(r->GetReadRow(0)[0], 0, 2);
    // Column 150 of 300 and row 125 of 250 both map to source position 50, so the ramp value is 50
    // + 50.
    EXPECT_NEAR(r->GetReadRow(125)[150], 100, 3);
}

TEST(ResampleDoubling, SixteenBitGreyKeepsLowBytesZero) {
    // Low bytes are filled with 77, so one copied through from the source would be noticed. The
    // high byte peaks at 40 × 5 + 4 = 204 and does not wrap.
    const Ptr<WA> grey =
        Filled(32, 6, 5, [](int x, int y, int i) -> uint8_t { return i % 2 ? 40 * x + y : 77; });
    const Ptr<WA> out = new WA(32, 12, 10, nullptr, false);
    ASSERT_EQ(lacewyn::ResampleWAInto(out.get(), grey.get(), lacewyn::RESAMPLE_DOUBLING, {}, nullptr, nullptr,
                                      nullptr),
              1);
    auto r = out->GetReadAccess();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(r->GetReadRow(y)[2 * x], 0) << x << "," << y;
}

// An overshoot beyond 0 or 255 that wrapped would land near the opposite end, about 255 away from
// the source. The limit of 200 leaves room for ordinary edge smoothing.
TEST(ResampleDoubling, SharpEdgesSaturateInsteadOfWrapping) {
    const Ptr<WA> bars = Filled(8, 8, 8, [](int x, int, int) -> uint8_t { return x % 4 < 2 ? 0 : 255; });
    const Ptr<WA> out = new WA(8, 16, 16, nullptr, false);
    ASSERT_EQ(lacewyn::ResampleWAInto(out.get(), bars.get(), lacewyn::RESAMPLE_DOUBLING, {}, nullptr, nullptr,
                                      nullptr),
              1);
    auto r = out->GetReadAccess();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int v = r->GetReadRow(y)[x], source = (x / 2) % 4 < 2 ? 0 : 255;
            ASSERT_LT(std::abs(v - source), 200) << x << "," << y;
        }
}

// The 20th call refuses. The call count staying at 20 shows that the callback is not asked again,
// neither in that pass nor in a later one.
TEST(ResampleDoubling, ACancelStopsAndSetsTheFlag) {
    const Ptr<WA> grey = Filled(8, 10, 10, [](int, int, int) -> uint8_t { return 5; });
    const Ptr<WA> out = new WA(8, 70, 70, nullptr, false);
    int cancelled = 0, calls = 0;
    EXPECT_EQ(lacewyn::ResampleWAInto(
                  out.get(), grey.get(), lacewyn::RESAMPLE_DOUBLING,
                  [&](int, int) { return ++calls < 20 ? 1 : 0; }, nullptr, nullptr, &cancelled),
              0);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(calls, 20);
}

// Palette indexes cannot be blended, and source and destination must share a type. A null
// destination is refused as well, with 0 as the answer each time.
TEST(ResampleDoubling, RefusesPaletteTypesAndMixedTypes) {
    const Ptr<WA> palette = new WA(4, 4, 4, nullptr, false), palette8 = new WA(4, 8, 8, nullptr, false);
    const Ptr<WA> grey = new WA(8, 4, 4, nullptr, false), colour = new WA(16, 8, 8, nullptr, false);
    EXPECT_EQ(lacewyn::ResampleDoubling(palette8.get(), palette.get(), {}, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(lacewyn::ResampleDoubling(colour.get(), grey.get(), {}, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(lacewyn::ResampleDoubling(nullptr, grey.get(), {}, nullptr, nullptr, nullptr), 0);
}

} // namespace

namespace {

// Every byte of a work area's rows, folded (FNV-1a).
uint64_t RowsHash(const WA &wa) {
    uint64_t hash = 14695981039346656037u;
    auto r = wa.GetReadAccess();
    // The row is read up to its last pixel byte and not to GetBPLine, so bytes beyond the pixels
    // have no effect on the hash.
    for (int y = 0; y < wa.GetH(); ++y)
        for (int i = 0; i < wa.GetW() * wa.GetBPP() / 8; ++i)
            hash = (hash ^ r->GetReadRow(y)[i]) * 1099511628211u;
    return hash;
}

// The type applies to source and destination alike. The hash is what RowsHash must give for the
// destination.
struct PinnedCase {
    int type, width, height, dstW, dstH;
    uint64_t hash;
};

class DoublingPinned : public ::testing::TestWithParam<PinnedCase> {};

// Hard steps with noise, rising and falling, in every sample type; the outputs are pinned byte for
// byte, so a faster arrangement of the rule must give the same bytes.
TEST_P(DoublingPinned, OutputIsPinned) {
    const PinnedCase &c = GetParam();
    const Ptr<WA> source = Filled(c.type, c.width, c.height, [](int x, int y, int i) -> uint8_t {
        // The product wraps in 32 bits, and the shift keeps its top five bits, so the noise lies
        // in 0 to 31.
        const uint32_t noise = (static_cast<uint32_t>(i * 7919 + y * 104729) * 2654435761u) >> 27;
        // The sum runs from 20 - 16 = 4 to 230 + 15 + 6 = 251, so the cast to a byte loses
        // nothing.
        return static_cast<uint8_t>(((x * 9 + y * 5) % 60 < 30 ? 20 : 230) + noise - 16 + (i % 3) * 3);
    });
    const Ptr<WA> out = new WA(c.type, c.dstW, c.dstH, nullptr, false);
    ASSERT_EQ(lacewyn::ResampleWAInto(out.get(), source.get(), lacewyn::RESAMPLE_DOUBLING, {}, nullptr,
                                      nullptr, nullptr),
              1);
    // On a mismatch the actual hash is printed in hexadecimal, the form used in the table of
    // cases.
    EXPECT_EQ(RowsHash(*out), c.hash) << std::hex << RowsHash(*out);
}

// The sources one pixel wide or high have no neighbour on that axis, which exercises the edge
// handling. The last case doubles to 120 × 80 before it is reduced.
INSTANTIATE_TEST_SUITE_P(Types, DoublingPinned,
                         ::testing::Values(PinnedCase{16, 37, 23, 74, 46, 0x7704457881357e41},
                                           PinnedCase{8, 41, 19, 82, 38, 0xc5e09b4874c2d8ed},
                                           PinnedCase{32, 13, 11, 26, 22, 0x1901d7aa3723325b},
                                           PinnedCase{64, 9, 7, 18, 14, 0x114db0820beaafe9},
                                           PinnedCase{16, 1, 1, 2, 2, 0xcecc4f4011e6afad},
                                           PinnedCase{8, 1, 5, 2, 10, 0xe3e7e503a0028df3},
                                           // two passes, then the box reducer
                                           PinnedCase{16, 30, 20, 100, 70, 0xfde97688ecaa142e}));

} // namespace
