/*
 * Checks how a new stitch combines with the one already in a cell, working on the four quarters a
 * stitch kind covers. Merge runs MergeStitchIntoCell on a copy of the cell's two byte triples, and
 * QuarterBits and QuarterFloss decode the result into coverage and floss per quarter. The table
 * test fixes the mapping from quarters to kind; the last test then relies on that mapping to check
 * every pair of kinds.
 */
#include <lacewyn/document/model/stitch_cell.h>

#include <gtest/gtest.h>

#include <array>

namespace lacewyn {
namespace {

// The two byte triples of one cell. The first holds floss, kind byte and spare; the second holds
// the flosses of quarters 1 to 3 when the kind is a split one, and zeros after a merge into a
// single floss.
struct Grids {
    std::array<uint8_t, 3> first;
    std::array<uint8_t, 3> second;
};

Grids Merge(StitchCell old, std::array<uint8_t, 3> oldSecond, int kind, int floss) {
    Grids g{{old.floss, old.kindByte, old.spare}, oldSecond};
    MergeStitchIntoCell(g.first.data(), g.second.data(), kind, floss);
    return g;
}

int QuarterBits(int kind) {
    // Zeroed first because GetStitchKindQuarters leaves the array alone for a kind outside its
    // table.
    int q[4] = {0, 0, 0, 0};
    GetStitchKindQuarters(kind, q);
    return q[0] | q[1] << 1 | q[2] << 2 | q[3] << 3;
}

// Floss of quarter q of a merged cell.
int QuarterFloss(const Grids &g, int q) {
    // The kind sits above the lowest bit of the kind byte, so kind 34 is stored as 68.
    const int kind = (g.first[1] >> 1) & 0x7F;
    if (q == 0 || kind < kFirstSplitKind)
        return g.first[0];
    return g.second[static_cast<size_t>(q - 1)];
}

TEST(StitchKindFromQuarters, MatchesTheFullTable) {
    struct Row {
        int bits; // quarter q in bit q
        int one;
        int several;
    };
    const Row rows[] = {{0b0001, 7, 7},   {0b0010, 8, 8},   {0b0100, 9, 9},   {0b1000, 10, 10},
                        {0b0011, 3, 25},  {0b1010, 4, 26},  {0b1100, 5, 27},  {0b0101, 6, 28},
                        {0b1001, 1, 34},  {0b0110, 2, 35},  {0b1011, 11, 29}, {0b1110, 12, 30},
                        {0b1101, 13, 31}, {0b0111, 14, 32}, {0b1111, 0, 33},  {0b0000, 0, 0}};
    for (const Row &row : rows) {
        int quarters[4];
        for (int q = 0; q < 4; ++q)
            quarters[q] = (row.bits >> q) & 1;
        const int same[4] = {4, 4, 4, 4};
        // Equal flosses select the single-floss kind: quarters 0 and 3 give kind 1 here, but kind
        // 34 once their flosses differ.
        EXPECT_EQ(StitchKindFromQuarters(quarters, same), row.one) << row.bits;
        // Several flosses: only covered quarters count, so give the first covered one its own.
        int mixed[4] = {4, 4, 4, 4};
        int covered = 0;
        for (int q = 0; q < 4; ++q)
            covered += quarters[q];
        // With one covered quarter or none there is nothing to differ from, so the flosses stay
        // equal and the single-floss kind is expected again.
        for (int q = 0; q < 4 && covered > 1; ++q)
            if (quarters[q]) {
                mixed[q] = 9;
                break;
            }
        EXPECT_EQ(StitchKindFromQuarters(quarters, mixed), covered > 1 ? row.several : row.one) << row.bits;
    }
}

TEST(GetStitchKindQuarters, LeavesArrayForKindsOutsideTheTable) {
    int q[4] = {7, 7, 7, 7};
    // 36 is one past the highest kind in the table above; the four sevens must survive, giving 28.
    GetStitchKindQuarters(36, q);
    EXPECT_EQ(q[0] + q[1] + q[2] + q[3], 28);
    EXPECT_EQ(QuarterBits(34), 0b1001);
    EXPECT_EQ(QuarterBits(12), 0b1110);
}

TEST(CanMergeStitch, FollowsTheRulesInOrder) {
    // The cell holds kind 10, quarter 3 alone. Merging is refused for an empty cell, when the last
    // argument is true, and for the kind already there.
    const uint8_t quarterCell = StitchCell::Stitch(5, 10).kindByte;
    EXPECT_EQ(CanMergeStitch(StitchCell::Empty().kindByte, 7, false), 0);
    EXPECT_EQ(CanMergeStitch(quarterCell, 7, true), 0);
    EXPECT_EQ(CanMergeStitch(quarterCell, 10, false), 0);
    // Kinds 0 and 33 cover all four quarters, so nothing of the old stitch would remain to merge
    // with.
    for (int kind : {0, 15, 20, 24, 33})
        EXPECT_EQ(CanMergeStitch(quarterCell, static_cast<uint8_t>(kind), false), 0) << kind;
    for (int kind : {1, 7, 14, 25, 32, 34, 35})
        EXPECT_EQ(CanMergeStitch(quarterCell, static_cast<uint8_t>(kind), false), 1) << kind;
}

TEST(MergeStitchIntoCell, DocumentedCases) {
    struct Case {
        StitchCell old;
        std::array<uint8_t, 3> oldSecond;
        int kind;
        int floss;
        Grids expected;
    };
    // In order: quarters 3 and 0 in one floss become kind 1 and the stale second triple is
    // cleared; in two flosses they become kind 34, quarter 3 keeping 3 and the uncovered quarters
    // taking the new 5; three quarters over a full stitch of the same floss stay kind 0; in
    // another floss they give kind 33, where only quarter 2 keeps the old 2.
    const Case cases[] = {
        {StitchCell::Stitch(5, 10), {9, 9, 9}, 7, 5, {{5, 1 << 1, 0}, {0, 0, 0}}},
        {StitchCell::Stitch(3, 10), {0, 0, 0}, 7, 5, {{5, 34 << 1, 0}, {5, 5, 3}}},
        {StitchCell::Stitch(2, 0), {0, 0, 0}, 11, 2, {{2, 0, 0}, {0, 0, 0}}},
        {StitchCell::Stitch(2, 0), {0, 0, 0}, 11, 4, {{4, 33 << 1, 0}, {4, 2, 4}}},
    };
    for (const Case &c : cases) {
        const Grids got = Merge(c.old, c.oldSecond, c.kind, c.floss);
        EXPECT_EQ(got.first, c.expected.first);
        EXPECT_EQ(got.second, c.expected.second);
    }
}

// Every old kind against every new kind, in one floss and in two: quarters are the union,
// quarters only the old stitch covered keep its floss, and the drawable kinds 15-24 never result.
TEST(MergeStitchIntoCell, EveryKindPairInOneAndTwoFlosses) {
    for (int oldKind = 0; oldKind < kStitchKindCount; ++oldKind) {
        for (int newKind = 0; newKind < kStitchKindCount; ++newKind) {
            for (int newFloss : {3, 8}) {
                // Filled with the old floss so that a split old kind also starts out in floss 3
                // throughout. New floss 3 then tests the merge into one floss, and 8 the merge
                // into two.
                const std::array<uint8_t, 3> oldSecond = {3, 3, 3};
                const Grids got = Merge(StitchCell::Stitch(3, oldKind), oldSecond, newKind, newFloss);
                const int kind = (got.first[1] >> 1) & 0x7F;
                SCOPED_TRACE(testing::Message() << oldKind << " + " << newKind << " in " << newFloss);
                EXPECT_FALSE(kind >= 15 && kind <= 24);
                EXPECT_EQ(got.first[1] & kEmptyBit, 0);
                EXPECT_EQ(QuarterBits(kind), QuarterBits(oldKind) | QuarterBits(newKind));
                for (int q = 0; q < 4; ++q) {
                    // The floss byte of an uncovered quarter carries no meaning, so it is not
                    // compared.
                    if (!((QuarterBits(kind) >> q) & 1))
                        continue;
                    const bool newCovers = (QuarterBits(newKind) >> q) & 1;
                    EXPECT_EQ(QuarterFloss(got, q), newCovers ? newFloss : 3) << "quarter " << q;
                }
                if (kind < kFirstSplitKind) {
                    EXPECT_EQ(got.second, (std::array<uint8_t, 3>{0, 0, 0}));
                }
            }
        }
    }
}

} // namespace
} // namespace lacewyn
