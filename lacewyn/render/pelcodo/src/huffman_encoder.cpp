/*
 * Turns rows of 8x8 coefficient blocks into Huffman-coded bytes, with a zero stuffed after each
 * FF, and passes them to a sink. EncodeMcuRow walks the blocks in MCU order; EncodeBlock codes the
 * DC difference, then finds the AC terms and the zero runs between them from a bit mask. Bits
 * gather in a 64-bit word, then in a byte buffer that is emptied between MCUs. Predictions and
 * pending bits carry over from one row to the next, so rows must come in image order and FlushBits
 * after the last.
 */
#include "huffman_encoder.h"

#include "forward_dct.h"
#include "lanes.h"

#include "pelcodo/error.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <immintrin.h>

namespace Pelcodo::detail {

namespace {

// The extra bits of a value of the given size: the value itself, or value - 1 when negative,
// kept to size bits.
inline std::uint32_t ExtraBits(int value, int size) {
    // -5 has size 3: -6 kept to three bits is 010, which the decoder's Extend turns back into 2 -
    // 8 + 1 = -5.
    return static_cast<std::uint32_t>(value < 0 ? value - 1 : value) & ((1u << size) - 1);
}

// Zero has size 0 and takes no extra bits; 5 and -5 both have size 3.
inline int SizeOf(int value) {
    return static_cast<int>(std::bit_width(static_cast<unsigned>(value < 0 ? -value : value)));
}

// Bit k set when coefficient k is not zero.
inline std::uint64_t NonZeroMask(const std::int16_t *coefficients) {
    const __m128i zero = _mm_setzero_si128();
    std::uint64_t zeros = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(coefficients + i * 16));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(coefficients + i * 16 + 8));
        // Zero terms compare to all ones, which the saturating pack keeps as FF bytes. The words
        // of a fill the low half, so mask bits follow coefficient order.
        const __m128i packed = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
        zeros |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(packed)))
                 << (i * 16);
    }
    return ~zeros;
}

// The block position of each zigzag position; blocks come transposed from the transform.
const std::array<std::int16_t, 64> &TransposedZigzag() {
    static const auto order = [] {
        std::array<std::int16_t, 64> o{};
        for (int k = 0; k < 64; ++k)
            o[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(Transposed(kZigzag[k]));
        return o;
    }();
    return order;
}

// The zigzag reorder as two word permutes over the 64 terms.
__attribute__((target("avx512f,avx512bw"))) std::uint64_t ZigzagAvx512(const std::int16_t *block,
                                                                       std::int16_t *zigzag) {
    const auto &order = TransposedZigzag();
    const __m512i low = _mm512_loadu_si512(block), high = _mm512_loadu_si512(block + 32);
    // Bits 0 to 4 of an index pick a word and bit 5 picks high over low, so block positions 0..63
    // serve as indices unchanged.
    const __m512i first = _mm512_permutex2var_epi16(low, _mm512_loadu_si512(order.data()), high);
    const __m512i second = _mm512_permutex2var_epi16(low, _mm512_loadu_si512(order.data() + 32), high);
    _mm512_storeu_si512(zigzag, first);
    _mm512_storeu_si512(zigzag + 32, second);
    return static_cast<std::uint64_t>(_mm512_test_epi16_mask(first, first)) |
           static_cast<std::uint64_t>(_mm512_test_epi16_mask(second, second)) << 32;
}

} // namespace

std::uint64_t ZigzagOrderPlain(const std::int16_t *block, std::int16_t *zigzag) {
    const auto &order = TransposedZigzag();
    for (int k = 0; k < 64; ++k)
        zigzag[k] = block[order[static_cast<std::size_t>(k)]];
    return NonZeroMask(zigzag);
}

std::uint64_t ZigzagOrder(const std::int16_t *block, std::int16_t *zigzag) {
    return HasAvx512Words() ? ZigzagAvx512(block, zigzag) : ZigzagOrderPlain(block, zigzag);
}

DerivedEncodingTable DeriveEncodingTable(const HuffmanTable &table) {
    DerivedEncodingTable derived;
    unsigned code = 0;
    unsigned index = 0;
    for (int length = 1; length <= 16; ++length) {
        // Codes of one length are consecutive, and a longer length goes on from the next free
        // code: after 00 and 01, the first code of length 3 is 2 << 1 = 100.
        for (unsigned i = 0; i < table.counts[length - 1]; ++i, ++index, ++code) {
            const std::uint8_t symbol = table.symbols[index];
            derived.codeLength[symbol] = code << 8 | static_cast<unsigned>(length);
        }
        code <<= 1;
    }
    return derived;
}

HuffmanEncoder::HuffmanEncoder(OStream &sink, const std::vector<Component> &components,
                               const McuGeometry &geometry, const std::array<const HuffmanTable *, 4> &dc,
                               const std::array<const HuffmanTable *, 4> &ac)
    : sink_(sink), geometry_(geometry), buffer_(kBufferSize) {
    bits_.next = buffer_.data();
    for (const Component &c : components) {
        dcTables_.push_back(DeriveEncodingTable(*dc[c.dcTable]));
        acTables_.push_back(DeriveEncodingTable(*ac[c.acTable]));
    }
}

void HuffmanEncoder::Bits::PutByte(std::uint8_t byte) {
    *next++ = byte;
    if (byte == 0xFF)
        *next++ = 0;
}

void HuffmanEncoder::Bits::PutWord(std::uint64_t word) {
    // A byte of the word is 0xFF when the same byte of its complement is zero.
    const std::uint64_t inverse = ~word;
    if (((inverse - 0x0101010101010101ull) & ~inverse & 0x8080808080808080ull) == 0) {
        // The oldest bit is the highest, so the swap puts the top byte first in memory.
        const std::uint64_t bigEndian = __builtin_bswap64(word);
        std::memcpy(next, &bigEndian, 8);
        next += 8;
        return;
    }
    for (int shift = 56; shift >= 0; shift -= 8)
        PutByte(static_cast<std::uint8_t>(word >> shift));
}

// The live write position may be in a caller's local copy of the bits, so it comes in as an
// argument and the caller must store the answer.
std::uint8_t *HuffmanEncoder::Drain(const std::uint8_t *next) {
    sink_.PutBytes(buffer_.data(), static_cast<unsigned>(next - buffer_.data()));
    return buffer_.data();
}

inline void HuffmanEncoder::EncodeBlock(Bits &bits, const std::int16_t *block, int component) {
    const DerivedEncodingTable &dc = dcTables_[component];
    const DerivedEncodingTable &ac = acTables_[component];
    const auto put = [&bits](const DerivedEncodingTable &table, int symbol, std::uint32_t extra, int size) {
        const std::uint32_t entry = table.codeLength[static_cast<std::size_t>(symbol)];
        const int length = static_cast<int>(entry & 0xFF);
        if (length == 0)
            throw Error();
        // Code and extra bits go out in one append: code 1011 with extra bits 010 becomes the
        // seven bits 1011010.
        bits.Put((static_cast<std::uint64_t>(entry >> 8) << size) | extra, length + size);
    };

    const int difference = block[0] - predictions_[component];
    predictions_[component] = block[0];
    const int dcSize = SizeOf(difference);
    put(dc, dcSize, ExtraBits(difference, dcSize), dcSize);
    // Blank blocks, common on pages, have no AC term to reorder; where the reorder is a pair of
    // 512-bit permutes, it is cheaper than the check.
    alignas(64) std::int16_t zigzag[64];
    std::uint64_t remaining = 0; // bit k - 1 for AC position k
    if (HasAvx512Words())
        remaining = ZigzagAvx512(block, zigzag) >> 1;
    else if ((NonZeroMask(block) >> 1) != 0)
        remaining = ZigzagOrderPlain(block, zigzag) >> 1;
    if (remaining == 0) {
        put(ac, 0x00, 0, 0);
        return;
    }
    int k = 0; // the last position coded
    while (remaining != 0) {
        const int skip = std::countr_zero(remaining);
        int run = skip;
        k += skip + 1;
        // Drops the zeros and the term found, so bit 0 now stands for position k + 1.
        remaining = (remaining >> skip) >> 1;
        // A symbol has four bits for its run, so 0xF0 stands for 16 zeros: a run of 35 becomes two
        // of them and a run of 3.
        for (; run > 15; run -= 16)
            put(ac, 0xF0, 0, 0);
        const int value = zigzag[k];
        const int size = SizeOf(value);
        put(ac, (run << 4) | size, ExtraBits(value, size), size);
    }
    // A term at position 63 fills the block, and the decoder then expects no end-of-block code.
    if (k < 63)
        put(ac, 0x00, 0, 0);
}

void HuffmanEncoder::EncodeMcuRow(const std::int16_t *coefficients) {
    Bits bits = bits_;
    for (int mcu = 0; mcu < geometry_.mcusPerRow; ++mcu) {
        const std::int16_t *base = coefficients + static_cast<std::size_t>(mcu) * geometry_.shortsPerMcu;
        for (int b = 0; b < geometry_.blocksPerMcu; ++b)
            EncodeBlock(bits, base + b * 64, geometry_.blockComponent[b]);
        // Checked after each MCU, so the next one starts with at least kMcuRoom bytes free and the
        // writes need no bounds check.
        if (static_cast<std::size_t>(bits.next - buffer_.data()) > kBufferSize - kMcuRoom)
            bits.next = Drain(bits.next);
    }
    bits.next = Drain(bits.next);
    bits_ = bits;
}

void HuffmanEncoder::FlushBits() {
    // Seven ones complete any partial byte. With 13 bits pending they make 20: two bytes go out
    // and the four ones left over are dropped below.
    bits_.Put(0x7F, 7);
    for (int pending = 64 - bits_.free; pending >= 8; pending -= 8)
        bits_.PutByte(static_cast<std::uint8_t>(bits_.buffer >> (pending - 8)));
    bits_.buffer = 0;
    bits_.free = 64;
    bits_.next = Drain(bits_.next);
}

} // namespace Pelcodo::detail
