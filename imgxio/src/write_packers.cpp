/*
 * Turns one source row into the byte layout a writer takes. ChoosePacker maps the bit depths and
 * the alpha, plane and colour order wishes to a Packer, once per picture; PackRow then runs that
 * packer for each row. The helpers between them read packed pixels or place samples interleaved or
 * in planes. No room is checked here: WriteJob::Settle compares PackerFootprint with the row
 * length beforehand, so a packer that changes its output size must change there as well.
 */
#include "write_packers.h"

#include "palette.h"

#include <cstring>

namespace imgxio {

// The tests run from special to general, and the first match wins. Alpha counts in the depth pairs
// that test it; what falls through reaches the alpha switch and last Copy, which also serves equal
// layouts such as 8 to 8 bits.
Packer ChoosePacker(int s, int t, bool a, bool p, bool k) {
    using P = Packer;
    if (s == 1 && t == 1)
        return P::Copy;
    if (s == 1 && t == 4)
        return p ? P::Bits1ToFourPlanes : P::Bits1ToNibbles;
    if (s == 1 && t == 8)
        return P::Bits1ToBytes;
    if (s == 1 && t == 24)
        return p ? P::Bits1ToRgbPlanes : P::Bits1ToRgb;
    if (s == 4 && t == 4)
        return p ? P::Nibbles4ToBitPlanes : P::Copy;
    if (s == 4 && t == 8)
        return P::Nibbles4ToMappedBytes;
    if (s == 4 && t == 24)
        return p ? P::Nibbles4ToRgbPlanes : P::Nibbles4ToRgb;
    if (s == 8 && t == 24) {
        if (a)
            return p ? P::Index8AlphaToRgbaPlanes : P::Index8AlphaToRgba;
        return p ? P::Index8ToRgbPlanes : P::Index8ToRgb;
    }
    if (s == 24 && t == 24) {
        if (p)
            return a ? P::BgrAlphaToRgbaPlanes : P::BgrToRgbPlanes;
        if (a)
            return k ? P::BgrAlphaToBgra : P::BgrAlphaToRgba;
        return k ? P::Copy : P::BgrToRgb;
    }
    if (s == 48 && t == 48) {
        if (p)
            return a ? P::Bgr48AlphaToRgba64Planes : P::Bgr48ToRgb48Planes;
        if (a)
            return k ? P::Bgr48AlphaToBgra64 : P::Bgr48AlphaToRgba64;
        return k ? P::Copy : P::Bgr48ToRgb48;
    }
    // 16-bit grey to a writer that stores only 48-bit colour: three equal samples.
    if (s == 16 && t == 48 && !a)
        return P::Grey16ToRgb48;
    // Sources of 24 and 48 bits get here only when t differs from s, because equal depths have
    // returned above.
    if (a) {
        switch (s) {
        case 8:
            return P::GreyAlphaPairs;
        case 16:
            return P::Grey16AlphaPairs;
        case 24:
            return P::BgrAlphaInterleaved;
        case 48:
            return P::Bgr48AlphaInterleaved;
        default:
            break;
        }
    }
    return P::Copy;
}

namespace {

// The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
inline int Bit(const uint8_t *row, size_t x) {
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}
// Even pixels sit in the high half of the byte, odd ones in the low half.
inline int Nibble(const uint8_t *row, size_t x) {
    return (x & 1) ? (row[x / 2] & 15) : (row[x / 2] >> 4);
}

// Writes the three palette planes' values of entry i, interleaved or into planes.
inline void PutColour(const WriteRowContext &c, size_t x, int i, bool planar, size_t samples = 3) {
    // `samples` is the pixel step of the interleaved form. With 4, pixel 5 fills bytes 20 to 22
    // and leaves byte 23 for the caller's alpha.
    const uint8_t *pal = c.palette;
    if (planar)
        for (int k = 0; k < 3; ++k)
            c.destination[k * c.planeStride + x] = pal[k * kPlaneSize + i];
    else
        for (int k = 0; k < 3; ++k)
            c.destination[samples * x + k] = pal[k * kPlaneSize + i];
}

// Interleaves colour samples of `sample` bytes with reordering and optional alpha.
void Interleave(const WriteRowContext &c, size_t sample, bool reverse, bool alpha, bool planar) {
    const size_t channels = alpha ? 4 : 3;
    // Planes of two-byte samples start on an even offset, so an odd stride of 201 is used as 200.
    // PackerFootprint rounds the same way.
    size_t stride = sample == 2 ? (c.planeStride & ~size_t(1)) : c.planeStride;
    for (size_t x = 0; x < c.width; ++x) {
        // The step is three samples even with alpha, since the source keeps alpha in a run of its
        // own at alphaOffset.
        const uint8_t *in = c.source + 3 * sample * x;
        for (size_t k = 0; k < channels; ++k) {
            // Reversing swaps the first and third samples and leaves the middle one; alpha stays
            // fourth in either order.
            const uint8_t *from =
                k == 3 ? c.source + c.alphaOffset + sample * x : in + sample * (reverse ? 2 - k : k);
            uint8_t *to = planar ? c.destination + k * stride + sample * x
                                 : c.destination + (channels * x + k) * sample;
            std::memcpy(to, from, sample);
        }
    }
}

// Puts a grey sample and its alpha side by side: with two-byte samples, pixel 3 goes to byte 12
// and its alpha to byte 14.
void Pairs(const WriteRowContext &c, size_t sample) {
    for (size_t x = 0; x < c.width; ++x) {
        std::memcpy(c.destination + 2 * sample * x, c.source + sample * x, sample);
        std::memcpy(c.destination + 2 * sample * x + sample, c.source + c.alphaOffset + sample * x, sample);
    }
}

} // namespace

void PackRow(Packer packer, const WriteRowContext &c) {
    using P = Packer;
    const size_t w = c.width;
    uint8_t *d = c.destination;
    const uint8_t *s = c.source;
    switch (packer) {
    case P::Copy:
        // For this packer planeStride is the number of bytes to copy, not a distance between
        // planes.
        std::memcpy(d, s, c.planeStride);
        break;
    case P::Bits1ToNibbles:
        // Cleared first because the halves are ORed in. Pixels 1, 0, 1 give F0 F0, the unused last
        // half staying 0.
        std::memset(d, 0, (w + 1) / 2);
        for (size_t x = 0; x < w; ++x)
            d[x / 2] |= static_cast<uint8_t>((Bit(s, x) ? 15 : 0) << ((x & 1) ? 0 : 4));
        break;
    case P::Bits1ToFourPlanes:
        // A set pixel becomes index 15, which has its bit set in all four planes, so each plane is
        // the source row itself.
        for (int k = 0; k < 4; ++k)
            std::memcpy(d + k * c.planeStride, s, (w + 7) / 8);
        break;
    case P::Bits1ToBytes:
        for (size_t x = 0; x < w; ++x)
            d[x] = Bit(s, x) ? 255 : 0;
        break;
    case P::Bits1ToRgb:
    case P::Bits1ToRgbPlanes:
        for (size_t x = 0; x < w; ++x) {
            uint8_t v = Bit(s, x) ? 255 : 0;
            for (int k = 0; k < 3; ++k)
                (packer == P::Bits1ToRgb ? d[3 * x + k] : d[k * c.planeStride + x]) = v;
        }
        break;
    case P::Nibbles4ToBitPlanes:
        // Plane k collects bit k of the indexes and is cleared first because bits are ORed in.
        // Index 5 at x = 9 sets 0x40 in byte 1 of planes 0 and 2.
        for (int k = 0; k < 4; ++k)
            std::memset(d + k * c.planeStride, 0, (w + 7) / 8);
        for (size_t x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k)
                if ((Nibble(s, x) >> k) & 1)
                    d[k * c.planeStride + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
        break;
    case P::Nibbles4ToMappedBytes:
        // Reads just the first palette plane, where Settle has put the index map for 8-bit output.
        for (size_t x = 0; x < w; ++x)
            d[x] = c.palette[Nibble(s, x)];
        break;
    case P::Nibbles4ToRgb:
    case P::Nibbles4ToRgbPlanes:
        for (size_t x = 0; x < w; ++x)
            PutColour(c, x, Nibble(s, x), packer == P::Nibbles4ToRgbPlanes);
        break;
    case P::Index8ToRgb:
    case P::Index8ToRgbPlanes:
        for (size_t x = 0; x < w; ++x)
            PutColour(c, x, s[x], packer == P::Index8ToRgbPlanes);
        break;
    case P::Index8AlphaToRgba:
        for (size_t x = 0; x < w; ++x) {
            PutColour(c, x, s[x], false, 4);
            d[4 * x + 3] = s[c.alphaOffset + x];
        }
        break;
    case P::Index8AlphaToRgbaPlanes:
        for (size_t x = 0; x < w; ++x) {
            PutColour(c, x, s[x], true);
            d[3 * c.planeStride + x] = s[c.alphaOffset + x];
        }
        break;
    case P::BgrToRgb:
        Interleave(c, 1, true, false, false);
        break;
    case P::BgrToRgbPlanes:
        Interleave(c, 1, true, false, true);
        break;
    case P::BgrAlphaToRgba:
        Interleave(c, 1, true, true, false);
        break;
    case P::BgrAlphaToBgra:
        Interleave(c, 1, false, true, false);
        break;
    case P::BgrAlphaToRgbaPlanes:
        Interleave(c, 1, true, true, true);
        break;
    case P::Bgr48ToRgb48:
        Interleave(c, 2, true, false, false);
        break;
    case P::Bgr48ToRgb48Planes:
        Interleave(c, 2, true, false, true);
        break;
    case P::Bgr48AlphaToRgba64:
        Interleave(c, 2, true, true, false);
        break;
    case P::Bgr48AlphaToBgra64:
        Interleave(c, 2, false, true, false);
        break;
    case P::Bgr48AlphaToRgba64Planes:
        Interleave(c, 2, true, true, true);
        break;
    case P::GreyAlphaPairs:
        Pairs(c, 1);
        break;
    case P::Grey16AlphaPairs:
        Pairs(c, 2);
        break;
    case P::BgrAlphaInterleaved:
        Interleave(c, 1, false, true, false);
        break;
    case P::Bgr48AlphaInterleaved:
        Interleave(c, 2, false, true, false);
        break;
    case P::Grey16ToRgb48:
        // The two bytes of a sample are copied as they stand, so their byte order is kept.
        for (size_t x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                std::memcpy(d + 6 * x + 2 * k, s + 2 * x, 2);
        break;
    }
}

} // namespace imgxio
