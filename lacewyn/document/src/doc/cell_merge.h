#pragma once
// Cell-level composition: one layer cell written over or merged into the composed cell, both
// given as the three bytes of the first and second grid.
#include <lacewyn/document/doc/color_map.h>
#include <lacewyn/document/model/stitch_cell.h>

namespace lacewyn {

// Merges an incoming stitch of `kind` bringing four quarter flosses into the cell; a kind below
// the split kinds brings quarter 0's floss to every quarter (flosses is updated so).
inline void MergeCellBytes(uint8_t *first, uint8_t *second, int kind, int flosses[4]) {
    if (kind < kFirstSplitKind)
        flosses[1] = flosses[2] = flosses[3] = flosses[0];
    const int oldKind = (first[1] >> 1) & 0x7F;
    const int oldBits = oldKind < kStitchKindCount ? kKindQuarters[static_cast<size_t>(oldKind)] : 0;
    const int newBits = kind >= 0 && kind < kStitchKindCount ? kKindQuarters[static_cast<size_t>(kind)] : 0;
    const bool oldSplit = oldKind >= kFirstSplitKind;
    const int oldFlosses[4] = {first[0], oldSplit ? second[0] : first[0], oldSplit ? second[1] : first[0],
                               oldSplit ? second[2] : first[0]};
    int merged[4];
    const int bits = oldBits | newBits;
    bool oneFloss = true;
    int shared = -1;
    for (int q = 0; q < 4; ++q) {
        const bool keepOld = (oldBits & ~newBits) & (1 << q);
        merged[q] = keepOld ? oldFlosses[q] : flosses[q];
        if (!(bits & (1 << q)))
            continue;
        if (shared < 0)
            shared = merged[q];
        else if (merged[q] != shared)
            oneFloss = false;
    }
    const int derived = kKindFromBits[static_cast<size_t>(bits)][oneFloss ? 0 : 1];
    const bool split = derived >= kFirstSplitKind;
    // A one-floss cell names its floss in byte 0 even when quarter 0 is not covered.
    first[0] = static_cast<uint8_t>(!split && shared >= 0 ? shared : merged[0]);
    first[1] = static_cast<uint8_t>((first[1] & kEmptyBit) | derived << 1);
    first[2] = 0;
    second[0] = static_cast<uint8_t>(split ? merged[1] : 0);
    second[1] = static_cast<uint8_t>(split ? merged[2] : 0);
    second[2] = static_cast<uint8_t>(split ? merged[3] : 0);
}

// Writes a layer cell over the composed cell, empty cells included.
inline void OverwriteCellBytes(uint8_t *first, uint8_t *second, const uint8_t *from,
                               const uint8_t *fromSecond, const ColorMap &map) {
    first[0] = static_cast<uint8_t>(map[from[0]]);
    first[1] = from[1];
    first[2] = from[2];
    for (int i = 0; i < 3; ++i)
        second[i] = static_cast<uint8_t>(map[fromSecond[i]]);
}

// One layer cell over the composed cell: without merge it is written over; with merge an empty
// layer cell leaves the cell alone and a stitch that may join the cell's stitch is merged.
inline void ComposeCellBytes(uint8_t *first, uint8_t *second, const uint8_t *from, const uint8_t *fromSecond,
                             const ColorMap &map, bool merge) {
    if (merge && (from[1] & kEmptyBit))
        return;
    const int kind = (from[1] >> 1) & 0x7F;
    if (merge && CanMergeStitch(first[1], static_cast<uint8_t>(kind), false)) {
        int flosses[4] = {map[from[0]], map[fromSecond[0]], map[fromSecond[1]], map[fromSecond[2]]};
        MergeCellBytes(first, second, kind, flosses);
        return;
    }
    OverwriteCellBytes(first, second, from, fromSecond, map);
}

} // namespace lacewyn
