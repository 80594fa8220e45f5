#pragma once
// Flat work-area helpers for code that wants no classes, exceptions or smart pointers: each answers
// null or 0 where the library would throw. Compiled into every module that uses them, never exported.
#include <kvwa/kvwa.h>

// One band block, freed by WABandDelete.
using WABandHolder = KvWA2000::Ptr<KvWA2000::ReadWriteWA::Band>;

// palette: three 256-byte planes (red, green, blue) for the 4-bit and 8-bit index types; may be null.
KvWA2000::ReadWriteWA *WACreate(int type, int width, int height, const char *palette);
// Shares every page of wa copy-on-write.
KvWA2000::ReadWriteWA *WADuplicate(KvWA2000::ReadWriteWA *wa);
int WARelease(KvWA2000::ReadWriteWA *wa);
// The code keeps its low 16 bits only.
int WACopyRect(KvWA2000::ReadWriteWA *dst, POINT *dstPoint, const KvWA2000::ReadWA *src, POINT *srcPoint,
               int width, int height, int code);
int WAGetInfo(const KvWA2000::ReadWA *wa, WAINFO *info);

WAPIX *WAPixCreate(KvWA2000::ReadWriteWA *wa, int writable);
void WAPixDelete(WAPIX *pix);
// The coordinates come first and the accessor last.
unsigned char *WAPixRowAddress(int y, WAPIX *pix);
int WAPixGetPixel(int x, int y, unsigned short *c0, unsigned short *c1, unsigned short *c2, WAPIX *pix);

WABandHolder *WAGetBand(KvWA2000::ReadWriteWA *wa, int first, int count, unsigned short flags);
void WABandDelete(WABandHolder *band);
