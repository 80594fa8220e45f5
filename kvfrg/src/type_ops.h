#pragma once
// Per-type operation tables through which every generic entry point dispatches. A null entry
// is the shared default: it answers failure or does nothing, and the caller falls back.
#include "record.h"

namespace kvfrg {

// Answer of a type's own hit test: bit 0 set when the point lies in the shape (before the
// inverted flag), edge bits above; kNoHitTest when the type has no test of its own.
constexpr int kNoHitTest = -1;

struct TypeOps {
    bool (*finishClone)(FRAGMENT copy, const FrgRecord *source);
    void (*release)(FRAGMENT f);
    bool (*bound)(FRAGMENT f, VXRect *out);
    int (*put)(FRAGMENT mask, FRAGMENT source, int code);
    FRAGMENT (*directMask)(FRAGMENT f, const VXRect &rect);
    bool (*move)(FRAGMENT f, int dx, int dy);
    void (*swapping)(FRAGMENT f, int on);
    int (*antialias)(FRAGMENT f, int on);
    int (*hitTest)(FRAGMENT f, POINT p);
    bool (*setInversion)(FRAGMENT f, int flag);
    void (*dataChanged)(FRAGMENT f);
};

const TypeOps &OpsOf(int type);

extern const TypeOps kComplexOps;
extern const TypeOps kRectOps;
extern const TypeOps kEllipseOps;
extern const TypeOps kPolygonOps;
extern const TypeOps kTextOps;
extern const TypeOps kLineOps;
extern const TypeOps kMaskOps;
extern const TypeOps kEmptyOps;

// Generic operations used across types (they validate like the exports).
bool FragmentBound(FRAGMENT f, VXRect *out);
// Hit code of a mask's stored pixels: 1 inside (nonzero pixel), 0 outside.
int MaskPixelHit(FRAGMENT mask, POINT p);
// Deletes a fragment owned by another record; null is allowed.
void DropOwned(FRAGMENT &f);

} // namespace kvfrg
