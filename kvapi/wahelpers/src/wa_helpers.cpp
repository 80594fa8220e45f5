/*
 * Wraps the work-area classes in plain functions: arguments are checked where needed, and a
 * catch-all turns exceptions into null or 0. Results of WACreate and WADuplicate go back through
 * WARelease, accessors through WAPixDelete and bands through WABandDelete.
 */
#include <wahelpers/wa_helpers.h>

#include <memory>

using namespace KvWA2000;

ReadWriteWA *WACreate(int type, int width, int height, const char *palette) {
    try {
        return new WA(type, width, height, palette, true);
    } catch (...) {
        return nullptr;
    }
}

ReadWriteWA *WADuplicate(ReadWriteWA *wa) {
    try {
        // The cast gives null both for a null wa and for an object that is not a WA, so either
        // answers null.
        const auto *source = dynamic_cast<const WA *>(wa);
        return source ? new WA(*source, true) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// The answer is 0 in every case and says nothing about remaining references.
int WARelease(ReadWriteWA *wa) {
    if (wa)
        wa->Release();
    return 0;
}

int WACopyRect(ReadWriteWA *dst, POINT *dstPoint, const ReadWA *src, POINT *srcPoint, int width, int height,
               int code) {
    try {
        if (!dst || !src || !dstPoint || !srcPoint)
            return 0;
        return ReadWriteWA::Copy(dst, *dstPoint, src, *srcPoint, width, height, code & 0xFFFF);
    } catch (...) {
        return 0;
    }
}

int WAGetInfo(const ReadWA *wa, WAINFO *info) {
    if (!wa)
        return 0;
    try {
        // A null info is passed on; only a null wa is refused here.
        return wa->GetInfo(info);
    } catch (...) {
        return 0;
    }
}

WAPIX *WAPixCreate(ReadWriteWA *wa, int writable) {
    if (!wa)
        return nullptr;
    try {
        return new WAPIX(wa, writable);
    } catch (...) {
        return nullptr;
    }
}

void WAPixDelete(WAPIX *pix) {
    delete pix;
}

unsigned char *WAPixRowAddress(int y, WAPIX *pix) {
    if (!pix)
        return nullptr;
    try {
        return pix->GetAccessToRow(y);
    } catch (...) {
        return nullptr;
    }
}

int WAPixGetPixel(int x, int y, unsigned short *c0, unsigned short *c1, unsigned short *c2, WAPIX *pix) {
    if (!pix)
        return 0;
    try {
        return pix->GetPixel(x, y, c0, c1, c2);
    } catch (...) {
        return 0;
    }
}

WABandHolder *WAGetBand(ReadWriteWA *wa, int first, int count, unsigned short flags) {
    if (!wa)
        return nullptr;
    try {
        // The smart pointer itself lives on the heap, so callers can hold a band as a plain
        // pointer; deleting it drops the band's reference.
        return new WABandHolder(wa->GetBand(first, count, flags));
    } catch (...) {
        return nullptr;
    }
}

void WABandDelete(WABandHolder *band) {
    delete band;
}
