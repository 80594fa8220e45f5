#pragma once
// The three-byte stitch cell of the first grid (floss, kind << 1 | empty, 0), the second grid's
// per-quarter flosses of the split kinds, and the rules that merge a partial stitch into a cell.
// Quarters as displayed: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
#include <array>
#include <cstddef>
#include <cstdint>

namespace lacewyn {

using StitchKind = int;
inline constexpr int kStitchKindCount = 36;
inline constexpr int kFirstSplitKind = 25;
inline constexpr uint8_t kEmptyBit = 1;

// Bytes as stored in a type-16 pixel: [0] blue, [1] green, [2] red.
struct StitchCell {
    uint8_t floss = 0;
    uint8_t kindByte = kEmptyBit;
    uint8_t spare = 0;

    bool IsEmpty() const { return kindByte & kEmptyBit; }
    int Kind() const { return (kindByte >> 1) & 0x7F; }
    static StitchCell Empty() { return {0, kEmptyBit, 0}; }
    static StitchCell Stitch(int floss, int kind) {
        return {static_cast<uint8_t>(floss), static_cast<uint8_t>(kind << 1), 0};
    }
};

// Bit q set when the kind covers quarter q.
inline constexpr std::array<uint8_t, kStitchKindCount> kKindQuarters = {
    0b1111, 0b1001, 0b0110, 0b0011, 0b1010, 0b1100, 0b0101, 0b0001, 0b0010, 0b0100, 0b1000, 0b1011,
    0b1110, 0b1101, 0b0111, 0b0011, 0b1100, 0b1111, 0b0101, 0b1010, 0b1111, 0b1111, 0b1111, 0b1111,
    0b1111, 0b0011, 0b1010, 0b1100, 0b0101, 0b1011, 0b1110, 0b1101, 0b0111, 0b1111, 0b1001, 0b0110,
};

// Indexed by the covered-quarter bits: the one-floss kind and the several-flosses kind.
inline constexpr std::array<std::array<uint8_t, 2>, 16> kKindFromBits = {{
    {0, 0},   // none
    {7, 7},   // 0
    {8, 8},   // 1
    {3, 25},  // 0 1
    {9, 9},   // 2
    {6, 28},  // 0 2
    {2, 35},  // 1 2
    {14, 32}, // 0 1 2
    {10, 10}, // 3
    {1, 34},  // 0 3
    {4, 26},  // 1 3
    {11, 29}, // 0 1 3
    {5, 27},  // 2 3
    {13, 31}, // 0 2 3
    {12, 30}, // 1 2 3
    {0, 33},  // all
}};

// 1 or 0 for quarters 0-3; a kind above 35 leaves the array unchanged.
void GetStitchKindQuarters(int kind, int quarters[4]);
// shiftDown: whether Shift was held, captured once for the whole mouse event. Inline: composing a
// layer asks it for every stitched cell.
inline int CanMergeStitch(uint8_t cellKindByte, uint8_t newKind, bool shiftDown) {
    if (cellKindByte & kEmptyBit)
        return 0;
    if (shiftDown)
        return 0;
    if (newKind == ((cellKindByte >> 1) & 0x7F))
        return 0;
    if (newKind == 0 || (newKind >= 15 && newKind <= 24) || newKind == 33)
        return 0;
    return newKind < kStitchKindCount ? 1 : 0;
}
int StitchKindFromQuarters(const int quarters[4], const int flosses[4]);
// Merges a stitch into one cell given as the first and second grid's three bytes. Inline: it runs
// once per cell of a brush stroke or a whole-grid operation.
inline void MergeStitchIntoCell(uint8_t *first, uint8_t *second, int newKind, int newFloss) {
    const int oldKind = (first[1] >> 1) & 0x7F;
    const int oldBits = oldKind < kStitchKindCount ? kKindQuarters[static_cast<size_t>(oldKind)] : 0;
    const int newBits =
        newKind >= 0 && newKind < kStitchKindCount ? kKindQuarters[static_cast<size_t>(newKind)] : 0;
    // Quarters only the old stitch covers keep its flosses; the others take the new floss.
    const int keptBits = oldBits & ~newBits;
    const uint8_t floss = static_cast<uint8_t>(newFloss);
    uint8_t flosses[4] = {floss, floss, floss, floss};
    const bool oldSplit = oldKind >= kFirstSplitKind;
    const uint8_t oldFlosses[4] = {first[0], oldSplit ? second[0] : first[0], oldSplit ? second[1] : first[0],
                                   oldSplit ? second[2] : first[0]};
    bool oneFloss = true;
    bool anyCovered = false;
    uint8_t shared = 0;
    const int bits = oldBits | newBits;
    for (int q = 0; q < 4; ++q) {
        if (keptBits & (1 << q))
            flosses[q] = oldFlosses[q];
        if (!(bits & (1 << q)))
            continue;
        if (!anyCovered)
            shared = flosses[q];
        else if (flosses[q] != shared)
            oneFloss = false;
        anyCovered = true;
    }
    const int kind = kKindFromBits[static_cast<size_t>(bits)][oneFloss ? 0 : 1];
    first[0] = flosses[0];
    first[1] = static_cast<uint8_t>((kind << 1) | (first[1] & kEmptyBit));
    first[2] = 0;
    const bool split = kind >= kFirstSplitKind;
    second[0] = split ? flosses[1] : 0;
    second[1] = split ? flosses[2] : 0;
    second[2] = split ? flosses[3] : 0;
}

} // namespace lacewyn
