#pragma once
// Row packers on the way out: a source row in an ImExpFormat layout to the layout the writer asked for.
#include <cstddef>
#include <cstdint>

namespace imgxio {

enum class Packer {
    Copy,
    Bits1ToNibbles,
    Bits1ToFourPlanes,
    Bits1ToBytes,
    Bits1ToRgb,
    Bits1ToRgbPlanes,
    Nibbles4ToBitPlanes,
    Nibbles4ToMappedBytes,
    Nibbles4ToRgb,
    Nibbles4ToRgbPlanes,
    Index8ToRgb,
    Index8ToRgbPlanes,
    Index8AlphaToRgba,
    Index8AlphaToRgbaPlanes,
    BgrToRgb,
    BgrToRgbPlanes,
    BgrAlphaToRgba,
    BgrAlphaToBgra,
    BgrAlphaToRgbaPlanes,
    Bgr48ToRgb48,
    Bgr48ToRgb48Planes,
    Bgr48AlphaToRgba64,
    Bgr48AlphaToBgra64,
    Bgr48AlphaToRgba64Planes,
    GreyAlphaPairs,
    Grey16AlphaPairs,
    BgrAlphaInterleaved,
    Bgr48AlphaInterleaved,
    Grey16ToRgb48,
};

// s: source bits (1, 4, 8, 16, 24, 48); t: bits the writer receives (below 8 unpacked counts as
// 8); alpha; planes above 1; keepsBgr (the writer takes blue, green, red).
Packer ChoosePacker(int s, int t, bool alpha, bool planar, bool keepsBgr);

struct WriteRowContext {
    size_t width = 0;
    size_t planeStride = 0; // bytes per plane; for Copy the writer's row length
    const uint8_t *source = nullptr;
    uint8_t *destination = nullptr;
    const uint8_t *palette = nullptr; // red, green, blue planes; red is the map at 8 bits
    size_t alphaOffset = 0;
};

void PackRow(Packer packer, const WriteRowContext &context);

} // namespace imgxio
