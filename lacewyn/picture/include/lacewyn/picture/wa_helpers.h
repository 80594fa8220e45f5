#pragma once
// Small helpers of the picture utilities: colour values, fixed point, rectangle bands, clearing
// and averaging 8-bit pictures, and the stop question of long work.
#include <kvwa/kvwa.h>
#include <platform/win32/records.h>

#include <cstdint>

namespace lacewyn {

// 16-bit channels (red in the low half of redGreen, green in the high half) to a colour value
// R | G << 8 | B << 16 by division by 257, and back by multiplication by 257.
uint32_t Rgb16ToColorRef(uint32_t redGreen, uint16_t blue);
struct Rgb16 {
    uint16_t red, green, blue;
};
Rgb16 ColorRefToRgb16(uint32_t colour);

// 16.16 fixed point: high half plus low half / 65536.
double FixedToFloat(int32_t value);

// The four bands of outer outside inner: full-width top down to inner's top (clamped into
// outer), the left and right bands between, and the full-width bottom band.
void SubtractRect(const RECT &outer, const RECT &inner, RECT *top, RECT *left, RECT *right, RECT *bottom);

// Zeroes the rectangle's bytes of an 8-bit picture (clipped to it); false for another type.
bool ClearWARect(KvWA2000::ReadWriteWA *picture, const RECT &rect);

// The average of the kx x ky window at (x, y) of an 8-bit picture, edge pixels repeated; 0 for
// another type or an empty window.
int BoxAverage8(const KvWA2000::ReadWA *picture, int x, int y, int width, int height, int kx, int ky);

// Asks callback(object, 1, 1); answers 1 when it said stop (0), else 0.
int StopQuery(void *object, int (*callback)(void *object, int position, int range));

} // namespace lacewyn
