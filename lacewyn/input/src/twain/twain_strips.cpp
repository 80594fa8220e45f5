/*
 * Decodes the uncompressed strips of a TWAIN memory transfer into a work area the size of the
 * picture. Create checks the picture's description once, then fixes a reader for the source
 * samples, a writer for the destination pixels and the type of the work area. Store clips a strip
 * to the picture, proves that the bits it needs lie inside the strip's rows, and passes the rows
 * on to StoreStripRow, which joins reader and writer in one loop. Strips carry their own offsets,
 * so they need not arrive in order. Release hands the finished area to the caller and ends
 * storing.
 */
#include <lacewyn/input/twain_strips.h>

#include <kvwa/band_overwrite.h>
#include <platform/twain/twain_memory.h>
#include <wahelpers/wa_helpers.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace lacewyn {

// A reader names how the strip's samples are laid out, a writer how a work-area pixel is stored.
// Create pairs them, and the row functions rely on the pair agreeing on 8-bit or 16-bit depth.
enum class TwainStripStore::Reader { Grey8, GreyWide, Bits, Rgb8, Rgb16, Colour, Palette };
enum class TwainStripStore::Writer { Colour8, Colour16, Bit, Byte, Nibble, Word16 };

namespace twainstrip {

uint32_t LoadWord(const uint8_t *at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8; // the samples are little-endian words
}

// A field of bits bits (at most 16) at bit pos of the row, counted from the most significant bit;
// only the bytes (or 16-bit words) that hold it are read.
uint32_t FieldOfBytes(const uint8_t *row, uint64_t pos, int bits) {
    // Example: 5 bits at pos 6 have offset 6 and span 2 bytes. Bytes 0x02 0xA0 give 0x02A0, which
    // shifted right by 16 - 6 - 5 = 5 and masked with 0x1F is 21. At most 3 bytes are gathered, so
    // 32 bits suffice.
    const uint8_t *at = row + (pos >> 3);
    const int offset = int(pos & 7);
    const int count = (offset + bits + 7) / 8;
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | at[i];
    return (value >> (count * 8 - offset - bits)) & ((1u << bits) - 1);
}

uint32_t FieldOfWords(const uint8_t *row, uint64_t pos, int bits) {
    // As for bytes, but in units of 16-bit words, with a second word read just when the field
    // crosses into it. A 12-bit field at pos 12 has offset 12, needs 24 bits of the 32 held and is
    // shifted right by 8.
    const uint8_t *at = row + (pos >> 4) * 2;
    const int offset = int(pos & 15);
    uint32_t value = LoadWord(at);
    int held = 16;
    if (offset + bits > 16) {
        value = value << 16 | LoadWord(at + 2);
        held = 32;
    }
    return (value >> (held - offset - bits)) & ((1u << bits) - 1);
}

// An n-bit value widened by repeating its bits, so that all ones stays all ones.
uint32_t Widen(uint32_t value, int bits, int to) {
    // A value that is already wide enough loses its low bits: 12-bit 0xABC becomes 0xAB in 8 bits.
    if (bits >= to)
        return value >> (bits - to);
    uint32_t result = 0;
    int filled = 0;
    // Three bits 101 widened to 8 grow to 101101101, 9 bits, and drop one to give 10110110, or
    // 182. Bits must be at least 1 or the loop would not end; Create refuses smaller values.
    while (filled < to) {
        result = result << bits | value;
        filled += bits;
    }
    return result >> (filled - to);
}

// Where the samples of one strip row are found, worked out anew by Store for each strip. The wide
// flag covers the whole row: one sample over 8 bits makes all fields be read through 16-bit words.
struct Layout {
    int bits[3];
    uint64_t fieldStart[3]; // bit position of each field in pixel 0
    uint64_t step[3];       // bits from one pixel's field to the next one's
    bool wide;
    bool yuv;
    const uint8_t *palette; // 768 bytes, planes R, G, B
};

// In chunky 24-bit colour, field 1 starts at bit 8 and steps by 24, so pixel 2 has it at bit 56.
uint32_t Field(const Layout &layout, const uint8_t *row, int k, uint64_t p) {
    const uint64_t pos = layout.fieldStart[k] + p * layout.step[k];
    return layout.wide ? FieldOfWords(row, pos, layout.bits[k]) : FieldOfBytes(row, pos, layout.bits[k]);
}

template <int Depth> void YuvToRgb(uint32_t out[3]) {
    constexpr int max = Depth == 8 ? 255 : 65535;
    constexpr int k = Depth == 8 ? 512 : 0x20000;
    const int y = int(out[0]), u = int(out[1]), v = int(out[2]);
    out[0] = uint32_t(std::clamp(y + u, 0, max));
    out[1] = uint32_t(std::clamp(y - ((191 * u + 521 * v + k) >> 10), 0, max));
    out[2] = uint32_t(std::clamp(y + v, 0, max));
}

// Readers: Index(p) gives the pixel's index or 8-bit level, Colour(p, out) its R, G, B in the
// writer's depth.
struct Grey8 {
    const Layout &l;
    uint32_t Index(const uint8_t *row, uint64_t p) const { return Field(l, row, 0, p); }
    void Colour(const uint8_t *row, uint64_t p, uint32_t out[3]) const {
        out[0] = out[1] = out[2] = Index(row, p);
    }
};

// For grey samples of more than 8 bits. Colour gives 16-bit levels because Create pairs this
// reader with the 16-bit colour and grey writers; Index keeps the top 8 bits.
struct GreyWide {
    const Layout &l;
    uint32_t Index(const uint8_t *row, uint64_t p) const { return Widen(Field(l, row, 0, p), l.bits[0], 8); }
    void Colour(const uint8_t *row, uint64_t p, uint32_t out[3]) const {
        out[0] = out[1] = out[2] = Widen(Field(l, row, 0, p), l.bits[0], 16);
    }
};

// Samples narrower than 8 bits are spread over the full range: a single 1 bit becomes 255 and a
// 4-bit 0x9 becomes 0x99.
struct Bits {
    const Layout &l;
    uint32_t Index(const uint8_t *row, uint64_t p) const { return Widen(Field(l, row, 0, p), l.bits[0], 8); }
    void Colour(const uint8_t *row, uint64_t p, uint32_t out[3]) const {
        out[0] = out[1] = out[2] = Index(row, p);
    }
};

template <int Depth> struct ColourFields {
    const Layout &l;
    // Create gives colour pictures a colour writer, which does not ask for an index. The method is
    // there so that the templates compile with each writer.
    uint32_t Index(const uint8_t *, uint64_t) const { return 0; }
    void Colour(const uint8_t *row, uint64_t p, uint32_t out[3]) const {
        for (int k = 0; k < 3; ++k)
            out[k] = Widen(Field(l, row, k, p), l.bits[k], Depth);
        if (l.yuv)
            YuvToRgb<Depth>(out);
    }
};

struct PaletteReader {
    const Layout &l;
    uint32_t Index(const uint8_t *row, uint64_t p) const { return Field(l, row, 0, p); }
    void Colour(const uint8_t *row, uint64_t p, uint32_t out[3]) const {
        // The mask keeps the lookup inside its 256-entry plane.
        const uint32_t index = Index(row, p) & 0xFF;
        out[0] = l.palette[index];
        out[1] = l.palette[256 + index];
        out[2] = l.palette[512 + index];
    }
};

// Writers: one pixel of the work-area row at column c.
struct Colour8Writer {
    // The work area holds its colour bytes as B, G, R, hence the reversed order.
    template <class R> static void Put(const R &read, const uint8_t *row, uint64_t p, uint8_t *dst, int c) {
        uint32_t rgb[3];
        read.Colour(row, p, rgb);
        dst[c * 3] = uint8_t(rgb[2]);
        dst[c * 3 + 1] = uint8_t(rgb[1]);
        dst[c * 3 + 2] = uint8_t(rgb[0]);
    }
};

struct Colour16Writer {
    template <class R> static void Put(const R &read, const uint8_t *row, uint64_t p, uint8_t *dst, int c) {
        uint32_t rgb[3];
        read.Colour(row, p, rgb);
        const uint16_t bgr[3] = {uint16_t(rgb[2]), uint16_t(rgb[1]), uint16_t(rgb[0])};
        // Copied as bytes, so the destination need not be aligned for 16-bit access.
        std::memcpy(dst + c * 6, bgr, 6);
    }
};

struct BitWriter {
    template <class R> static void Put(const R &read, const uint8_t *row, uint64_t p, uint8_t *dst, int c) {
        // Column 10 is mask 0x20 of byte 1. The other seven bits are kept, so a strip may begin or
        // end in the middle of a byte. Any index other than zero sets the bit.
        const uint8_t mask = uint8_t(0x80 >> (c & 7));
        if (read.Index(row, p))
            dst[c >> 3] |= mask;
        else
            dst[c >> 3] &= uint8_t(~mask);
    }
};

struct ByteWriter {
    template <class R> static void Put(const R &read, const uint8_t *row, uint64_t p, uint8_t *dst, int c) {
        dst[c] = uint8_t(read.Index(row, p));
    }
};

struct NibbleWriter {
    template <class R> static void Put(const R &read, const uint8_t *row, uint64_t p, uint8_t *dst, int c) {
        const uint8_t index = uint8_t(read.Index(row, p) & 0x0F);
        // Two pixels share a byte, the even column in the high half: column 5 is the low half of
        // byte 2. The neighbour's half is preserved.
        uint8_t &pair = dst[c >> 1];
        pair = (c & 1) ? uint8_t((pair & 0xF0) | index) : uint8_t((pair & 0x0F) | index << 4);
    }
};

struct Word16Writer {
    template <class R> static void Put(const R &read, const uint8_t *row, uint64_t p, uint8_t *dst, int c) {
        uint32_t rgb[3];
        read.Colour(row, p, rgb);
        // Grey readers put the same level in all three channels, so the first one is enough.
        const uint16_t level = uint16_t(rgb[0]);
        std::memcpy(dst + c * 2, &level, 2);
    }
};

// Picture columns c0 up to but not including c1, with xOffset the picture column of the strip's
// pixel 0. With xOffset -2, column 0 is taken from strip pixel 2.
struct Span {
    int c0, c1;
    int64_t xOffset;
};

// One strip row: the reader and writer are fixed for the whole row, inlined per pixel.
template <class R, class W> void StoreRow(const R &read, const uint8_t *row, uint8_t *dst, const Span &span) {
    for (int c = span.c0; c < span.c1; ++c)
        W::Put(read, row, uint64_t(c - span.xOffset), dst, c);
}

template <class R>
void StoreRowWith(TwainStripStore::Writer writer, const R &read, const uint8_t *row, uint8_t *dst,
                  const Span &span) {
    // The choice is made once per row, which keeps the branch out of the pixel loop.
    switch (writer) {
    case TwainStripStore::Writer::Colour8:
        return StoreRow<R, Colour8Writer>(read, row, dst, span);
    case TwainStripStore::Writer::Colour16:
        return StoreRow<R, Colour16Writer>(read, row, dst, span);
    case TwainStripStore::Writer::Bit:
        return StoreRow<R, BitWriter>(read, row, dst, span);
    case TwainStripStore::Writer::Byte:
        return StoreRow<R, ByteWriter>(read, row, dst, span);
    case TwainStripStore::Writer::Nibble:
        return StoreRow<R, NibbleWriter>(read, row, dst, span);
    case TwainStripStore::Writer::Word16:
        return StoreRow<R, Word16Writer>(read, row, dst, span);
    }
}

// The straight chunky RGB rows: R, G, B samples become the work area's B, G, R in the plain swap
// loop the compiler vectorises. Samples are read through a type that may alias the bytes; rows
// not aligned for it take the per-sample copies.
template <typename Sample> void SwapChunkyRow(const uint8_t *row, uint8_t *dst, const Span &span) {
    using AliasSample [[gnu::may_alias]] = Sample;
    constexpr size_t kPixel = 3 * sizeof(Sample);
    // Both pointers start at the first clipped column, and from there source and destination
    // advance together by whole pixels.
    const uint8_t *from = row + uint64_t(span.c0 - span.xOffset) * kPixel;
    uint8_t *to = dst + size_t(span.c0) * kPixel;
    const size_t samples = size_t(span.c1 - span.c0) * 3;
    if (reinterpret_cast<uintptr_t>(from) % alignof(Sample) == 0 &&
        reinterpret_cast<uintptr_t>(to) % alignof(Sample) == 0) {
        // The restrict promise holds because the strip's memory and the work area are separate
        // buffers.
        const auto *__restrict in = reinterpret_cast<const AliasSample *>(from);
        auto *__restrict out = reinterpret_cast<AliasSample *>(to);
        for (size_t i = 0; i < samples; i += 3) {
            out[i] = in[i + 2];
            out[i + 1] = in[i + 1];
            out[i + 2] = in[i];
        }
        return;
    }
    // The same swap for unaligned rows: for k = 0 the sample at i + 2 goes to i, and for k = 2 the
    // one at i goes to i + 2.
    for (size_t i = 0; i < samples; i += 3)
        for (size_t k = 0; k < 3; ++k)
            std::memcpy(to + (i + k) * sizeof(Sample), from + (i + 2 - k) * sizeof(Sample), sizeof(Sample));
}

// The two plain RGB readers skip the writer argument altogether, so Create must not give them
// another writer than the matching colour one.
void StoreStripRow(TwainStripStore::Reader reader, TwainStripStore::Writer writer, const Layout &layout,
                   const uint8_t *row, uint8_t *dst, const Span &span) {
    using R = TwainStripStore::Reader;
    switch (reader) {
    case R::Grey8:
        return StoreRowWith(writer, Grey8{layout}, row, dst, span);
    case R::GreyWide:
        return StoreRowWith(writer, GreyWide{layout}, row, dst, span);
    case R::Bits:
        return StoreRowWith(writer, Bits{layout}, row, dst, span);
    case R::Rgb8: // always written as 8-bit colour
        return SwapChunkyRow<uint8_t>(row, dst, span);
    case R::Rgb16: // always written as 16-bit colour
        return SwapChunkyRow<uint16_t>(row, dst, span);
    case R::Colour:
        // The depth follows the same flag by which Create chose Colour16 over Colour8, so reader
        // and writer agree.
        if (layout.wide)
            return StoreRowWith(writer, ColourFields<16>{layout}, row, dst, span);
        return StoreRowWith(writer, ColourFields<8>{layout}, row, dst, span);
    case R::Palette:
        return StoreRowWith(writer, PaletteReader{layout}, row, dst, span);
    }
}

// Strip rows r0 to r1 - 1 of a strip whose row 0 is picture row yOffset.
struct StripRows {
    const uint8_t *data;
    uint64_t rowBytes;
    int64_t yOffset;
    int r0, r1;
    // Rows are numbered as in the picture: with yOffset 100, row 103 is the strip's fourth. Calls
    // must keep r at or above yOffset.
    const uint8_t *Row(int r) const { return data + uint64_t(r - yOffset) * rowBytes; }
};

// The work area is bottom-up: picture row r is its row height - 1 - r.
const char *StoreRowsThroughAccess(KvWA2000::ReadWriteWA &wa, TwainStripStore::Reader reader,
                                   TwainStripStore::Writer writer, const Layout &layout,
                                   const StripRows &rows, const Span &span) {
    // For strips that cover part of a row or share bytes with their neighbours. Rows are opened
    // for reading and writing, so pixels outside the span keep their values. A null result means
    // success; after an error, rows already stored stay stored.
    std::unique_ptr<WAPIX, void (*)(WAPIX *)> pix(WAPixCreate(&wa, 1), WAPixDelete);
    if (!pix)
        return kTwainOutOfMemory;
    const int height = wa.GetH();
    for (int r = rows.r0; r < rows.r1; ++r) {
        uint8_t *dst = WAPixRowAddress(height - 1 - r, pix.get());
        if (!dst)
            return kTwainOutOfMemory;
        StoreStripRow(reader, writer, layout, rows.Row(r), dst, span);
    }
    return nullptr;
}

// Rows whose every byte the writer sets, stored band by band straight into the band's memory,
// which is not zero-filled for them; the row padding is set here.
const char *StoreWholeRows(KvWA2000::ReadWriteWA &wa, TwainStripStore::Reader reader,
                           TwainStripStore::Writer writer, const Layout &layout, const StripRows &rows,
                           const Span &span) {
    const int height = wa.GetH(), bandRows = wa.GetBandSize();
    const size_t stride = size_t(wa.GetBPLine());
    // Exact because the writers sent here use whole bytes per pixel; the bit and nibble writers
    // are kept away by Store.
    const size_t used = size_t(wa.GetW()) * size_t(wa.GetBPP()) / 8;
    // Turning the picture over maps rows r0 to r1 - 1 to height - r1 up to height - r0 - 1: with
    // height 100, picture rows 10 to 19 become 80 to 89.
    const int end = height - rows.r0;
    for (int first = height - rows.r1; first < end;) {
        // Each pass stops at the next band boundary. With bands of 64 rows, first 60 and end 70,
        // the passes cover 60 to 63 and 64 to 69. The holder is released at the end of its pass,
        // before the next band is asked for.
        const int last = std::min(end, (first / bandRows + 1) * bandRows);
        std::unique_ptr<WABandHolder, void (*)(WABandHolder *)> band(
            WAGetBand(&wa, first, last - first, KvWA2000::BAND_OVERWRITE), WABandDelete);
        if (!band)
            return kTwainOutOfMemory;
        uint8_t *block = (*band)->GetAddress();
        for (int y = first; y < last; ++y) {
            uint8_t *dst = block + size_t(y - first) * stride;
            StoreStripRow(reader, writer, layout, rows.Row(height - 1 - y), dst, span);
            // The memory was not cleared, so without this the padding would keep whatever it held
            // before.
            std::memset(dst + used, 0, stride - used);
        }
        first = last;
    }
    return nullptr;
}

} // namespace twainstrip

using namespace twainstrip;

std::unique_ptr<TwainStripStore> TwainStripStore::Create(const TW_IMAGEINFO &info, const TW_PALETTE8 *palette,
                                                         bool rgb, const char **error) {
    *error = kTwainIncompatible;
    if (info.Compression != TWCP_NONE) {
        *error = kTwainCompressed;
        return nullptr;
    }
    // TWAIN gives a length of -1 when the source does not know it yet; that is refused too, as the
    // work area is created at full size.
    if (info.ImageWidth <= 0 || info.ImageLength <= 0)
        return nullptr;
    std::unique_ptr<TwainStripStore> store(new TwainStripStore);
    store->info_ = info;
    const int type = info.PixelType;
    const bool colour = type == TWPT_RGB || type == TWPT_YUV;
    const int samples = colour ? 3 : 1;
    if (info.SamplesPerPixel != samples)
        return nullptr;
    int total = 0;
    for (int k = 0; k < samples; ++k) {
        const int bits = info.BitsPerSample[k];
        // The bit readers, masks and Widen rely on 1 to 16 bits per sample, and the palette lookup
        // on indices of at most 8.
        if (bits < 1 || bits > 16 || (type == TWPT_PALETTE && bits > 8))
            return nullptr;
        store->fieldBits_[k] = bits;
        store->wide_ = store->wide_ || bits > 8;
        total += bits;
    }
    // Only colour planes can be planar; every other layout steps by whole pixels, so a pixel
    // narrower than its fields (or negative) would walk the reader out of the row.
    if ((!info.Planar || !colour) && info.BitsPerPixel < total)
        return nullptr;
    int waType = 0;
    if (type == TWPT_PALETTE) {
        if (!palette)
            return nullptr;
        const int count = std::min<int>(palette->NumColors, 256);
        if (palette->PaletteType > TWPA_CMY)
            return nullptr;
        // A full palette whose entry i is the grey (i, i, i) makes index and level the same, so
        // the picture can be stored as plain grey without a palette.
        bool greyRamp = count == 256;
        for (int i = 0; i < count; ++i) {
            const TW_ELEMENT8 &entry = palette->Colors[i];
            uint8_t rgbEntry[3] = {entry.Channel1, entry.Channel2, entry.Channel3};
            for (int k = 0; k < 3; ++k) {
                // CMY is the complement of RGB: a cyan of 255 leaves a red of 0. This comes before
                // the ramp test, which looks at the final RGB values.
                if (palette->PaletteType == TWPA_CMY)
                    rgbEntry[k] = uint8_t(255 - rgbEntry[k]);
                // Stored plane by plane: entry 5 has its red at 5, its green at 261 and its blue
                // at 517.
                store->palette_[k * 256 + i] = rgbEntry[k];
                greyRamp = greyRamp && rgbEntry[k] == i;
            }
        }
        store->reader_ = Reader::Palette;
        store->messageType_ = info.BitsPerPixel > 4 ? 4 : 2;
        if (rgb) {
            waType = WA_RGB;
            store->writer_ = Writer::Colour8;
        } else if (greyRamp) {
            waType = WA_GRAY;
            store->writer_ = Writer::Byte;
        } else {
            waType = count <= 16 ? WA_4BIT : WA_8BIT;
            store->writer_ = count <= 16 ? Writer::Nibble : Writer::Byte;
        }
    } else if (type == TWPT_BW || type == TWPT_GRAY) {
        const int bits = store->fieldBits_[0];
        // Exactly 8 bits need no widening; more go through the word reader, fewer are stretched to
        // 8.
        store->reader_ = bits == 8 ? Reader::Grey8 : store->wide_ ? Reader::GreyWide : Reader::Bits;
        store->messageType_ = type == TWPT_BW ? 1 : 8;
        if (rgb) {
            waType = store->wide_ ? WA_48RGB : WA_RGB;
            store->writer_ = store->wide_ ? Writer::Colour16 : Writer::Colour8;
        } else if (type == TWPT_BW) {
            waType = WA_1BIT;
            store->writer_ = Writer::Bit;
        } else {
            waType = store->wide_ ? WA_16GRAY : WA_GRAY;
            store->writer_ = store->wide_ ? Writer::Word16 : Writer::Byte;
        }
    } else if (colour) {
        // The fast readers need pixels without gaps. RGB with 8-bit samples in 32-bit pixels, or
        // with separate planes, falls to Reader::Colour, which follows the computed field
        // positions.
        const bool eight = !info.Planar && type == TWPT_RGB && info.BitsPerPixel == 24 &&
                           store->fieldBits_[0] == 8 && store->fieldBits_[1] == 8 &&
                           store->fieldBits_[2] == 8;
        const bool sixteen = !info.Planar && type == TWPT_RGB && info.BitsPerPixel == 48 &&
                             store->fieldBits_[0] == 16 && store->fieldBits_[1] == 16 &&
                             store->fieldBits_[2] == 16;
        store->reader_ = eight ? Reader::Rgb8 : sixteen ? Reader::Rgb16 : Reader::Colour;
        store->messageType_ = 16;
        waType = store->wide_ ? WA_48RGB : WA_RGB;
        store->writer_ = store->wide_ ? Writer::Colour16 : Writer::Colour8;
    } else {
        return nullptr;
    }
    store->waType_ = waType;
    // A palette goes with the indexed types alone; for WA_RGB the reader has already looked the
    // colours up.
    const bool indexed = waType == WA_4BIT || waType == WA_8BIT;
    store->wa_ = WACreate(waType, info.ImageWidth, info.ImageLength,
                          indexed ? reinterpret_cast<const char *>(store->palette_) : nullptr);
    if (!store->wa_) {
        *error = kTwainOutOfMemory;
        return nullptr;
    }
    *error = nullptr;
    return store;
}

// Frees the work area of a transfer that was given up; after Release there is nothing left to
// free.
TwainStripStore::~TwainStripStore() {
    if (wa_)
        WARelease(wa_);
}

// The caller takes over the work area and must release it. The member becomes null, so the
// destructor leaves the area alone and a later Store returns an error.
KvWA2000::ReadWriteWA *TwainStripStore::Release() {
    return std::exchange(wa_, nullptr);
}

// Returns null on success, and also for a strip wholly outside the picture; otherwise one of the
// error texts.
const char *TwainStripStore::Store(const TW_IMAGEMEMXFER &strip) {
    if (!wa_)
        return kTwainOutOfMemory;
    if (strip.Compression != TWCP_NONE)
        return kTwainCompressed;
    // A row length of zero is refused before it is used as a divisor below.
    if (strip.BytesPerRow < 1 || strip.BytesWritten > strip.Memory.Length)
        return kTwainIncompatible;
    const int width = info_.ImageWidth, height = info_.ImageLength;
    // TWAIN declares the offsets unsigned; read as signed, 0xFFFFFFFE is -2, a strip starting left
    // of or above the picture. The sums are made in 64 bits so that they cannot overflow.
    const int64_t xOffset = int32_t(strip.XOffset), yOffset = int32_t(strip.YOffset);
    const int c0 = int(std::max<int64_t>(xOffset, 0));
    // In a picture 100 wide, a strip at 90 with 20 columns gives c0 = 90 and c1 = 100; the last 10
    // columns are dropped.
    const int c1 = int(std::min<int64_t>(width, xOffset + int64_t(strip.Columns)));
    // The bytes delivered limit the rows: 1000 bytes at 300 per row are 3 rows, even if Rows says
    // 4.
    const int64_t stripRows = std::min<int64_t>(strip.BytesWritten / strip.BytesPerRow, strip.Rows);
    const int r0 = int(std::max<int64_t>(yOffset, 0));
    const int r1 = int(std::min<int64_t>(height, yOffset + stripRows));
    if (c1 <= c0 || r1 <= r0)
        return nullptr; // nothing of the strip lies inside the picture
    const uint64_t rowBytes = strip.BytesPerRow;
    if (uint64_t(r1 - yOffset) * rowBytes > strip.Memory.Length)
        return kTwainIncompatible;

    // Where each field starts; the last needed bit of every plane must lie inside the row.
    Layout layout{};
    const bool colour = reader_ == Reader::Rgb8 || reader_ == Reader::Rgb16 || reader_ == Reader::Colour;
    const int fields = colour ? 3 : 1;
    layout.wide = wide_;
    layout.yuv = info_.PixelType == TWPT_YUV;
    layout.palette = palette_;
    const uint64_t lastPixel = uint64_t(c1 - 1 - xOffset);
    const uint64_t rowBits = rowBytes * 8;
    uint64_t planeStart = 0, offsetInPixel = 0;
    for (int k = 0; k < fields; ++k) {
        layout.bits[k] = fieldBits_[k];
        if (info_.Planar && colour) {
            layout.fieldStart[k] = planeStart;
            // In planar strips the planes follow one another inside each row, each padded to 32
            // bits. Ten columns of 8 bits take 80 bits, rounded up to 96, so the planes start at
            // bits 0, 96 and 192.
            planeStart += (uint64_t(strip.Columns) * fieldBits_[k] + 31) / 32 * 32;
            if (planeStart > rowBits)
                return kTwainIncompatible;
        } else {
            layout.fieldStart[k] = offsetInPixel;
            offsetInPixel += uint64_t(fieldBits_[k]);
        }
    }
    for (int k = 0; k < fields; ++k) {
        layout.step[k] = info_.Planar && colour ? uint64_t(fieldBits_[k]) : uint64_t(info_.BitsPerPixel);
        // For chunky 24-bit colour with last pixel 9, the third field ends at 16 + 216 + 8 = 240
        // bits, so the row must have at least 30 bytes.
        uint64_t end = layout.fieldStart[k] + lastPixel * layout.step[k] + uint64_t(fieldBits_[k]);
        if (wide_)
            end = (end + 15) / 16 * 16; // whole words are read
        if (end > rowBits)
            return kTwainIncompatible;
    }
    // The flag tells whether TheMem is already an address or a handle that must be locked to get
    // one.
    const auto *data = static_cast<const uint8_t *>((strip.Memory.Flags & TWMF_POINTER)
                                                        ? strip.Memory.TheMem
                                                        : platform::TwHandleLock(strip.Memory.TheMem));
    if (!data)
        return kTwainIncompatible;
    const Span span{c0, c1, xOffset};
    const StripRows rows{data, rowBytes, yOffset, r0, r1};
    // Rows written whole, padding included, need no zero-filled memory under them.
    const bool wholeRows = c0 == 0 && c1 == width && writer_ != Writer::Bit && writer_ != Writer::Nibble;
    return wholeRows ? StoreWholeRows(*wa_, reader_, writer_, layout, rows, span)
                     : StoreRowsThroughAccess(*wa_, reader_, writer_, layout, rows, span);
}

} // namespace lacewyn
