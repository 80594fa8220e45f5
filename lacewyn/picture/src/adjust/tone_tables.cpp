/*
 * Builds 256-entry lookup tables that map one channel byte to another: posterizing, a linear
 * stretch and fixed curves. SmartTuneTables fills one table per method, taking the stretch limits
 * from the picture's byte range and the curves from constant points. Values are held to 0..255
 * before they are narrowed to a byte.
 */
#include "lacewyn/picture/tone_tables.h"

#include <algorithm>

namespace lacewyn {

namespace {

// Curve points at inputs 0, 64, 128, 192 and 256 of the fixed methods.
constexpr int kCurvePoints[SMARTTUNE_METHOD_COUNT - 1][5] = {
    {0, 72, 140, 196, 255}, {0, 49, 99, 161, 255}, {15, 77, 145, 212, 257},  {21, 94, 162, 214, 272},
    {5, 54, 116, 191, 272}, {5, 42, 99, 176, 272}, {22, 103, 180, 241, 300},
};

ChannelTable CurveTable(const int (&points)[5]) {
    ChannelTable table;
    for (int i = 0; i < 256; ++i) {
        const int k = i / 64;
        // Interpolates back from the right-hand point. For the first curve, i = 32 gives 72 + (0 -
        // 72) * 32 / 64 = 36. Points above 255 are allowed; the clamp flattens that end.
        const int value = points[k + 1] + (points[k] - points[k + 1]) * (64 * (k + 1) - i) / 64;
        table[i] = static_cast<uint8_t>(std::clamp(value, 0, 255));
    }
    return table;
}

ChannelTable StretchTable(int low, int high) {
    // An empty or single-value range would divide by zero below, so it becomes 0..255, which maps
    // each byte to itself.
    if (low >= high)
        low = 0, high = 255;
    ChannelTable table;
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(std::clamp(255 * (i - low) / (high - low), 0, 255));
    return table;
}

// Smallest and largest byte over the pixel bytes of every row.
std::pair<int, int> ByteRange(const KvWA2000::ReadWA &picture) {
    const int rowBytes = picture.GetType() == WA_RGB ? 3 * picture.GetW() : picture.GetW();
    int low = 255;
    int high = 0;
    auto access = picture.GetReadAccess();
    for (int y = 0; y < picture.GetH(); ++y) {
        const unsigned char *row = access->GetReadRow(y);
        // If no row can be read, the result stays {255, 0}, which StretchTable treats as an empty
        // range.
        if (!row)
            continue;
        const auto [lo, hi] = std::minmax_element(row, row + rowBytes);
        low = std::min<int>(low, *lo);
        high = std::max<int>(high, *hi);
    }
    return {low, high};
}

} // namespace

ChannelTable PosterizeTable(int levels) {
    // With 4 levels the step is 64: inputs up to 62 give 0, 63 gives 64, and 255 gives 256, capped
    // to 255.
    const int step = 256 / std::clamp(levels, 1, 256);
    ChannelTable table;
    for (int j = 0; j < 256; ++j)
        table[j] = static_cast<uint8_t>(std::min((j + 1) / step * step, 255));
    return table;
}

std::array<ChannelTable, SMARTTUNE_METHOD_COUNT> SmartTuneTables(const KvWA2000::ReadWA *picture) {
    std::array<ChannelTable, SMARTTUNE_METHOD_COUNT> tables;
    const auto [low, high] = picture ? ByteRange(*picture) : std::pair{0, 255};
    tables[SMARTTUNE_AUTO] = StretchTable(low, high);
    for (int m = 1; m < SMARTTUNE_METHOD_COUNT; ++m)
        tables[m] = CurveTable(kCurvePoints[m - 1]);
    return tables;
}

} // namespace lacewyn
