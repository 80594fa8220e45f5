#pragma once
// Turns rows of bytes into side-by-side lanes and back: lane l of sample k is at
// lanes[k * count + l], sample k of row l at rows[l][k].
#include <cstdint>

namespace kvfrg {

void RowsToLanes(uint8_t *const *rows, int count, int n, uint8_t *lanes);
void LanesToRows(uint8_t *lanes, int count, int n, uint8_t *const *rows);

} // namespace kvfrg
