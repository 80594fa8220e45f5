/*
 * Picks the decoder for a picture's compression and sizes its input buffer. makeDecoder and
 * decoderFootprint both take the size from decoderBufferSize, so the memory estimate follows the
 * buffer really allocated.
 */
#include "row_decoder.h"

#include "ccitt_decoder.h"
#include "lzw_decoder.h"
#include "picture.h"

#include <algorithm>

namespace rdtif {

size_t decoderBufferSize(const Picture &p) {
    constexpr size_t kMaxBuffer = 64 * 1024;
    uint64_t largest = 0;
    // Without byte counts the decoded tile size plus 16 stands in: 100-byte rows in a tile of 50
    // rows give 5016.
    if (!p.byteCounts.empty())
        largest = *std::max_element(p.byteCounts.begin(), p.byteCounts.end());
    else
        largest = uint64_t(p.tileRowBytes) * p.tileLength + 16;
    // Clamping in 64 bits comes before the narrowing to size_t, so a huge byte count ends at 65536
    // rather than wrapping.
    return size_t(std::clamp<uint64_t>(largest, 16, kMaxBuffer));
}

size_t decoderFootprint(const Picture &p) {
    return decoderBufferSize(p) + (p.compression == kLzw ? LzwDecoder::kFootprint : 0) + 128;
}

std::unique_ptr<RowDecoder> makeDecoder(const Picture &p, ByteSource &source) {
    const size_t buffer = decoderBufferSize(p);
    switch (p.compression) {
    case kCcittRle:
    case kCcittT4:
        // The T4 options are consulted only for T.4 data; bit value 4 means byte-aligned EOLs.
        return std::make_unique<CcittDecoder>(
            source, buffer,
            CcittDecoder::Options{p.compression == kCcittT4, p.fillOrder == 2,
                                  p.compression == kCcittT4 && (p.t4Options & 4) != 0});
    case kLzw:
        return std::make_unique<LzwDecoder>(source, buffer);
    case kPackBits:
        return std::make_unique<PackBitsDecoder>(source, buffer);
    default:
        return std::make_unique<UncompressedDecoder>(source, buffer);
    }
}

} // namespace rdtif
