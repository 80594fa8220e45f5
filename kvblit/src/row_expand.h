#pragma once
// Widens rows of B, G, R bytes into opaque RGB32 pixels: the last step of every true-colour row.
#include <QRgb>
#include <cstdint>

namespace kvblit {

void ExpandToRGB32(const uint8_t *bgr, QRgb *out, int count);

} // namespace kvblit
