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

// 1 or 0 for quarters 0-3; a kind above 35 leaves the array unchanged.
void GetStitchKindQuarters(int kind, int quarters[4]);
// shiftDown: whether Shift was held, captured once for the whole mouse event.
int CanMergeStitch(uint8_t cellKindByte, uint8_t newKind, bool shiftDown);
int StitchKindFromQuarters(const int quarters[4], const int flosses[4]);
// Merges a stitch into one cell given as the first and second grid's three bytes.
void MergeStitchIntoCell(uint8_t *first, uint8_t *second, int newKind, int newFloss);

} // namespace lacewyn
