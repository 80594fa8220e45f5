#pragma once
// Row converters: one row of pixels of one type into 8-bit grey, 8-bit index or 24-bit colour
// (blue, green, red). Every converter takes the source row, the index of its first pixel (used
// only by the one-bit and four-bit sources, whose pixels do not start on byte boundaries), the
// pixel count and the destination, written from its first byte; palette sources also take the
// source palette. A count of 0 or less writes nothing. Grey is (299 R + 587 G + 114 B + 500) / 1000.
#include <kvwa/export.h>
#include <platform/win32/records.h>

KVWA_API void WA_Conv_1_To_8(const void *src, int first, int count, void *dst);
KVWA_API void WA_Conv_1_To_Gray(const void *src, int first, int count, void *dst);
KVWA_API void WA_Conv_1_To_RGB(const void *src, int first, int count, void *dst);
KVWA_API void WA_Conv_4_To_8(const void *src, int first, int count, void *dst);
KVWA_API void WA_Conv_4_To_Gray(const void *src, int first, int count, void *dst,
                                const PALETTEENTRY *palette);
KVWA_API void WA_Conv_4_To_RGB(const void *src, int first, int count, void *dst, const PALETTEENTRY *palette);
KVWA_API void WA_Conv_8_To_Gray(const void *src, int first, int count, void *dst,
                                const PALETTEENTRY *palette);
KVWA_API void WA_Conv_8_To_RGB(const void *src, int first, int count, void *dst, const PALETTEENTRY *palette);
KVWA_API void WA_Conv_Gray_To_RGB(const void *src, int first, int count, void *dst);
KVWA_API void WA_Conv_RGB_To_Gray(const void *src, int first, int count, void *dst);
KVWA_API void WA_Conv_16Gray_To_Gray(const void *src, int first, int count, void *dst);
KVWA_API void WA_Conv_16Gray_To_RGB(const void *src, int first, int count, void *dst);
KVWA_API void WA_Conv_48RGB_To_RGB(const void *src, int first, int count, void *dst);
KVWA_API void WA_Conv_48RGB_To_Gray(const void *src, int first, int count, void *dst);
