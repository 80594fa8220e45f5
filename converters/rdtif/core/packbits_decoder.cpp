/*
 * Decodes PackBits row by row, keeping the kind and remaining length of the current run between
 * calls. restart must come before each strip or tile, or it would inherit an unfinished run.
 */
#include "row_decoder.h"

#include <algorithm>
#include <cstring>

namespace rdtif {

void PackBitsDecoder::restart(uint64_t offset, uint64_t limit) {
    RowDecoder::restart(offset, limit);
    runLeft_ = 0;
    repeat_ = false;
}

// Runs may continue from one row into the next.
void PackBitsDecoder::decodeRow(uint8_t *row, uint32_t, size_t rowBytes) {
    while (rowBytes > 0) {
        if (runLeft_ == 0) {
            const uint8_t header = input_.next();
            if (header == 128)
                continue;
            repeat_ = header > 128;
            // Header 3 announces four literal bytes, header 254 three copies of the next byte.
            runLeft_ = repeat_ ? 257u - header : header + 1u;
            if (repeat_)
                repeated_ = input_.next();
        }
        const size_t n = std::min<size_t>(runLeft_, rowBytes);
        if (repeat_)
            std::memset(row, repeated_, n);
        else
            input_.copy(row, n);
        row += n;
        rowBytes -= n;
        runLeft_ -= uint32_t(n);
    }
}

} // namespace rdtif
