/*
 * Fills a 16 by 16 table in which row r, column n holds r * n. One routine fills the shared table
 * four columns at a time, the other fills a caller's table entry by entry with the same products.
 */
#include <lacewyn/shellutil/multiply_table.h>

#include <cstring>

namespace lacewyn {

MultiplyTable16 &GlobalMultiplyTable16() {
    alignas(16) static MultiplyTable16 table{};
    return table;
}

void FillMultiplyTable16() {
    using Lanes = int32_t __attribute__((vector_size(16)));
    MultiplyTable16 &table = GlobalMultiplyTable16();
    for (int32_t r = 0; r < 16; ++r)
        for (int32_t n = 0; n < 16; n += 4) {
            // For r = 3 and n = 4 the lanes 4, 5, 6, 7 become 12, 15, 18, 21.
            const Lanes columns = {n, n + 1, n + 2, n + 3};
            const Lanes products = columns * r;
            std::memcpy(&table[r][n], &products, sizeof products);
        }
}

void FillMultiplyTable16Plain(MultiplyTable16 &table) {
    for (int32_t r = 0; r < 16; ++r)
        for (int32_t n = 0; n < 16; ++n)
            table[r][n] = r * n;
}

} // namespace lacewyn
