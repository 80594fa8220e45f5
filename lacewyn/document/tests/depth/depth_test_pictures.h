#pragma once
// Pictures for the depth-conversion tests.
#include <kvwa/work_area.h>

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace lacewyn::depthtest {

using KvWA2000::Ptr;
using KvWA2000::WA;

using Bgr = std::array<uint8_t, 3>;

// A 24-bit picture whose pixel (x, y) is colour(x, y).
inline Ptr<WA> ColourPicture(int width, int height, const std::function<Bgr(int x, int y)> &colour) {
    Ptr<WA> wa = new WA(WA_RGB, width, height, nullptr, false);
    const auto access = wa->GetAccess();
    for (int y = 0; y < height; ++y) {
        uint8_t *row = access->GetWriteRow(y);
        for (int x = 0; x < width; ++x) {
            const Bgr c = colour(x, y);
            std::copy(c.begin(), c.end(), row + 3 * x);
        }
    }
    return wa;
}

// The index of pixel (x, y) of a 1-, 4- or 8-bit work area.
inline int IndexAt(const WA &wa, int x, int y) {
    const uint8_t *row = wa.GetReadAccess()->GetReadRow(y);
    switch (wa.GetType()) {
    case WA_1BIT:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case WA_4BIT:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    default:
        return row[x];
    }
}

inline std::set<int> IndicesUsed(const WA &wa) {
    std::set<int> used;
    for (int y = 0; y < wa.GetH(); ++y)
        for (int x = 0; x < wa.GetW(); ++x)
            used.insert(IndexAt(wa, x, y));
    return used;
}

inline std::vector<PALETTEENTRY> PaletteOfWA(const WA &wa) {
    std::vector<PALETTEENTRY> palette(static_cast<size_t>(wa.GetPaletteSize()));
    if (!palette.empty())
        wa.GetPaletteEntries(0, static_cast<unsigned short>(palette.size()), palette.data());
    return palette;
}

// Takes over the one reference a conversion answers with.
inline Ptr<WA> Adopt(WA *wa) {
    Ptr<WA> held = wa;
    if (wa)
        wa->Release();
    return held;
}

} // namespace lacewyn::depthtest
