#pragma once
// Filling polygons (in a mask's own grid) into mask rows, plain or antialiased.
#include "mask_rows.h"
#include "scan_polygon.h"

namespace kvfrg {

void FillPolygon(MaskRows &rows, const PointD *points, std::size_t count, int fillMode, uint8_t value);

// Antialiased fill by the alternate rule whatever the fill mode: every span's end pixels are
// blended by the share of the pixel the span covers, in whole percent.
void FillPolygonAntialiased(MaskRows &rows, const PointD *points, std::size_t count, uint8_t value);

} // namespace kvfrg
