#pragma once
// Copies one run of destination pixels from one source row through the column table.
#include <cstdint>

namespace kvxform_detail {

// dst receives count pixels; pixel i is source column columns[i], found at
// srcRow + (columns[i] - srcLeft) * stride. Every column lies inside the source row.
void CopyRun(unsigned char *dst, const unsigned char *srcRow, const int32_t *columns, int32_t srcLeft,
             int32_t count, int32_t stride);

} // namespace kvxform_detail
