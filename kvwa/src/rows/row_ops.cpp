#include "row_ops.h"

#include <algorithm>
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

    const auto dstAddress = reinterpret_cast<uintptr_t>(dst);
    const auto srcAddress = reinterpret_cast<uintptr_t>(src);
    const bool forward = srcAddress > dstAddress || (srcAddress == dstAddress && srcBit >= dstBit);
    if (forward)
        for (int64_t k = 0; k < words; ++k)
            combineWord(k);
    else
        for (int64_t k = words - 1; k >= 0; --k)
            combineWord(k);
}

} // namespace

void CombineBits(uint8_t *dst, int64_t dstBit, const uint8_t *src, int64_t srcBit, int64_t count, int code) {
    if (count <= 0)
        return;
    dst += dstBit >> 3;
    src += srcBit >> 3;
    code &= 15;
    if (code == kCopyCode)
        CombineRun(dst, dstBit & 7, src, srcBit & 7, count, CopyOp{});
    else
        CombineRun(dst, dstBit & 7, src, srcBit & 7, count, TableOp(code));
}

void CombineBytes(uint8_t *dst, const uint8_t *src, int64_t count, int code) {
    if (count <= 0)
        return;
    if ((code & 15) == kCopyCode)
        std::memmove(dst, src, static_cast<size_t>(count));
    else
        CombineBits(dst, 0, src, 0, count * 8, code);
}

void CopyNibbles(uint8_t *dst, int64_t dstNibble, const uint8_t *src, int64_t srcNibble, int64_t count) {
    if (count <= 0)
        return;
    CombineBits(dst, dstNibble * 4, src, srcNibble * 4, count * 4, kCopyCode);
}

} // namespace KvWA2000::rows
