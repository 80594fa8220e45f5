#pragma once
// Row sizes of the seven ImExpFormat codes, the same whether a row is read or written.
#include <cstddef>

namespace imgxio {

// Bits per pixel of a row in `format`, by ImExpFormat code (0 if unknown).
int FormatBits(int format);
size_t PackedRowBytes(int bits, size_t width);

} // namespace imgxio
