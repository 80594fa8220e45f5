/*
 * Converts picture rows from the layout a reader delivers to the one a sink accepts. A caller
 * picks the sink format from the accepted codes, then has the layout mapped to two stage numbers,
 * which index two tables of row routines. The first stage repacks bits, nibbles or planes into the
 * intermediate row; the second applies palette, inversion, sample depth and blue-green-red order
 * and writes the output, with alpha samples in a run of their own. The routines keep no state and
 * check no buffer sizes: buffers, width and offsets come in through the RowContext.
 */
#include "read_stages.h"

#include "palette.h"

#include <cstring>
#include <iterator>

namespace imgxio {

int SinkBits(int format) {
    switch (format) {
    case 1:
        return 1;
    case 2:
        return 4;
    case 4:
    case 8:
        return 8;
    case 16:
        return 24;
    case 32:
        return 16;
    case 64:
        return 48;
    default:
        return 0;
    }
}

// Alpha is as deep as one colour sample: 8 bits beside 8-bit and 24-bit rows, otherwise 16, which
// is also the answer for codes 1, 2 and unknown ones.
int SinkAlphaBits(int format) {
    return (format == 4 || format == 8 || format == 16) ? 8 : 16;
}

// Rounds up to whole bytes: 5 pixels of 4 bits give (20 + 7) / 8 = 3.
size_t PackedRowBytes(int bits, size_t width) {
    return (static_cast<size_t>(bits) * width + 7) / 8;
}

// The order of the tests is the preference, roughly from the narrowest fit to the widest. A 16-bit
// grey picture with 16 and 64 accepted, but not 32, gets 16, because b <= 24 is tested before 64
// is considered.
int ChooseSinkFormat(int b, int accepted, bool colour) {
    auto ok = [accepted](int code) { return (accepted & code) != 0; };
    if (ok(1) && b == 1)
        return 1;
    if (ok(2) && b <= 4)
        return 2;
    if (ok(8) && b <= 8 && !colour)
        return 8;
    if (ok(32) && b == 16 && !colour)
        return 32;
    if (ok(4) && b <= 8)
        return 4;
    if (ok(16) && b <= 24)
        return 16;
    if (ok(64))
        return 64;
    if (ok(16))
        return 16;
    return 0;
}

// The result indexes kStage2; where a choice reads a ? x : y, x is the routine that writes alpha
// too. Cases that break out need no colour change, so the last line picks 13 to split off the
// alpha or 0 to copy.
static int ChooseStage2(const ReadLayout &l) {
    const bool a = l.alpha, o = l.bgrOrder, m = l.multiPlane;
    const int b = l.bits;
    switch (l.sinkFormat) {
    case 1:
        if (l.inverted)
            return 1;
        break;
    case 8:
        // An inverted grey picture without palette goes through its inverted ramp as well.
        if (l.palette || l.inverted || b < 8)
            return 2;
        break;
    case 16:
        if (b <= 8)
            return a ? 14 : 3;
        if (b == 16)
            return a ? 15 : 6;
        if (b == 48)
            return o ? (a ? 16 : 7) : (a ? 17 : 8);
        // Interleaved red-green-blue needs its outer samples swapped. Planar rows leave
        // InterleavePlanes with plane 2 first, so they take the plain copy or split, as BGR rows
        // do.
        if (!o && !m)
            return a ? 18 : 4;
        break;
    case 64:
        if (b <= 8)
            return a ? 19 : 5;
        if (b == 16)
            return a ? 20 : 9;
        if (b == 24)
            return o ? (a ? 21 : 10) : (a ? 22 : 11);
        if (!o && !m)
            return a ? 23 : 12;
        break;
    default:
        break;
    }
    return a ? 13 : 0;
}

// stage1 indexes kStage1, and 0 means the source row goes to stage 2 as it is. Example: packed
// 1-bit rows without alpha for format 16 get 2 (BitsToBytes) and then 3 (IndexToBgr), because the
// palette lookup wants one index per byte.
StageChoice ChooseStages(const ReadLayout &l) {
    StageChoice c;
    c.stage2 = ChooseStage2(l);
    const bool small = l.sinkFormat == 1 || l.sinkFormat == 2;
    const bool k = l.packed, m = l.multiPlane;
    switch (l.bits) {
    case 1:
        if (k)
            c.stage1 = l.sinkFormat == 2 ? 7 : (l.sinkFormat == 1 ? 0 : 2);
        else
            c.stage1 = l.sinkFormat == 2 ? 3 : (l.sinkFormat == 1 ? 1 : 0);
        break;
    case 2:
    case 3:
        // No routine unpacks 2-bit or 3-bit pixels from packed or planar rows, so the layout is
        // turned down and the stage numbers must not be used.
        if (k || m)
            c.possible = false;
        else
            c.stage1 = small ? 3 : 0;
        break;
    case 4:
        if (!k)
            c.possible = !m, c.stage1 = (!m && small) ? 3 : 0;
        else
            c.stage1 = m ? (small ? 5 : 6) : (small ? 0 : 4);
        break;
    case 24:
        if (m)
            c.stage1 = l.alpha ? 10 : 8;
        break;
    case 48:
        if (m)
            c.stage1 = l.alpha ? 11 : 9;
        break;
    default:
        break;
    }
    return c;
}

size_t IntermediateRowBytes(const StageChoice &stages, int sinkFormat, bool alpha, size_t width) {
    if (stages.stage1 == 0)
        return 0;
    if (alpha)
        return PackedRowBytes(SinkBits(sinkFormat) + SinkAlphaBits(sinkFormat), width);
    // IndexToBgr reads one index byte per pixel, so 10 pixels need 10 bytes here, not the 30 of
    // the sink row.
    if (stages.stage2 == 3)
        return width;
    return PackedRowBytes(SinkBits(sinkFormat), width);
}

// Colour bytes come first and the alpha samples follow directly: 5 pixels in format 16 give 15 + 5
// = 20 bytes with the offset at 15. The offset is filled in without alpha too, and may be null if
// not wanted.
size_t OutputRowBytes(int sinkFormat, bool alpha, size_t width, size_t *alphaOffset) {
    size_t colour = PackedRowBytes(SinkBits(sinkFormat), width);
    if (alphaOffset)
        *alphaOffset = colour;
    return colour + (alpha ? PackedRowBytes(SinkAlphaBits(sinkFormat), width) : 0);
}

namespace {

inline uint16_t Load16(const uint8_t *p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Store16(uint8_t *p, uint16_t v) {
    std::memcpy(p, &v, 2);
}
inline uint8_t High(const uint8_t *p) {
    return static_cast<uint8_t>(Load16(p) >> 8);
}
// The lower byte becomes 0, so 255 turns into 0xFF00 and not 0xFFFF; High gives back the same
// 8-bit value.
inline uint16_t Widen(uint8_t v) {
    return static_cast<uint16_t>(v << 8);
}
// The palette is held as three planes, red, green and blue, kPlaneSize bytes apart, not as
// triples.
inline const uint8_t *Red(const RowContext &c) {
    return c.palette;
}
inline const uint8_t *Green(const RowContext &c) {
    return c.palette + kPlaneSize;
}
inline const uint8_t *Blue(const RowContext &c) {
    return c.palette + 2 * kPlaneSize;
}

// Stage 1: source row to intermediate row.
void BytesToBits(const RowContext &c) {
    uint8_t *out = c.intermediate;
    // The loop only sets bits, so the row must start at zero. The leftmost pixel is the highest
    // bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
    std::memset(out, 0, PackedRowBytes(1, c.width));
    for (size_t x = 0; x < c.width; ++x)
        if (c.source[x])
            out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
}
void BitsToBytes(const RowContext &c) {
    for (size_t x = 0; x < c.width; ++x)
        c.intermediate[x] = (c.source[x >> 3] >> (7 - (x & 7))) & 1;
}
// The left pixel takes the high nibble: indices 3 and 10 give 0x3A. With an odd width the last low
// nibble is 0 and nothing is read past the last pixel.
void BytesToNibbles(const RowContext &c) {
    for (size_t x = 0; x < c.width; x += 2) {
        uint8_t hi = c.source[x] & 15;
        uint8_t lo = x + 1 < c.width ? (c.source[x + 1] & 15) : 0;
        c.intermediate[x / 2] = static_cast<uint8_t>(hi << 4 | lo);
    }
}
void NibblesToBytes(const RowContext &c) {
    for (size_t x = 0; x < c.width; ++x)
        c.intermediate[x] = (x & 1) ? (c.source[x / 2] & 15) : (c.source[x / 2] >> 4);
}
// Plane k supplies bit k of the index: a pixel set in planes 0 and 2 only gives 1 + 4 = 5. Planes
// lie planeStride bytes apart.
uint8_t PlaneBitsAt(const RowContext &c, size_t x) {
    uint8_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= static_cast<uint8_t>(((c.source[k * c.planeStride + (x >> 3)] >> (7 - (x & 7))) & 1) << k);
    return v;
}
void PlanesToNibbles(const RowContext &c) {
    std::memset(c.intermediate, 0, PackedRowBytes(4, c.width));
    for (size_t x = 0; x < c.width; ++x)
        c.intermediate[x / 2] |= static_cast<uint8_t>(PlaneBitsAt(c, x) << ((x & 1) ? 0 : 4));
}
void PlanesToBytes(const RowContext &c) {
    for (size_t x = 0; x < c.width; ++x)
        c.intermediate[x] = PlaneBitsAt(c, x);
}
void BitsToNibbles(const RowContext &c) {
    std::memset(c.intermediate, 0, PackedRowBytes(4, c.width));
    for (size_t x = 0; x < c.width; ++x) {
        uint8_t bit = (c.source[x >> 3] >> (7 - (x & 7))) & 1;
        c.intermediate[x / 2] |= static_cast<uint8_t>(bit << ((x & 1) ? 0 : 4));
    }
}
// Gathers one pixel's samples from planes 2, 1, 0 and then 3, the alpha. With planeStride 100 and
// one-byte samples, pixel 5 is read at 205, 105 and 5.
template <int Planes, int SampleBytes> void InterleavePlanes(const RowContext &c) {
    static constexpr int kOrder[4] = {2, 1, 0, 3};
    uint8_t *out = c.intermediate;
    for (size_t x = 0; x < c.width; ++x)
        for (int k = 0; k < Planes; ++k) {
            const uint8_t *in = c.source + kOrder[k] * c.planeStride + x * SampleBytes;
            std::memcpy(out, in, SampleBytes);
            out += SampleBytes;
        }
}

// Stage 2: intermediate row to output row.
void CopyRow(const RowContext &c) {
    std::memcpy(c.output, c.intermediate, c.sinkRowLength);
}
void InvertRow(const RowContext &c) {
    for (size_t i = 0; i < c.sinkRowLength; ++i)
        c.output[i] = static_cast<uint8_t>(~c.intermediate[i]);
}
// Looks at the red plane alone: ChooseSinkFormat gives format 8 only to pictures without colour,
// whose three planes are taken to be alike.
void IndexToGrey(const RowContext &c) {
    for (size_t x = 0; x < c.width; ++x)
        c.output[x] = Red(c)[c.intermediate[x]];
}
void IndexToBgr(const RowContext &c) {
    uint8_t *out = c.output;
    for (size_t x = 0; x < c.width; ++x, out += 3) {
        uint8_t i = c.intermediate[x];
        out[0] = Blue(c)[i], out[1] = Green(c)[i], out[2] = Red(c)[i];
    }
}
void RgbToBgr(const RowContext &c) {
    const uint8_t *in = c.intermediate;
    uint8_t *out = c.output;
    for (size_t x = 0; x < c.width; ++x, in += 3, out += 3)
        out[0] = in[2], out[1] = in[1], out[2] = in[0];
}
void IndexToBgr48(const RowContext &c) {
    uint8_t *out = c.output;
    for (size_t x = 0; x < c.width; ++x, out += 6) {
        uint8_t i = c.intermediate[x];
        Store16(out, Widen(Blue(c)[i])), Store16(out + 2, Widen(Green(c)[i])),
            Store16(out + 4, Widen(Red(c)[i]));
    }
}
void Grey16ToBgr(const RowContext &c) {
    for (size_t x = 0; x < c.width; ++x)
        std::memset(c.output + 3 * x, High(c.intermediate + 2 * x), 3);
}
template <bool Swap> void Bgr48ToBgr(const RowContext &c) {
    const uint8_t *in = c.intermediate;
    uint8_t *out = c.output;
    for (size_t x = 0; x < c.width; ++x, in += 6, out += 3) {
        out[0] = High(in + (Swap ? 4 : 0));
        out[1] = High(in + 2);
        out[2] = High(in + (Swap ? 0 : 4));
    }
}
void Grey16ToBgr48(const RowContext &c) {
    for (size_t x = 0; x < c.width; ++x) {
        uint16_t v = Load16(c.intermediate + 2 * x);
        for (int k = 0; k < 3; ++k)
            Store16(c.output + 6 * x + 2 * k, v);
    }
}
template <bool Swap> void BgrToBgr48(const RowContext &c) {
    const uint8_t *in = c.intermediate;
    uint8_t *out = c.output;
    for (size_t x = 0; x < c.width; ++x, in += 3, out += 6) {
        Store16(out, Widen(in[Swap ? 2 : 0]));
        Store16(out + 2, Widen(in[1]));
        Store16(out + 4, Widen(in[Swap ? 0 : 2]));
    }
}
void Rgb48ToBgr48(const RowContext &c) {
    const uint8_t *in = c.intermediate;
    uint8_t *out = c.output;
    for (size_t x = 0; x < c.width; ++x, in += 6, out += 6) {
        std::memcpy(out, in + 4, 2), std::memcpy(out + 2, in + 2, 2), std::memcpy(out + 4, in, 2);
    }
}
// Derives the pixel size from the row length: 30 bytes for 10 pixels give 3, hence 3 colour bytes
// and 1 alpha byte per source pixel. sinkRowLength therefore has to count the colour bytes alone.
// A width of 0 is kept out of the division.
void SplitAlpha(const RowContext &c) {
    size_t bpp = c.width ? c.sinkRowLength / c.width : 0;
    size_t colour, sample;
    switch (bpp) {
    case 1:
        colour = 1, sample = 1;
        break;
    case 2:
        colour = 2, sample = 2;
        break;
    case 3:
        colour = 3, sample = 1;
        break;
    case 6:
        colour = 6, sample = 2;
        break;
    default:
        return;
    }
    const uint8_t *in = c.intermediate;
    uint8_t *alpha = c.output + c.alphaOffset;
    for (size_t x = 0; x < c.width; ++x) {
        std::memcpy(c.output + x * colour, in, colour);
        std::memcpy(alpha + x * sample, in + colour, sample);
        in += colour + sample;
    }
}
void GreyAlphaToBgrAlpha(const RowContext &c) {
    for (size_t x = 0; x < c.width; ++x) {
        std::memset(c.output + 3 * x, c.intermediate[2 * x], 3);
        c.output[c.alphaOffset + x] = c.intermediate[2 * x + 1];
    }
}
void Grey16AlphaToBgrAlpha(const RowContext &c) {
    for (size_t x = 0; x < c.width; ++x) {
        std::memset(c.output + 3 * x, High(c.intermediate + 4 * x), 3);
        c.output[c.alphaOffset + x] = High(c.intermediate + 4 * x + 2);
    }
}
template <bool Swap> void Bgra64ToBgrAlpha(const RowContext &c) {
    const uint8_t *in = c.intermediate;
    for (size_t x = 0; x < c.width; ++x, in += 8) {
        c.output[3 * x] = High(in + (Swap ? 4 : 0));
        c.output[3 * x + 1] = High(in + 2);
        c.output[3 * x + 2] = High(in + (Swap ? 0 : 4));
        c.output[c.alphaOffset + x] = High(in + 6);
    }
}
void RgbaToBgrAlpha(const RowContext &c) {
    const uint8_t *in = c.intermediate;
    for (size_t x = 0; x < c.width; ++x, in += 4) {
        c.output[3 * x] = in[2], c.output[3 * x + 1] = in[1], c.output[3 * x + 2] = in[0];
        c.output[c.alphaOffset + x] = in[3];
    }
}
void GreyAlphaToBgr48Alpha(const RowContext &c) {
    for (size_t x = 0; x < c.width; ++x) {
        uint16_t v = Widen(c.intermediate[2 * x]);
        for (int k = 0; k < 3; ++k)
            Store16(c.output + 6 * x + 2 * k, v);
        Store16(c.output + c.alphaOffset + 2 * x, Widen(c.intermediate[2 * x + 1]));
    }
}
void Grey16AlphaToBgr48Alpha(const RowContext &c) {
    for (size_t x = 0; x < c.width; ++x) {
        uint16_t v = Load16(c.intermediate + 4 * x);
        for (int k = 0; k < 3; ++k)
            Store16(c.output + 6 * x + 2 * k, v);
        std::memcpy(c.output + c.alphaOffset + 2 * x, c.intermediate + 4 * x + 2, 2);
    }
}
template <bool Swap> void BgraToBgr48Alpha(const RowContext &c) {
    const uint8_t *in = c.intermediate;
    for (size_t x = 0; x < c.width; ++x, in += 4) {
        Store16(c.output + 6 * x, Widen(in[Swap ? 2 : 0]));
        Store16(c.output + 6 * x + 2, Widen(in[1]));
        Store16(c.output + 6 * x + 4, Widen(in[Swap ? 0 : 2]));
        Store16(c.output + c.alphaOffset + 2 * x, Widen(in[3]));
    }
}
void Rgba64ToBgr48Alpha(const RowContext &c) {
    const uint8_t *in = c.intermediate;
    for (size_t x = 0; x < c.width; ++x, in += 8) {
        uint8_t *out = c.output + 6 * x;
        std::memcpy(out, in + 4, 2), std::memcpy(out + 2, in + 2, 2), std::memcpy(out + 4, in, 2);
        std::memcpy(c.output + c.alphaOffset + 2 * x, in + 6, 2);
    }
}

// The position is the stage number ChooseStages hands out, so inserting or moving an entry changes
// what those numbers run.
constexpr RowRoutine kStage1[] = {
    nullptr,
    BytesToBits,
    BitsToBytes,
    BytesToNibbles,
    NibblesToBytes,
    PlanesToNibbles,
    PlanesToBytes,
    BitsToNibbles,
    InterleavePlanes<3, 1>,
    InterleavePlanes<3, 2>,
    InterleavePlanes<4, 1>,
    InterleavePlanes<4, 2>,
};

// Positions are the numbers ChooseStage2 returns. Entries 0 to 12 write colour only, 13 to 23
// alpha as well. In the <false> and <true> pairs, false takes blue-first samples and true
// red-first ones.
constexpr RowRoutine kStage2[] = {
    CopyRow,
    InvertRow,
    IndexToGrey,
    IndexToBgr,
    RgbToBgr,
    IndexToBgr48,
    Grey16ToBgr,
    Bgr48ToBgr<false>,
    Bgr48ToBgr<true>,
    Grey16ToBgr48,
    BgrToBgr48<false>,
    BgrToBgr48<true>,
    Rgb48ToBgr48,
    SplitAlpha,
    GreyAlphaToBgrAlpha,
    Grey16AlphaToBgrAlpha,
    Bgra64ToBgrAlpha<false>,
    Bgra64ToBgrAlpha<true>,
    RgbaToBgrAlpha,
    GreyAlphaToBgr48Alpha,
    Grey16AlphaToBgr48Alpha,
    BgraToBgr48Alpha<false>,
    BgraToBgr48Alpha<true>,
    Rgba64ToBgr48Alpha,
};

} // namespace

RowRoutine Stage1Routine(int stage) {
    return stage > 0 && stage < static_cast<int>(std::size(kStage1)) ? kStage1[stage] : nullptr;
}

// Unlike in stage 1, 0 is a real routine here, the plain copy; null means a number outside the
// table.
RowRoutine Stage2Routine(int stage) {
    return stage >= 0 && stage < static_cast<int>(std::size(kStage2)) ? kStage2[stage] : nullptr;
}

} // namespace imgxio
