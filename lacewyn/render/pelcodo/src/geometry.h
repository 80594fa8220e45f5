#pragma once
// MCU layout shared by the encoder and the decoder: sampling, padding and pixel maps.
#include <cstdint>
#include <vector>

namespace Pelcodo::detail {

struct Component {
    int id = 0;
    int h = 1, v = 1; // sampling factors
    int quantTable = 0;
    int dcTable = 0, acTable = 0;
    int blocksPerMcu = 0;
    int firstBlock = 0;
    int width = 0, height = 0;          // in samples
    int blocksWide = 0, blocksHigh = 0; // in 8x8 blocks
    // For MCU line k and pixel column l: map[k * mcuWidth + l] is the sample's position in the
    // MCU's block storage (block * 64 + row * 8 + column).
    std::vector<std::uint16_t> map;
};

struct McuGeometry {
    int hMax = 1, vMax = 1;
    int mcuWidth = 8, mcuHeight = 8;
    int paddedWidth = 0, paddedHeight = 0;
    int mcusPerRow = 0, mcuRows = 0;
    int blocksPerMcu = 0;
    int shortsPerMcu = 0;
    // The component of each block of an MCU.
    std::vector<int> blockComponent;
};

inline constexpr int kMaxMcuHeight = 32;
inline constexpr int kMaxBlocksPerMcu = 10;

// Lays out the MCU for an image; throws Error for factors that do not divide the largest ones,
// an MCU taller than 32 lines or more than 10 blocks per MCU.
McuGeometry LayOutMcu(std::vector<Component> &components, int width, int height);

} // namespace Pelcodo::detail
