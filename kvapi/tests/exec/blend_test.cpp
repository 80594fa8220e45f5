// The blend routines against a scalar model written straight from the blending formulas.
#include "exec/blend_routines.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using kvapi::exec::BlendRoutine;
using kvapi::exec::BlendRow;
using kvapi::exec::ChooseBlendRoutine;

namespace {

// Checks the blend routines in two ways: random rows go through both the chosen routine and a slow
// scalar model, and small rows with hand-worked results pin down single rules. A set of switches
// selects the routine and steers the model down the matching branch. The model handles one pixel
// at a time from the old pixel, the packed new value and up to two edge weights, where 0 is fully
// inside and 255 fully outside. Index outputs have a separate model, since they copy values and
// never mix them. A value with all bits set means no result and must leave the pixel alone.
struct Switches {
    int type;
    bool replace;    // V
    bool noCoverage; // R
    bool oneEdge;    // F
    bool direct;
};

int Channels(int type) {
    return type == 16 || type == 64 ? 3 : 1;
}
// Wide types have 16-bit channels packed in 64-bit values; the others use 32-bit values.
bool Wide(int type) {
    return type == 32 || type == 64;
}

// One pixel as plain numbers: output channels in output order (blue first), processed channels
// red first, transparency.
struct ModelPixel {
    unsigned old[3];
    unsigned coverage;
};

// Processed channels are packed with red lowest, while the output starts with blue, so the index
// is reversed. For type 16 and value 0x332211, k = 0 shifts by 16 and gives 0x33; k = 2 gives
// 0x11.
unsigned NewChannel(uint64_t v, int type, int k) {
    const int bits = Wide(type) ? 16 : 8;
    const int index = Channels(type) - 1 - k; // output blue is processed channel 2
    return static_cast<unsigned>(v >> (index * bits)) & ((1u << bits) - 1);
}
// Wide values have 16 bits for the transparency, so it is capped at 255 to keep 255 - t from going
// below zero.
unsigned Transparency(uint64_t v, int type) {
    return Wide(type) ? std::min<unsigned>(static_cast<unsigned>(v >> 48), 255)
                      : static_cast<unsigned>(v >> 24);
}

// The formulas as written: per channel, every division by 255 truncating.
void Model(const Switches &s, ModelPixel &p, uint64_t v, unsigned e, unsigned e2) {
    // This test has to come first. Read as an ordinary value, the marker is white with
    // transparency 255, and the replace branches would write it.
    const uint64_t noResult = Wide(s.type) ? ~uint64_t{0} : 0xFFFFFFFFu;
    if (v == noResult)
        return;
    const int n = Channels(s.type);
    const uint64_t t = Transparency(v, s.type);
    // Old 100, new 200 and w = 191 give (64 * 100 + 191 * 200) / 255 = 174. With w = 255 the old
    // value drops out and the new one is exact.
    auto mix = [&](uint64_t w) {
        for (int k = 0; k < n; ++k)
            p.old[k] = static_cast<unsigned>(((255 - w) * p.old[k] + w * NewChannel(v, s.type, k)) / 255);
    };
    // Lays the new value with opacity a over a pixel that has coverage of its own. f is the joint
    // coverage times 255: coverage 128 and a = 128 give 65025 - 127 * 127 = 48896, so the new
    // coverage is 191. With coverage 0 and a = 0, f would be 0 and the division would fail, so
    // callers must skip a = 0.
    auto over = [&](uint64_t a) {
        const uint64_t k = p.coverage;
        const uint64_t f = 65025 - (255 - k) * (255 - a);
        for (int c = 0; c < n; ++c)
            p.old[c] =
                static_cast<unsigned>((p.old[c] * k * (255 - a) + NewChannel(v, s.type, c) * a * 255) / f);
        p.coverage = static_cast<unsigned>(f / 255);
    };
    if (s.direct && s.oneEdge) {
        if (s.replace && s.noCoverage) {
            mix(255);
        } else if (s.noCoverage) {
            // Without edges and coverage, transparency acts as a yes or no: t = 128 still writes
            // the full new value, and only 255 keeps the old one.
            if (t != 255)
                mix(255);
        } else if (s.replace) {
            mix(255);
            p.coverage = static_cast<unsigned>(255 - t);
        } else if (t != 255 && 255 - t != 0) {
            over(255 - t);
        }
        return;
    }
    // Edge mode; direct mode with a second edge takes the selection edge as 0.
    const uint64_t ee = s.direct ? 0 : e;
    const uint64_t ee2 = s.oneEdge ? 0 : e2;
    // An edge that is not used counts as 0, fully inside. Edges 64 and 128 give 191 * 127 / 255 =
    // 95; edge 64 alone gives 191.
    const uint64_t w = s.oneEdge ? 255 - ee : (255 - ee) * (255 - ee2) / 255;
    if (s.replace && s.noCoverage) {
        mix(w);
    } else if (s.noCoverage) {
        if (ee == 255 || ee2 == 255 || t == 255)
            return;
        // The order of the truncating divisions matters, so a is not built from w. With t = 55 and
        // edges 55 and 253, this gives 156 and then 1, while going through w would give 0.
        uint64_t a = (255 - t) * (255 - ee) / 255;
        if (!s.oneEdge)
            a = a * (255 - ee2) / 255;
        mix(a); // a = 255 gives the new value exactly
    } else if (s.replace) {
        mix(w);
        // Coverage moves towards 255 - t by the same weight as the colour: from 0 with t = 0 and w
        // = 191 it becomes 191.
        p.coverage = static_cast<unsigned>((p.coverage * (255 - w) + (255 - t) * w) / 255);
    } else {
        if (w == 0 || t == 255)
            return;
        // Truncation can bring a down to 0 although w is not, as with t = 254 and w = 254. Such a
        // pixel stays as it is, and the division by f is avoided.
        const uint64_t a = (255 - t) * w / 255;
        if (a != 0)
            over(a);
    }
}

struct Row {
    std::vector<uint8_t> out; // output row bytes from pixel 0
    std::vector<uint8_t> coverage;
    // Values and edges start at the first blended pixel, unlike out and coverage: entry i belongs
    // to pixel left + i.
    std::vector<uint64_t> wide;
    std::vector<uint32_t> narrow;
    std::vector<uint8_t> edge;
    std::vector<uint8_t> edge2;
};

unsigned ReadSample(const Row &row, int type, int pixel, int k) {
    const int index = pixel * Channels(type) + k;
    if (Wide(type))
        return row.out[2 * index] | row.out[2 * index + 1] << 8;
    return row.out[index];
}

uint64_t ValueAt(const Row &row, int type, int i) {
    return Wide(type) ? row.wide[i] : row.narrow[i];
}

// Runs the routine on one copy and the model on the other; the rows must agree.
void ExpectMatchesModel(const Switches &s, Row row, int left, int count) {
    // The copy must be made before the routine runs, because the model needs the old pixels that
    // the routine overwrites.
    Row model = row;
    BlendRoutine routine = ChooseBlendRoutine(s.type, s.replace, s.noCoverage, s.oneEdge, s.direct);
    ASSERT_NE(routine, nullptr);
    const void *values = Wide(s.type) ? static_cast<const void *>(row.wide.data()) : row.narrow.data();
    // Inputs that the switches rule out are passed as null, so a routine must not touch them.
    routine(BlendRow{row.out.data(), s.noCoverage ? nullptr : row.coverage.data(), values,
                     s.direct ? nullptr : row.edge.data(), s.oneEdge ? nullptr : row.edge2.data(), left,
                     count});
    for (int i = 0; i < count; ++i) {
        const int x = left + i;
        ModelPixel p{};
        for (int k = 0; k < Channels(s.type); ++k)
            p.old[k] = ReadSample(model, s.type, x, k);
        p.coverage = model.coverage[x];
        Model(s, p, ValueAt(model, s.type, i), model.edge[i], model.edge2[i]);
        for (int k = 0; k < Channels(s.type); ++k)
            ASSERT_EQ(ReadSample(row, s.type, x, k), p.old[k])
                << "type " << s.type << " V" << s.replace << " R" << s.noCoverage << " F" << s.oneEdge
                << " direct " << s.direct << " pixel " << i << " channel " << k;
        if (!s.noCoverage) {
            ASSERT_EQ(row.coverage[x], p.coverage) << "coverage of pixel " << i;
        }
    }
}

// Weights drawn so that 0, 255 and runs of them are common, as along a real edge.
unsigned Weight(std::mt19937 &random) {
    switch (random() % 4) {
    case 0:
        return 0;
    case 1:
        return 255;
    default:
        return random() % 256;
    }
}

// Mostly opaque rows, as most tools give, have long stretches of values with transparency 0.
Row RandomRow(std::mt19937 &random, int type, int left, int count, bool mostlyOpaque = false) {
    Row row;
    const int width = left + count;
    const int bytes = width * Channels(type) * (Wide(type) ? 2 : 1);
    for (int i = 0; i < bytes; ++i)
        row.out.push_back(static_cast<uint8_t>(random()));
    for (int i = 0; i < width; ++i)
        row.coverage.push_back(static_cast<uint8_t>(Weight(random)));
    for (int i = 0; i < count; ++i) {
        const bool noResult = random() % (mostlyOpaque ? 64 : 16) == 0;
        const uint64_t t = !mostlyOpaque ? Weight(random) : random() % 16 == 0 ? random() % 256 : 0;
        // Two draws overlap to fill 48 bits for three wide channels. Both value arrays are filled
        // whatever the type, and the narrow one takes the low 24 bits of the same channels.
        const uint64_t channels =
            Wide(type) ? (uint64_t{random()} << 16 | random()) & 0xFFFFFFFFFFFFull : random() & 0xFFFFFF;
        row.wide.push_back(noResult ? ~uint64_t{0} : channels | t << 48);
        row.narrow.push_back(noResult ? 0xFFFFFFFFu
                                      : static_cast<uint32_t>(channels & 0xFFFFFF) | uint32_t(t) << 24);
        // Runs of a weight, as feathered edges give.
        const unsigned e = i > 0 && random() % 2 ? row.edge.back() : Weight(random);
        row.edge.push_back(static_cast<uint8_t>(e));
        row.edge2.push_back(static_cast<uint8_t>(Weight(random)));
    }
    return row;
}

class BlendModelTest : public ::testing::TestWithParam<Switches> {};

TEST_P(BlendModelTest, RandomRowsMatchTheModel) {
    // The seed depends on the switches, so a failing combination repeats with the same rows. The
    // switches add at most 15, less than the step of 131 between types, so no two combinations
    // share a seed.
    std::mt19937 random(GetParam().type * 131 + GetParam().replace * 8 + GetParam().noCoverage * 4 +
                        GetParam().oneEdge * 2 + GetParam().direct);
    for (int round = 0; round < 40; ++round) {
        // Small start offsets vary the alignment of the output, and lengths from 1 to 300 cover
        // both very short rows and long runs.
        const int left = static_cast<int>(random() % 5);
        const int count = 1 + static_cast<int>(random() % 300);
        ExpectMatchesModel(GetParam(), RandomRow(random, GetParam().type, left, count), left, count);
        ExpectMatchesModel(GetParam(), RandomRow(random, GetParam().type, left, count, true), left, count);
    }
}

std::vector<Switches> AllBlended() {
    std::vector<Switches> all;
    // Four types times 16 switch patterns make 64 combinations. Pattern 5, for instance, sets
    // noCoverage and direct.
    for (int type : {8, 16, 32, 64})
        for (int bits = 0; bits < 16; ++bits)
            all.push_back({type, bool(bits & 8), bool(bits & 4), bool(bits & 2), bool(bits & 1)});
    return all;
}

INSTANTIATE_TEST_SUITE_P(AllRoutines, BlendModelTest, ::testing::ValuesIn(AllBlended()));

// A one-pixel grey row through a routine.
struct GreyCase {
    const char *name;
    Switches s;
    unsigned old;
    unsigned coverage;
    uint32_t value;
    unsigned e;
    unsigned expected;
    unsigned expectedCoverage;
};

// With t = 128 the opacity is 127 and the result (12800 + 25400) / 255 = 149. Over full coverage
// with a = 128, f is 65025 and the result is 150. Coverage is compared only where the routine
// keeps it.
TEST(BlendNamedRows, GreyCases) {
    const GreyCase cases[] = {
        {"replace with e 64", {8, true, true, true, false}, 100, 0, 200, 64, 174, 0},
        {"over with t 255 leaves the pixel",
         {8, false, true, true, false},
         100,
         0,
         200 | 255u << 24,
         0,
         100,
         0},
        {"over inside with t 0 writes new", {8, false, true, true, false}, 100, 0, 200, 0, 200, 0},
        {"over with t 128 gives a = 127",
         {8, false, true, true, false},
         100,
         0,
         200 | 128u << 24,
         0,
         (128 * 100 + 127 * 200) / 255,
         0},
        {"over coverage 0, a 255", {8, false, false, true, false}, 100, 0, 200, 0, 200, 255},
        {"over coverage 255, a 128",
         {8, false, false, true, false},
         100,
         255,
         200 | 127u << 24,
         0,
         (100 * 255 * 127 + 200 * 128 * 255) / 65025,
         255},
    };
    for (const GreyCase &c : cases) {
        uint8_t out = static_cast<uint8_t>(c.old), coverage = static_cast<uint8_t>(c.coverage);
        const uint8_t edge = static_cast<uint8_t>(c.e), edge2 = 0;
        ChooseBlendRoutine(8, c.s.replace, c.s.noCoverage, c.s.oneEdge, c.s.direct)(
            {&out, c.s.noCoverage ? nullptr : &coverage, &c.value, &edge, &edge2, 0, 1});
        EXPECT_EQ(out, c.expected) << c.name;
        if (!c.s.noCoverage) {
            EXPECT_EQ(coverage, c.expectedCoverage) << c.name;
        }
    }
}

TEST(BlendNamedRows, SixteenBitReplaceInsideIsExact) {
    for (int type : {32, 64}) {
        uint16_t out[3] = {1, 2, 3};
        // Red sits in the low 16 bits, green above it and blue on top. Edge 0 gives weight 255, so
        // the old values vanish without rounding; the one-channel type takes just the low 16 bits.
        const uint64_t value = 0xBEEFull | 0x1234ull << 16 | 0xFEDCull << 32;
        const uint8_t edge = 0;
        ChooseBlendRoutine(type, true, true, true,
                           false)({reinterpret_cast<uint8_t *>(out), nullptr, &value, &edge, nullptr, 0, 1});
        if (type == 32) {
            EXPECT_EQ(out[0], 0xBEEF);
        } else {
            EXPECT_EQ(out[0], 0xFEDC); // blue
            EXPECT_EQ(out[1], 0x1234);
            EXPECT_EQ(out[2], 0xBEEF); // red
        }
    }
}

TEST(BlendNamedRows, OverWithCoverageOn16BitChannelsNeeds64BitProducts) {
    // White under nearly full black: weight 254 leaves 1/255 of the old value, and 65535 * 255 /
    // 65025 is exactly 257. The joint coverage stays at 255.
    uint16_t out = 65535;
    uint8_t coverage = 255;
    const uint64_t value = 0; // black, opaque
    const uint8_t edge = 1;   // w = 254, a = 254
    ChooseBlendRoutine(32, false, false, true,
                       false)({reinterpret_cast<uint8_t *>(&out), &coverage, &value, &edge, nullptr, 0, 1});
    // f = 65025 - 0; colour = 65535 * 255 * 1 / 65025
    EXPECT_EQ(out, 65535ull * 255 * 1 / 65025);
    EXPECT_EQ(coverage, 255);
}

TEST(BlendNamedRows, IndexOutputsTakeValuesOnlyFullyInside) {
    // 4-bit: even x in the high nibble; only weight-0 pixels are written.
    uint8_t nibbles[2] = {0x00, 0x00};
    // Pixel 1 is skipped for its edge of 10 and pixel 3 for the marker, so both low nibbles keep
    // their 0.
    const uint32_t values[4] = {0x5, 0x6, 0x7, 0xFFFFFFFFu};
    const uint8_t edge[4] = {0, 10, 0, 0};
    ChooseBlendRoutine(2, false, true, true, false)({nibbles, nullptr, values, edge, nullptr, 0, 4});
    EXPECT_EQ(nibbles[0], 0x50);
    EXPECT_EQ(nibbles[1], 0x70);
    // 1-bit: most significant bit first; a zero low byte clears.
    uint8_t bits[2] = {0x00, 0xFF};
    // Starting at pixel 7 makes the row cross a byte: pixel 7 sets the last bit of the first byte,
    // pixel 8 clears the top bit of the second, and pixel 9 is a marker and keeps its 1.
    const uint32_t bitValues[3] = {1, 0, 0xFFFFFFFFu};
    ChooseBlendRoutine(1, false, true, true, false)({bits, nullptr, bitValues, nullptr, nullptr, 7, 3});
    EXPECT_EQ(bits[0], 0x01);
    EXPECT_EQ(bits[1], 0x7F);
    // 8-bit index: the low byte.
    uint8_t index[2] = {9, 9};
    const uint32_t indexValues[2] = {0x1234, 0xFFFFFFFFu};
    ChooseBlendRoutine(4, true, true, true, true)({index, nullptr, indexValues, nullptr, nullptr, 0, 2});
    EXPECT_EQ(index[0], 0x34);
    EXPECT_EQ(index[1], 9);
}

// Bit, nibble and index outputs against a model that keeps one value per pixel.
TEST(BlendModel, IndexOutputsOnRandomRows) {
    std::mt19937 random(11);
    for (int type : {1, 2, 4})
        for (bool direct : {false, true})
            for (int round = 0; round < 20; ++round) {
                const int left = static_cast<int>(random() % 9), count = 1 + static_cast<int>(random() % 70);
                const int bits = type == 1 ? 1 : type == 2 ? 4 : 8;
                // The extra byte covers a partly used last one: 9 one-bit pixels need 9 / 8 + 1 =
                // 2 bytes.
                std::vector<uint8_t> out((left + count) * bits / 8 + 1);
                for (uint8_t &b : out)
                    b = static_cast<uint8_t>(random());
                std::vector<uint32_t> values(count);
                std::vector<uint8_t> edge(count);
                for (int i = 0; i < count; ++i) {
                    values[i] = random() % 8 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(random());
                    edge[i] = static_cast<uint8_t>(Weight(random));
                }
                // Pixels are packed from the high end of a byte. For 4-bit pixels, x = 1 starts at
                // bit 4 and shifts by 8 - 4 - 4 = 0, the low nibble.
                auto read = [&](const std::vector<uint8_t> &bytes, int x) {
                    const int bit = x * bits;
                    return (bytes[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                };
                std::vector<int> expected;
                // The expected row is worked out before the routine changes out. It includes the
                // pixels before left, so damage to neighbours in a shared byte shows up. Testing i
                // >= 0 first keeps those pixels from indexing values. For type 1 the whole low
                // byte counts: 2 gives 1, and 0x100 gives 0.
                for (int x = 0; x < left + count; ++x) {
                    const int i = x - left;
                    int pixel = read(out, x);
                    const bool hard = direct; // a hard writer passes no edge
                    if (i >= 0 && values[i] != 0xFFFFFFFFu && (hard || edge[i] == 0))
                        pixel = type == 1 ? (values[i] & 0xff) != 0
                                          : static_cast<int>(values[i] & ((1u << bits) - 1));
                    expected.push_back(pixel);
                }
                ChooseBlendRoutine(type, false, true, true,
                                   direct)({out.data(), nullptr, values.data(),
                                            direct ? nullptr : edge.data(), nullptr, left, count});
                for (int x = 0; x < left + count; ++x)
                    ASSERT_EQ(read(out, x), expected[x]) << "type " << type << " x " << x;
            }
}

// The marker has to win over the switches, even where replacing would otherwise write. The four
// pixels pair edges inside, partly inside and outside, and coverage must stay untouched too.
TEST(BlendNamedRows, NoResultIsNeverWritten) {
    for (const Switches &s : AllBlended()) {
        Row row;
        const int bytes = 4 * Channels(s.type) * (Wide(s.type) ? 2 : 1);
        row.out.assign(bytes, 0x5A);
        row.coverage.assign(4, 77);
        row.wide.assign(4, ~uint64_t{0});
        row.narrow.assign(4, 0xFFFFFFFFu);
        row.edge = {0, 0, 128, 255};
        row.edge2 = {0, 255, 0, 9};
        const std::vector<uint8_t> before = row.out;
        const void *values = Wide(s.type) ? static_cast<const void *>(row.wide.data()) : row.narrow.data();
        ChooseBlendRoutine(s.type, s.replace, s.noCoverage, s.oneEdge, s.direct)(
            {row.out.data(), row.coverage.data(), values, row.edge.data(), row.edge2.data(), 0, 4});
        EXPECT_EQ(row.out, before);
        EXPECT_EQ(row.coverage, std::vector<uint8_t>(4, 77));
    }
}

// A type without a routine gives null, so callers must test the answer before calling it.
TEST(BlendNamedRows, OtherTypesHaveNoRoutine) {
    EXPECT_EQ(ChooseBlendRoutine(0, true, true, true, true), nullptr);
    EXPECT_EQ(ChooseBlendRoutine(128, false, false, false, false), nullptr);
}

} // namespace
