#include "row_ops.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace KvWA2000::rows {
namespace {

constexpr uint64_t kAllOnes = ~uint64_t{0};

// Rows are most significant bit first, so a big-endian 64-bit load keeps pixel order in the word.
uint64_t LoadBigEndian(const uint8_t *p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_bswap64(v);
}

void StoreBigEndian(uint8_t *p, uint64_t v) {
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, sizeof v);
}

// The eight bytes from index first of a run of size bytes; bytes outside the run read as zero,
// so the edges of a row never read past its buffer.
uint64_t LoadEdge(const uint8_t *p, int64_t first, int64_t size) {
    uint64_t v = 0;
    for (int64_t k = first; k < first + 8; ++k)
        v = (v << 8) | (k >= 0 && k < size ? p[k] : 0u);
    return v;
}

void StoreEdge(uint8_t *p, int64_t first, int64_t size, uint64_t v) {
    for (int64_t i = 0; i < 8; ++i)
        if (first + i < size)
            p[first + i] = static_cast<uint8_t>(v >> (56 - 8 * i));
}

// The 64 source bits from bit position q (q may lie up to 7 bits before the run's first byte).
uint64_t FetchBits(const uint8_t *src, int64_t q, int64_t size) {
    const int64_t byte = q >> 3;
    const int shift = static_cast<int>(q & 7);
    if (byte >= 0 && byte + (shift ? 9 : 8) <= size) {
        const uint64_t high = LoadBigEndian(src + byte);
        return shift ? (high << shift) | (src[byte + 8] >> (8 - shift)) : high;
    }
    const uint64_t high = LoadEdge(src, byte, size);
    if (!shift)
        return high;
    const unsigned low = byte + 8 < size ? src[byte + 8] : 0u;
    return (high << shift) | (low >> (8 - shift));
}

struct CopyOp {
    static constexpr bool kIsCopy = true;
    uint64_t operator()(uint64_t s, uint64_t) const { return s; }
};

// Any code is a boolean function of s and d: one mask per row of its truth table.
struct TableOp {
    static constexpr bool kIsCopy = false;
    explicit TableOp(int code)
        : m0(code & 1 ? kAllOnes : 0), m1(code & 2 ? kAllOnes : 0), m2(code & 4 ? kAllOnes : 0),
          m3(code & 8 ? kAllOnes : 0) {}
    uint64_t operator()(uint64_t s, uint64_t d) const {
        return (~s & ~d & m0) | (~s & d & m1) | (s & ~d & m2) | (s & d & m3);
    }
    uint64_t m0, m1, m2, m3;
};

// Which way to walk a run so that every source bit is read before a write can reach it. Only a
// source that overlaps the destination and starts before it needs the (slower) backward walk.
bool CanWalkForward(const uint8_t *dst, int64_t dstBit, const uint8_t *src, int64_t srcBit, int64_t count) {
    const auto dstStart = reinterpret_cast<uintptr_t>(dst);
    const auto srcStart = reinterpret_cast<uintptr_t>(src);
    const auto dstEnd = dstStart + static_cast<uintptr_t>((dstBit + count + 7) >> 3);
    const auto srcEnd = srcStart + static_cast<uintptr_t>((srcBit + count + 7) >> 3);
    const bool overlap = srcStart < dstEnd && dstStart < srcEnd;
    return !overlap || srcStart > dstStart || (srcStart == dstStart && srcBit >= dstBit);
}

// dstBit and srcBit lie in 0..7 here. The destination is walked in 64-bit words from its first
// byte; the walk runs backwards when the source starts before the destination in memory, so
// every source bit is read before any write reaches it.
template <class Op>
void CombineRun(uint8_t *dst, int64_t dstBit, const uint8_t *src, int64_t srcBit, int64_t count, Op op) {
    const int64_t end = dstBit + count;
    const int64_t dstBytes = (end + 7) >> 3;
    const int64_t srcBytes = (srcBit + count + 7) >> 3;
    const int64_t words = (end + 63) >> 6;
    const int64_t srcOffset = srcBit - dstBit;

    auto combineWord = [&](int64_t k) {
        const int64_t base = k * 64;
        const int64_t lo = std::max<int64_t>(dstBit - base, 0);
        const int64_t hi = std::min<int64_t>(end - base, 64);
        const uint64_t mask = (kAllOnes >> lo) & (hi == 64 ? kAllOnes : ~(kAllOnes >> hi));
        const uint64_t s = FetchBits(src, base + srcOffset, srcBytes);
        const int64_t byte = k * 8;
        if (Op::kIsCopy && mask == kAllOnes) {
            StoreBigEndian(dst + byte, s);
            return;
        }
        const bool whole = byte + 8 <= dstBytes;
        const uint64_t d = whole ? LoadBigEndian(dst + byte) : LoadEdge(dst, byte, dstBytes);
        const uint64_t result = (op(s, d) & mask) | (d & ~mask);
        if (whole)
            StoreBigEndian(dst + byte, result);
        else
            StoreEdge(dst, byte, dstBytes, result);
    };

    if (CanWalkForward(dst, dstBit, src, srcBit, count))
        for (int64_t k = 0; k < words; ++k)
            combineWord(k);
    else
        for (int64_t k = words - 1; k >= 0; --k)
            combineWord(k);
}

// Two 64-bit lanes: the shifts stay within each lane, which the vector units do in one step.
using Lanes = uint64_t __attribute__((vector_size(16)));

template <class Block> Block LoadBlock(const uint8_t *p) {
    Block v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whole destination bytes from a source that starts shift bits into its first byte: each byte
// is its source byte shifted up with the top of the next one below it. On little-endian
// machines that is a per-byte shift of two loaded 64-bit lanes, so 16 bytes go at once. The
// direction keeps overlapping runs correct: each block is read whole before it is written.
void ShiftBytes(uint8_t *dst, const uint8_t *src, int shift, int64_t bytes, bool forward) {
    if (shift == 0) {
        std::memmove(dst, src, static_cast<size_t>(bytes));
        return;
    }
    const int back = 8 - shift;
    constexpr uint64_t kEveryByte = 0x0101010101010101;
    const uint64_t keepHigh = kEveryByte * ((0xFFu << shift) & 0xFFu);
    const uint64_t keepLow = kEveryByte * (0xFFu >> back);
    const bool littleEndian = std::endian::native == std::endian::little;
    const int64_t laneBytes = littleEndian ? bytes / 16 * 16 : 0;
    const int64_t wordBytes = littleEndian ? bytes / 8 * 8 : 0;
    auto shiftByte = [&](int64_t i) {
        dst[i] = static_cast<uint8_t>((src[i] << shift) | (src[i + 1] >> back));
    };
    auto shiftBlock = [&]<class Block>(Block, int64_t i) {
        const Block result = ((LoadBlock<Block>(src + i) << shift) & keepHigh) |
                             ((LoadBlock<Block>(src + i + 1) >> back) & keepLow);
        std::memcpy(dst + i, &result, sizeof result);
    };
    if (forward) {
        for (int64_t i = 0; i < laneBytes; i += 16)
            shiftBlock(Lanes{}, i);
        if (wordBytes > laneBytes)
            shiftBlock(uint64_t{}, laneBytes);
        for (int64_t i = wordBytes; i < bytes; ++i)
            shiftByte(i);
    } else {
        for (int64_t i = bytes - 1; i >= wordBytes; --i)
            shiftByte(i);
        if (wordBytes > laneBytes)
            shiftBlock(uint64_t{}, laneBytes);
        for (int64_t i = laneBytes - 16; i >= 0; i -= 16)
            shiftBlock(Lanes{}, i);
    }
}

// Up to eight bits from bit position bit of src, most significant first in the answer; the byte
// after the first is read only when the bits reach into it.
unsigned FetchByte(const uint8_t *src, int64_t bit, int count) {
    const uint8_t *p = src + (bit >> 3);
    const int shift = static_cast<int>(bit & 7);
    unsigned v = static_cast<unsigned>(p[0]) << 8;
    if (shift + count > 8)
        v |= p[1];
    return ((v << shift) >> 8) & 0xFFu;
}

// count bits (at most what is left of the byte) into dst from bit dstBit on.
void CopyWithinByte(uint8_t *dst, int dstBit, const uint8_t *src, int64_t srcBit, int count) {
    const unsigned mask = (0xFFu >> dstBit) & ~(0xFFu >> (dstBit + count));
    const unsigned bits = FetchByte(src, srcBit, count) >> dstBit;
    *dst = static_cast<uint8_t>((*dst & ~mask) | (bits & mask));
}

// A plain copy: the partial first and last destination bytes go through CopyWithinByte, the
// whole bytes between them through ShiftBytes. Source bits are consumed in the order that
// reads each before a write can reach it.
void CopyBits(uint8_t *dst, int64_t dstBit, const uint8_t *src, int64_t srcBit, int64_t count) {
    const int64_t head = (8 - dstBit) & 7;
    if (count < 64 + head) {
        CombineRun(dst, dstBit, src, srcBit, count, CopyOp{});
        return;
    }
    const int64_t middleBytes = (count - head) / 8;
    const int64_t tail = (count - head) % 8;
    uint8_t *middle = dst + (head ? 1 : 0);
    const int64_t middleSrcBit = srcBit + head;
    const uint8_t *middleSrc = src + (middleSrcBit >> 3);
    const int64_t tailSrcBit = middleSrcBit + middleBytes * 8;
    const bool forward = CanWalkForward(dst, dstBit, src, srcBit, count);

    auto copyHead = [&] {
        if (head)
            CopyWithinByte(dst, static_cast<int>(dstBit), src, srcBit, static_cast<int>(head));
    };
    auto copyTail = [&] {
        if (tail)
            CopyWithinByte(middle + middleBytes, 0, src, tailSrcBit, static_cast<int>(tail));
    };
    if (forward) {
        copyHead();
        ShiftBytes(middle, middleSrc, static_cast<int>(middleSrcBit & 7), middleBytes, true);
        copyTail();
    } else {
        copyTail();
        ShiftBytes(middle, middleSrc, static_cast<int>(middleSrcBit & 7), middleBytes, false);
        copyHead();
    }
}

} // namespace

void CombineBits(uint8_t *dst, int64_t dstBit, const uint8_t *src, int64_t srcBit, int64_t count, int code) {
    if (count <= 0)
        return;
    dst += dstBit >> 3;
    src += srcBit >> 3;
    code &= 15;
    if (code == kBitOpCopy)
        CopyBits(dst, dstBit & 7, src, srcBit & 7, count);
    else
        CombineRun(dst, dstBit & 7, src, srcBit & 7, count, TableOp(code));
}

void CombineBytes(uint8_t *dst, const uint8_t *src, int64_t count, int code) {
    if (count <= 0)
        return;
    if ((code & 15) == kBitOpCopy)
        std::memmove(dst, src, static_cast<size_t>(count));
    else
        CombineBits(dst, 0, src, 0, count * 8, code);
}

void CopyNibbles(uint8_t *dst, int64_t dstNibble, const uint8_t *src, int64_t srcNibble, int64_t count) {
    if (count <= 0)
        return;
    CombineBits(dst, dstNibble * 4, src, srcNibble * 4, count * 4, kBitOpCopy);
}

} // namespace KvWA2000::rows
