/*
 * Tests the PackBits encoder and decoder against hand-worked groups, random round trips and
 * buffers that end too early. A literal group of n bytes starts with n - 1, and a run of n equal
 * bytes is stored as 257 - n followed by the byte. Decoding reports how much it read and whether
 * the source ran out.
 */
#include <platform/packbits/packbits.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The buffer must have the full bound before encoding, and is then cut to the size the encoder
// returns.
Bytes Encode(const Bytes &in) {
    Bytes out(platform::PackBitsMaxEncodedSize(in.size()));
    out.resize(platform::PackBitsEncode(in, out));
    return out;
}

TEST(PackBits, FiveEqualBytesBecomeTwo) {
    EXPECT_EQ(Encode({7, 7, 7, 7, 7}), (Bytes{252, 7}));
}

TEST(PackBits, ThreeDifferentBytesBecomeFour) {
    EXPECT_EQ(Encode({1, 2, 3}), (Bytes{2, 1, 2, 3}));
}

// The lone 1 becomes the literal 0, 1, and the pair becomes the run 257 - 2 = 255, 2.
TEST(PackBits, ALiteralGroupEndsWhereTwoEqualBytesFollow) {
    EXPECT_EQ(Encode({1, 2, 2}), (Bytes{0, 1, 255, 2}));
    EXPECT_EQ(Encode({9}), (Bytes{0, 9}));
}

// 300 splits into 128 + 128 + 44, giving headers 129, 129 and 213. The 130 different bytes need a
// literal of 128 and one of 2, whose header sits at 1 + 128 = 129.
TEST(PackBits, RunsAndLiteralsStopAt128) {
    const Bytes same(300, 5);
    EXPECT_EQ(Encode(same), (Bytes{129, 5, 129, 5, 213, 5}));
    Bytes ramp(130);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<uint8_t>(i);
    const Bytes coded = Encode(ramp);
    ASSERT_EQ(coded.size(), 132u);
    EXPECT_EQ(coded[0], 127);
    EXPECT_EQ(coded[129], 1);
}

TEST(PackBits, RandomDataRoundTripsWithinTheBound) {
    std::mt19937 random(42);
    for (int round = 0; round < 200; ++round) {
        Bytes in(random() % 700);
        // One round in four or so draws from all byte values, which gives mostly literals. The
        // others use one to three values, so runs are common.
        const unsigned alphabet = random() % 4 == 0 ? 256u : 1 + random() % 3;
        for (uint8_t &byte : in)
            byte = static_cast<uint8_t>(random() % alphabet);
        const Bytes coded = Encode(in);
        ASSERT_LE(coded.size(), platform::PackBitsMaxEncodedSize(in.size()));
        Bytes back(in.size());
        const platform::PackBitsDecoded decoded = platform::PackBitsDecode(coded, back);
        EXPECT_FALSE(decoded.truncated);
        EXPECT_EQ(decoded.read, coded.size());
        EXPECT_EQ(back, in) << round;
    }
}

// Each triple of 3 bytes grows to 4, so 300 become 400. A destination that is too small is
// answered with 0.
TEST(PackBits, WorstCaseNeedsTheWholeBound) {
    Bytes in;
    for (int i = 0; i < 100; ++i)
        in.insert(in.end(), {1, 2, 2});
    EXPECT_EQ(Encode(in).size(), 400u);
    Bytes small(10);
    EXPECT_EQ(platform::PackBitsEncode(in, small), 0u);
}

struct DecodeCase {
    const char *name;
    Bytes in;
    size_t outSize;
    Bytes out;
    bool truncated;
};

// Only a source that ends early counts as truncated; a group cut by a full destination does not.
// Output that was never reached keeps the zeros it was created with.
TEST(PackBits, DecoderChecksBothSpans) {
    const DecodeCase cases[] = {
        {"a run cut at the destination's end", {252, 7}, 3, {7, 7, 7}, false},
        {"a literal cut at the destination's end", {3, 1, 2, 3, 4}, 2, {1, 2}, false},
        {"128 is skipped", {128, 0, 6}, 1, {6}, false},
        {"source ends before the destination is full", {0, 6}, 3, {6, 0, 0}, true},
        {"a literal longer than the source", {5, 1, 2}, 6, {1, 2, 0, 0, 0, 0}, true},
        {"a run without its byte", {250}, 2, {0, 0}, true},
        {"an empty source", {}, 1, {0}, true},
    };
    for (const DecodeCase &c : cases) {
        Bytes out(c.outSize);
        const platform::PackBitsDecoded decoded = platform::PackBitsDecode(c.in, out);
        EXPECT_EQ(out, c.out) << c.name;
        EXPECT_EQ(decoded.truncated, c.truncated) << c.name;
        EXPECT_LE(decoded.read, c.in.size()) << c.name;
    }
}

} // namespace
