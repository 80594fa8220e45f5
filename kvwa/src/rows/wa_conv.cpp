/*
 * Converts one row of pixels at a time to 8-bit values or to three-byte pixels stored blue, green,
 * red. Each public function checks its arguments, then hands a small lambda to one of three
 * walkers: the walker tracks the source position, and the lambda receives the pixel index and
 * writes that pixel's output. Unusable arguments leave the destination untouched, and no state
 * survives a call.
 */
#include <kvwa/wa_conv.h>

#include <cstdint>

namespace {

// Rounded to nearest; exact for 16-bit components too, since 1000 x 65535 fits in 32 bits.
uint32_t Grey(uint32_t red, uint32_t green, uint32_t blue) {
    // The weights add up to 1000, so equal components come back unchanged: 255, 255, 255 gives
    // 255500 / 1000 = 255. Pure red of 255 gives 76745 / 1000 = 76.
    return (299 * red + 587 * green + 114 * blue + 500) / 1000;
}

uint8_t PaletteGrey(const PALETTEENTRY &entry) {
    return static_cast<uint8_t>(Grey(entry.peRed, entry.peGreen, entry.peBlue));
}

uint32_t Word(const uint8_t *p) {
    // Assembling the word from single bytes works at odd addresses and on any host byte order.
    return p[0] | (static_cast<uint32_t>(p[1]) << 8);
}

void PutRGB(uint8_t *dst, int i, uint8_t blue, uint8_t green, uint8_t red) {
    // i counts pixels, not bytes, so pixel 2 fills bytes 6 to 8.
    dst[3 * i] = blue;
    dst[3 * i + 1] = green;
    dst[3 * i + 2] = red;
}

void PutRGB(uint8_t *dst, int i, const PALETTEENTRY &entry) {
    PutRGB(dst, i, entry.peBlue, entry.peGreen, entry.peRed);
}

bool Usable(const void *src, int count, const void *dst) {
    return src && dst && count > 0;
}

// One-bit and four-bit sources also need a first pixel that lies inside the row.
bool UsablePacked(const void *src, int first, int count, const void *dst) {
    return Usable(src, count, dst) && first >= 0;
}

// Steps through one-bit pixels from pixel first, most significant bit first.
template <class Put> void ForEachBit(const void *src, int first, int count, Put put) {
    // For first = 10 the walk starts at byte 1 with mask 0x80 >> 2 = 0x20, the third bit from the
    // top.
    const uint8_t *byte = static_cast<const uint8_t *>(src) + first / 8;
    unsigned mask = 0x80u >> (first % 8);
    for (int i = 0; i < count; ++i) {
        put(i, (*byte & mask) != 0);
        mask >>= 1;
        // The mask runs out after the lowest bit. The pointer then moves on, but the next byte is
        // read only if another pixel follows, so a run that ends on a byte boundary stays inside
        // its row.
        if (!mask) {
            mask = 0x80u;
            ++byte;
        }
    }
}

// Steps through four-bit pixels from pixel first, high nibble first.
template <class Put> void ForEachNibble(const void *src, int first, int count, Put put) {
    const uint8_t *byte = static_cast<const uint8_t *>(src) + first / 2;
    // An odd first starts in the low half: first = 3 means the low nibble of byte 1.
    bool high = first % 2 == 0;
    for (int i = 0; i < count; ++i) {
        put(i, high ? *byte >> 4 : *byte & 0x0F);
        // Both nibbles share a byte, so the pointer advances only once the low one has been used.
        if (!high)
            ++byte;
        high = !high;
    }
}

// Steps through whole-byte pixels of the given size; 16-bit words are little-endian, so in[1]
// is a word's high byte.
template <int kPixelBytes, class Put> void ForEachPixel(const void *src, int count, Put put) {
    const auto *in = static_cast<const uint8_t *>(src);
    // The callback gets the address of the pixel's first byte and may read kPixelBytes bytes from
    // there.
    for (int i = 0; i < count; ++i, in += kPixelBytes)
        put(i, in);
}

} // namespace

void WA_Conv_1_To_8(const void *src, int first, int count, void *dst) {
    if (!UsablePacked(src, first, count, dst))
        return;
    auto *out = static_cast<uint8_t *>(dst);
    // Keeps the pixel as palette index 0 or 1, where the grey version below spreads it to 0 or
    // 255.
    ForEachBit(src, first, count, [out](int i, bool set) { out[i] = set ? 1 : 0; });
}

void WA_Conv_1_To_Gray(const void *src, int first, int count, void *dst) {
    if (!UsablePacked(src, first, count, dst))
        return;
    auto *out = static_cast<uint8_t *>(dst);
    ForEachBit(src, first, count, [out](int i, bool set) { out[i] = set ? 255 : 0; });
}

void WA_Conv_1_To_RGB(const void *src, int first, int count, void *dst) {
    if (!UsablePacked(src, first, count, dst))
        return;
    auto *out = static_cast<uint8_t *>(dst);
    ForEachBit(src, first, count, [out](int i, bool set) {
        // Equal components make a neutral pixel, so the order of the three bytes does not matter
        // here.
        const uint8_t level = set ? 255 : 0;
        PutRGB(out, i, level, level, level);
    });
}

void WA_Conv_4_To_8(const void *src, int first, int count, void *dst) {
    if (!UsablePacked(src, first, count, dst))
        return;
    auto *out = static_cast<uint8_t *>(dst);
    ForEachNibble(src, first, count, [out](int i, unsigned index) { out[i] = static_cast<uint8_t>(index); });
}

void WA_Conv_4_To_Gray(const void *src, int first, int count, void *dst, const PALETTEENTRY *palette) {
    // A nibble can be any index from 0 to 15, so the palette needs 16 readable entries, even if
    // the image uses fewer.
    if (!UsablePacked(src, first, count, dst) || !palette)
        return;
    auto *out = static_cast<uint8_t *>(dst);
    ForEachNibble(src, first, count,
                  [out, palette](int i, unsigned index) { out[i] = PaletteGrey(palette[index]); });
}

void WA_Conv_4_To_RGB(const void *src, int first, int count, void *dst, const PALETTEENTRY *palette) {
    if (!UsablePacked(src, first, count, dst) || !palette)
        return;
    auto *out = static_cast<uint8_t *>(dst);
    ForEachNibble(src, first, count,
                  [out, palette](int i, unsigned index) { PutRGB(out, i, palette[index]); });
}

// The unnamed second parameter is ignored in the whole-byte conversions: src must already point at
// the first pixel wanted. Any byte value can index the palette, so it needs 256 entries.
void WA_Conv_8_To_Gray(const void *src, int, int count, void *dst, const PALETTEENTRY *palette) {
    if (!Usable(src, count, dst) || !palette)
        return;
    auto *out = static_cast<uint8_t *>(dst);
    ForEachPixel<1>(src, count,
                    [out, palette](int i, const uint8_t *in) { out[i] = PaletteGrey(palette[*in]); });
}

// The output is three times as long as the input and the walk goes forward, so the buffers must
// not overlap: written in place, pixel 0 would overwrite the indices of pixels 1 and 2 before they
// were read.
void WA_Conv_8_To_RGB(const void *src, int, int count, void *dst, const PALETTEENTRY *palette) {
    if (!Usable(src, count, dst) || !palette)
        return;
    auto *out = static_cast<uint8_t *>(dst);
    ForEachPixel<1>(src, count, [out, palette](int i, const uint8_t *in) { PutRGB(out, i, palette[*in]); });
}

void WA_Conv_Gray_To_RGB(const void *src, int, int count, void *dst) {
    if (!Usable(src, count, dst))
        return;
    auto *out = static_cast<uint8_t *>(dst);
    ForEachPixel<1>(src, count, [out](int i, const uint8_t *in) { PutRGB(out, i, *in, *in, *in); });
}

void WA_Conv_RGB_To_Gray(const void *src, int, int count, void *dst) {
    if (!Usable(src, count, dst))
        return;
    auto *out = static_cast<uint8_t *>(dst);
    ForEachPixel<3>(src, count, [out](int i, const uint8_t *in) {
        // Source pixels are stored blue first, while Grey takes red first, hence the reversed
        // indices.
        out[i] = static_cast<uint8_t>(Grey(in[2], in[1], in[0]));
    });
}

void WA_Conv_16Gray_To_Gray(const void *src, int, int count, void *dst) {
    if (!Usable(src, count, dst))
        return;
    auto *out = static_cast<uint8_t *>(dst);
    // Taking the high byte cuts rather than rounds: 0x80FF becomes 0x80.
    ForEachPixel<2>(src, count, [out](int i, const uint8_t *in) { out[i] = in[1]; });
}

void WA_Conv_16Gray_To_RGB(const void *src, int, int count, void *dst) {
    if (!Usable(src, count, dst))
        return;
    auto *out = static_cast<uint8_t *>(dst);
    ForEachPixel<2>(src, count, [out](int i, const uint8_t *in) { PutRGB(out, i, in[1], in[1], in[1]); });
}

void WA_Conv_48RGB_To_RGB(const void *src, int, int count, void *dst) {
    if (!Usable(src, count, dst))
        return;
    auto *out = static_cast<uint8_t *>(dst);
    // Bytes 1, 3 and 5 are the high bytes of the blue, green and red words, so the component order
    // carries over unchanged.
    ForEachPixel<6>(src, count, [out](int i, const uint8_t *in) { PutRGB(out, i, in[1], in[3], in[5]); });
}

// The grey is rounded on the 16-bit words and only then cut to its high byte.
void WA_Conv_48RGB_To_Gray(const void *src, int, int count, void *dst) {
    if (!Usable(src, count, dst))
        return;
    auto *out = static_cast<uint8_t *>(dst);
    ForEachPixel<6>(src, count, [out](int i, const uint8_t *in) {
        // The largest grey is 65535, and 65535 / 256 = 255, so the result fits its byte.
        out[i] = static_cast<uint8_t>(Grey(Word(in + 4), Word(in + 2), Word(in)) / 256);
    });
}
