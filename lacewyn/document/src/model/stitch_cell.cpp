/*
 * Converts between a stitch kind and the cell quarters it covers, by table lookup with bit q
 * standing for quarter q.
 */
#include <lacewyn/document/model/stitch_cell.h>

namespace lacewyn {

void GetStitchKindQuarters(int kind, int quarters[4]) {
    // An unknown kind leaves the array as the caller set it.
    if (kind < 0 || kind >= kStitchKindCount)
        return;
    for (int q = 0; q < 4; ++q)
        quarters[q] = (kKindQuarters[static_cast<size_t>(kind)] >> q) & 1;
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
    // Quarters 0 and 3 give row 1 + 8 = 9; column 1 is for covered quarters of differing flosses.
    return kKindFromBits[static_cast<size_t>(bits)][oneFloss ? 0 : 1];
}

} // namespace lacewyn
