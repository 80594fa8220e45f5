/*
 * Passes stored bytes through as the next row; the pixel width is not needed, as rowBytes alone
 * sets the amount.
 */
#include "row_decoder.h"

namespace rdtif {

void UncompressedDecoder::decodeRow(uint8_t *row, uint32_t, size_t rowBytes) {
    input_.copy(row, rowBytes);
}

} // namespace rdtif
