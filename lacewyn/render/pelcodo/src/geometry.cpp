/*
 * Works out how components share an MCU and how an image divides into MCUs. The largest sampling
 * factors set the MCU size; each component then gets its run of blocks and a map from MCU pixels
 * to sample positions.
 */
#include "geometry.h"

#include "pelcodo/error.h"

#include <algorithm>

namespace Pelcodo::detail {

namespace {

int CeilDiv(long long a, long long b) {
    return static_cast<int>((a + b - 1) / b);
}

} // namespace

McuGeometry LayOutMcu(std::vector<Component> &components, int width, int height) {
    McuGeometry g;
    for (const Component &c : components) {
        g.hMax = std::max(g.hMax, c.h);
        g.vMax = std::max(g.vMax, c.v);
    }
    g.mcuWidth = 8 * g.hMax;
    g.mcuHeight = 8 * g.vMax;
    if (g.mcuHeight > kMaxMcuHeight)
        throw Error();
    for (Component &c : components) {
        // The tests for factors below 1 come first, so the remainders never divide by zero.
        if (c.h < 1 || c.v < 1 || g.hMax % c.h != 0 || g.vMax % c.v != 0)
            throw Error();
        c.blocksPerMcu = c.h * c.v;
        c.firstBlock = g.blocksPerMcu;
        g.blocksPerMcu += c.blocksPerMcu;
        if (g.blocksPerMcu > kMaxBlocksPerMcu)
            throw Error();
        for (int b = 0; b < c.blocksPerMcu; ++b)
            g.blockComponent.push_back(static_cast<int>(&c - components.data()));
        c.width = CeilDiv(static_cast<long long>(c.h) * width, g.hMax);
        c.height = CeilDiv(static_cast<long long>(c.v) * height, g.vMax);
        c.blocksWide = CeilDiv(c.width, 8);
        c.blocksHigh = CeilDiv(c.height, 8);
        c.map.resize(static_cast<std::size_t>(g.mcuWidth) * g.mcuHeight);
        for (int k = 0; k < g.mcuHeight; ++k) {
            const int r = ((2 * k + 1) * c.v) / (2 * g.vMax);
            for (int l = 0; l < g.mcuWidth; ++l) {
                const int col = ((2 * l + 1) * c.h) / (2 * g.hMax);
                const int block = (r / 8) * c.h + col / 8 + c.firstBlock;
                c.map[k * g.mcuWidth + l] = static_cast<std::uint16_t>(block * 64 + (r % 8) * 8 + col % 8);
            }
        }
    }
    // Rounds up to whole MCUs: width 100 with 16-pixel MCUs gives 7 MCUs, or 112 pixels.
    g.paddedWidth = CeilDiv(width, g.mcuWidth) * g.mcuWidth;
    g.paddedHeight = CeilDiv(height, g.mcuHeight) * g.mcuHeight;
    g.mcusPerRow = g.paddedWidth / g.mcuWidth;
    g.mcuRows = g.paddedHeight / g.mcuHeight;
    g.shortsPerMcu = g.blocksPerMcu * 64;
    return g;
}

} // namespace Pelcodo::detail
