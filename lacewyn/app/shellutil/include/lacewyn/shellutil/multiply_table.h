#pragma once
// The products r x n of 0 <= r, n <= 15, used by image-metadata code.
#include <cstdint>

namespace lacewyn {

using MultiplyTable16 = int32_t[16][16];

// The program's table.
MultiplyTable16 &GlobalMultiplyTable16();
// Fills the program's table four entries at a time.
void FillMultiplyTable16();
// The same values with a plain loop.
void FillMultiplyTable16Plain(MultiplyTable16 &table);

} // namespace lacewyn
