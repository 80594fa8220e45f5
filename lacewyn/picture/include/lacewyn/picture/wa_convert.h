#pragma once
// Pixel-type conversion between work areas: row converters for every pair into types 8, 16, 32
// and 64, a rectangle copy across types and a whole-picture conversion.
#include <lacewyn/picture/resample.h>
#include <lacewyn/picture/wa_create.h>

#include <kvwa/kvwa.h>
#include <platform/win32/records.h>

#include <cstdint>

namespace lacewyn {

// Converts `count` pixels of a source row from pixel `start` (bits, nibbles or whole pixels
// into the row) and writes them from `dst`. The palette is that of a palette source. Conversions
// to grey take the blue channel when `blueOnly` is set, else the luminance (30R + 59G + 11B) / 100.
using RowConverter = void (*)(uint8_t *dst, const uint8_t *srcRow, const PALETTEENTRY *palette, int count,
                              int start, bool blueOnly);

// Null for destination types 1, 2 and 4 and for unknown types.
RowConverter FindRowConverter(int dstType, int srcType);

// Copies a rectangle into another picture converting its pixels; points are clamped into their
// pictures and the size into both. Answers 1, or 0 for null pictures or a pair without converter.
int CopyWAConvert(KvWA2000::ReadWriteWA *dst, POINT dstPoint, const KvWA2000::ReadWA *src, POINT srcPoint,
                  int width, int height, bool blueOnly);

// A new picture of another type: types 1, 2 and 4 through the installed colour-depth conversion
// (null while none is installed), types 8, 16, 32 and 64 row by row with progress per row.
OwnedWorkArea ConvertWAType(int newType, KvWA2000::WA *src, const ResampleProgress &callback, int *counter,
                            int *range, int *cancelled, bool blueOnly);

} // namespace lacewyn
