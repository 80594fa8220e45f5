/*
 * Hands the block to the platform's PackBits decoder and fails on a truncated result.
 */
#include "packbits_block.h"

#include "failure.h"

#include <platform/packbits/packbits.h>

namespace rdtif {

void unpackBitsBlock(std::span<const uint8_t> in, std::span<uint8_t> out) {
    if (platform::PackBitsDecode(in, out).truncated)
        fail(kPackBitsError);
}

} // namespace rdtif
