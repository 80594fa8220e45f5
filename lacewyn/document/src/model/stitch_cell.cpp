#include <lacewyn/document/model/stitch_cell.h>

namespace lacewyn {

namespace {

// Bit q set when the kind covers quarter q.
constexpr std::array<uint8_t, kStitchKindCount> kKindQuarters = {
    0b1111, 0b1001, 0b0110, 0b0011, 0b1010, 0b1100, 0b0101, 0b0001, 0b0010, 0b0100, 0b1000, 0b1011,
    0b1110, 0b1101, 0b0111, 0b0011, 0b1100, 0b1111, 0b0101, 0b1010, 0b1111, 0b1111, 0b1111, 0b1111,
    0b1111, 0b0011, 0b1010, 0b1100, 0b0101, 0b1011, 0b1110, 0b1101, 0b0111, 0b1111, 0b1001, 0b0110,
};

// Indexed by the covered-quarter bits: the one-floss kind and the several-flosses kind.
constexpr std::array<std::array<uint8_t, 2>, 16> kKindFromBits = {{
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

} // namespace

void GetStitchKindQuarters(int kind, int quarters[4]) {
    if (kind < 0 || kind >= kStitchKindCount)
        return;
    for (int q = 0; q < 4; ++q)
        quarters[q] = (kKindQuarters[static_cast<size_t>(kind)] >> q) & 1;
}

int CanMergeStitch(uint8_t cellKindByte, uint8_t newKind, bool shiftDown) {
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

int StitchKindFromQuarters(const int quarters[4], const int flosses[4]) {
    int bits = 0;
    int firstFloss = -1;
    bool oneFloss = true;
    for (int q = 0; q < 4; ++q) {
        if (!quarters[q])
            continue;
        bits |= 1 << q;
        if (firstFloss == -1)
            firstFloss = flosses[q];
        else if (flosses[q] != firstFloss)
            oneFloss = false;
    }
    return kKindFromBits[static_cast<size_t>(bits)][oneFloss ? 0 : 1];
}

void MergeStitchIntoCell(uint8_t *first, uint8_t *second, int newKind, int newFloss) {
    const int oldKind = (first[1] >> 1) & 0x7F;
    int oldQuarters[4] = {0, 0, 0, 0};
    int newQuarters[4] = {0, 0, 0, 0};
    GetStitchKindQuarters(oldKind, oldQuarters);
    GetStitchKindQuarters(newKind, newQuarters);
    int oldFlosses[4] = {first[0], first[0], first[0], first[0]};
    if (oldKind >= kFirstSplitKind) {
        oldFlosses[1] = second[0];
        oldFlosses[2] = second[1];
        oldFlosses[3] = second[2];
    }
    int flosses[4] = {newFloss, newFloss, newFloss, newFloss};
    for (int q = 0; q < 4; ++q) {
        if (oldQuarters[q] && !newQuarters[q])
            flosses[q] = oldFlosses[q];
        newQuarters[q] = newQuarters[q] | oldQuarters[q];
    }
    const int kind = StitchKindFromQuarters(newQuarters, flosses);
    first[0] = static_cast<uint8_t>(flosses[0]);
    first[1] = static_cast<uint8_t>((kind << 1) | (first[1] & kEmptyBit));
    first[2] = 0;
    const bool split = kind >= kFirstSplitKind;
    second[0] = split ? static_cast<uint8_t>(flosses[1]) : 0;
    second[1] = split ? static_cast<uint8_t>(flosses[2]) : 0;
    second[2] = split ? static_cast<uint8_t>(flosses[3]) : 0;
}

} // namespace lacewyn
