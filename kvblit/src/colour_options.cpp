/*
 * Keeps a fixed table of depth entries and works out which of them, and which dithering codes,
 * suit a work area. IsOptionValid is the shared test: the list builders run each candidate through
 * it and keep those that pass, in ascending order. The last chosen colour counts sit in a
 * process-wide array that uses the same index as the table, so the two must keep the same order
 * and length.
 */
#include "colour_options.h"

#include <algorithm>
#include <array>
#include <kvdith/dither.h>
#include <kvwa/work_area.h>

namespace kvblit {

namespace {

constexpr std::array<DepthEntry, kDepthEntries> kDepths{{
    {0, 1, 2, 2, 2},
    {0, 0, 0, 2, 2},
    {0, 0, 0, 3, 3},
    {0, 0, 0, 4, 4},
    {0, 0, 0, 16, 16},
    {1, 1, 3, 16, 16},
    {1, 0, 5, 16, 16},
    {0, 0, 0, 32, 32},
    {0, 0, 0, 64, 64},
    {1, 0, 5, 216, 216},
    {0, 0, 0, 256, 256},
    {1, 1, 3, 256, 256},
    {1, 0, 7, 16, 256},
    {1, 0, 1, 32768, 32768},
    {1, 0, 1, 65536, 65536},
    {1, 0, 1, 16777216, 16777216},
}};

// Starting count per entry. LastDepthCount clamps on reading, so the final 1048576 comes back as
// 16777216, that entry's fixed count.
std::array<DWORD, kDepthEntries> &LastCounts() {
    static std::array<DWORD, kDepthEntries> counts{2,  2,   3,   4,   16,  16,    16,    32,
                                                   64, 216, 256, 256, 256, 32768, 65536, 1048576};
    return counts;
}

int OwnPaletteSize(int waType) {
    switch (waType) {
    case WA_1BIT:
        return 2;
    case WA_4BIT:
        return 16;
    case WA_8BIT:
    case WA_GRAY:
    case WA_16GRAY:
        return 256;
    default:
        return 0;
    }
}

} // namespace

// n is not checked, so it must be 0 to 15; a -1 from MatchingDepthEntry has to be caught first.
const DepthEntry &DepthTableEntry(int n) {
    return kDepths[size_t(n)];
}

DWORD LastDepthCount(int n) {
    const DepthEntry &e = kDepths[size_t(n)];
    return std::clamp(LastCounts()[size_t(n)], e.minColours, e.maxColours);
}

void SetLastDepthCount(int n, DWORD count) {
    LastCounts()[size_t(n)] = count;
}

bool IsOptionValid(int waType, const KV_CDOPT &o) {
    // A palette size of 0 means the type has none of its own; the last operand rejects it even
    // when o.colours is 0 too.
    if (o.imagePalette)
        return o.ditherMethod() == 0 && o.colours == DWORD(OwnPaletteSize(waType)) && OwnPaletteSize(waType);
    return KDCheckRowFormat(o.model, o.colours, o.flags) != 0;
}

std::vector<int> ValidDepthEntries(int waType) {
    std::vector<int> entries;
    for (int n = 0; n < kDepthEntries; ++n) {
        const DepthEntry &e = kDepths[size_t(n)];
        // A ranged entry is tried at its upper bound, 256 for entry 12, and without dithering
        // bits.
        if (IsOptionValid(waType, KV_CDOPT(e.model, e.imagePalette, e.maxColours, DWORD(e.kind))))
            entries.push_back(n);
    }
    return entries;
}

// The model is not compared, so the caller has to take it from the entry found.
int MatchingDepthEntry(const std::vector<int> &entries, const KV_CDOPT &o) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const DepthEntry &e = kDepths[size_t(*it)];
        if (e.imagePalette == o.imagePalette && e.kind == o.paletteKind() && o.colours >= e.minColours &&
            o.colours <= e.maxColours)
            return *it;
    }
    return -1;
}

std::vector<int> ValidDitherCodes(int waType, const KV_CDOPT &options) {
    std::vector<int> codes;
    for (int code = 0; code < kDitherCodes; ++code) {
        KV_CDOPT o = options;
        // The palette kind fills bits 0 to 2 and the code starts at bit 3: kind 5 with code 2
        // gives 5 | 16 = 21.
        o.flags = (o.flags & 7) | DWORD(code) << 3;
        if (IsOptionValid(waType, o))
            codes.push_back(code);
    }
    return codes;
}

// Unavailable overrides the other inputs. A supported but slow option with fast view on gives
// Attention and text 573.
OptionVerdict JudgeOption(int available, int supported, int slow, bool fastView) {
    if (!available)
        return {ResultIcon::Fail, 570};
    const ResultIcon icon = supported && !slow ? ResultIcon::Ok : ResultIcon::Attention;
    if (supported)
        return {icon, !slow ? 568 : fastView ? 573 : 574};
    return {icon, !slow ? 569 : fastView ? 571 : 572};
}

} // namespace kvblit
