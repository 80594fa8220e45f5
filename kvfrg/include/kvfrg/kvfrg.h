#pragma once
// Selection fragments: typed selection shapes handed around by handle, rasterised into 8-bit
// masks, hit-tested, moved, combined and feathered. Flat entry points answer plain results.
#include <kvfrg/export.h>
#include <platform/win32/records.h>

#include <cstdint>

namespace KvWA2000 {
class WA;
}

struct VXRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

struct FrgRecord;
using FRAGMENT = FrgRecord *;

// Combination code (the BitOp values of <kvwa/work_area.h>): bit (2 * source + destination) of the
// code is the result.
using BITOP = int32_t;

enum : int32_t {
    FRG_COMPLEX = 0,
    FRG_RECT = 1,
    FRG_ELLIPSE = 2,
    FRG_POLYGON = 3,
    FRG_TEXT = 4,
    FRG_LINE = 5,
    FRG_MASK = 6,
    FRG_EMPTY = 7,
};

struct FRGITEM {
    BITOP code;
    FRAGMENT fragment;
};

extern "C" {
// Life cycle and generic operations.
KVFRG_API FRAGMENT CreateFragmentIndirect(const void *record);
KVFRG_API int ShareFragment(FRAGMENT f);
KVFRG_API void DeleteFragment(FRAGMENT f);
KVFRG_API int GetFragmentType(FRAGMENT f);
KVFRG_API int GetFragmentNumber();
KVFRG_API int GetFragmentBoundRect(FRAGMENT f, VXRect *out);
KVFRG_API int SetFragmentOriginPoint(FRAGMENT f, const POINT *p);
KVFRG_API int PointInFragment(FRAGMENT f, const POINT *p);
KVFRG_API int IsFrgInverted(FRAGMENT f);
KVFRG_API int SetFrgInversion(FRAGMENT f, int inverted);
KVFRG_API int EnableFrgEdgeAntialiasing(FRAGMENT f, int on);
KVFRG_API int EnableSwappingFrg(FRAGMENT f, int on);
KVFRG_API int FrgInternalDataChanged(FRAGMENT f);
KVFRG_API FRAGMENT CreateMaskIndirect(FRAGMENT f, const VXRect *rect);

// Rectangles.
KVFRG_API int EqualVXRect(const VXRect *a, const VXRect *b);
KVFRG_API int IntersectVXRect(VXRect *out, const VXRect *a, const VXRect *b);
KVFRG_API int UnionVXRect(VXRect *out, const VXRect *a, const VXRect *b);
KVFRG_API void OffsetVXRect(VXRect *r, int dx, int dy);
KVFRG_API void SetVXRectEmpty(VXRect *r);
KVFRG_API void VXRectToRect(RECT *out, const VXRect *r);
KVFRG_API void RectToVXRect(VXRect *out, const RECT *r);

// Shapes.
KVFRG_API FRAGMENT CreateRectFrg(const VXRect *r, int inverted);
KVFRG_API FRAGMENT CreateEllipticFrg(const VXRect *r, int inverted);
KVFRG_API FRAGMENT CreatePolygonFrg(const POINT *points, int count, int fillMode, int inverted);
KVFRG_API int AddPointToPolygonFrg(FRAGMENT f, int x, int y);
KVFRG_API int DeletePolygonFrgLastPoint(FRAGMENT f);
KVFRG_API POINT *GetPolygonFrgArray(FRAGMENT f);
KVFRG_API int GetPolygonFrgSize(FRAGMENT f);
KVFRG_API int GetPolygonFrgFillMode(FRAGMENT f);
KVFRG_API int SetPolygonFrgFillMode(FRAGMENT f, int mode);
KVFRG_API FRAGMENT CreateLineFrg(int x0, int y0, int x1, int y1, int width, int style, int inverted);
KVFRG_API int GetLineBeginPoint(FRAGMENT f, POINT *out);
KVFRG_API int GetLineEndPoint(FRAGMENT f, POINT *out);
KVFRG_API int GetLineWidth(FRAGMENT f);
KVFRG_API int GetLineStyle(FRAGMENT f);
KVFRG_API FRAGMENT CreateTextFrg(int x, int y, const LOGFONTA *font, const char *text, int inverted);
KVFRG_API int GetTextFrgFont(FRAGMENT f, LOGFONTA *out);
KVFRG_API int GetTextFrgText(FRAGMENT f, char *buffer, int size);
KVFRG_API int GetTextFrgTextLength(FRAGMENT f);
KVFRG_API FRAGMENT CreateEmptyFrg(int inverted);

// Masks and complex fragments.
KVFRG_API FRAGMENT CreateEmptyMask(const VXRect *r);
KVFRG_API FRAGMENT CreateMaskCopyWA(KvWA2000::WA *wa, int x, int y);
KVFRG_API FRAGMENT CreateMaskUsingWA(KvWA2000::WA *wa, int x, int y);
KVFRG_API KvWA2000::WA *GetMaskWA(FRAGMENT f);
KVFRG_API int GetMaskRect(FRAGMENT f, VXRect *out);
KVFRG_API int PutFragmentToMask(FRAGMENT mask, FRAGMENT f, BITOP code);
KVFRG_API FRAGMENT CreateComplexFrg(int count, const FRGITEM *items);
KVFRG_API int AddToComplexFrg(FRAGMENT complex, FRAGMENT f, BITOP code);
KVFRG_API int GetComplexFrgItem(FRAGMENT complex, int index, FRGITEM *out);
KVFRG_API int GetComplexFrgItemNum(FRAGMENT complex);
KVFRG_API FRAGMENT GetComplexFrgMask(FRAGMENT complex);
}

class QObject;
// Row accessor of a feathered selection edge, owned by the caller.
struct SmoothEdgeAccessor;

// Edge flags of SetSmoothEdge; the fragment keeps the low four bits.
enum : int {
    kFrgEdgeFlat = 1,     // no blur and no outward margin: selected pixels keep a flat value
    kFrgEdgeDithered = 2, // the result is made binary by random dithering
    kFrgEdgeFlagBits = 15,
};

extern "C" {
// Feathered edges. The worker's completion notice is a QEvent of type kSmoothEdgeEvent
// (a SmoothEdgeEvent, <kvfrg/smooth_edge_event.h>) posted to the last window given.
KVFRG_API int SetSmoothEdge(FRAGMENT f, int width, int flags, QObject *window);
KVFRG_API int GetSmoothEdgeVal(FRAGMENT f);
KVFRG_API SmoothEdgeAccessor *InitAccessToSmoothedEdge(FRAGMENT f, const int *width);
KVFRG_API int GetSmoothedEdgeRow(uint8_t *row, int y, int x, int n, SmoothEdgeAccessor *accessor);
KVFRG_API void FreeAccessToSmoothedEdge(SmoothEdgeAccessor *accessor);
KVFRG_API FRAGMENT GetSmoothMask(FRAGMENT f);
KVFRG_API int TerminateEdgeSmoothing(FRAGMENT f);
}

// Edge ramps and distances to edges.
struct EdgeAccessor;

// Four arrays of one entry per pixel; -1 in left marks a pixel outside the shape.
struct VXEdgeDistances {
    int32_t *left;
    int32_t *top;
    int32_t *right;
    int32_t *bottom;
};

extern "C" {
KVFRG_API EdgeAccessor *InitSmoothEdge(FRAGMENT f, int width);
KVFRG_API int GetSmoothEdge(uint8_t *row, int y, int x, int n, int rampWidth, EdgeAccessor *accessor);
KVFRG_API int GetDistanceToEdges(const VXEdgeDistances *out, int y, int x, int n, EdgeAccessor *accessor);
KVFRG_API void EndSmoothEdge(EdgeAccessor *accessor);
KVFRG_API int GetDistanceToSmoothedEdges(const VXEdgeDistances *out, int y, int x, int n,
                                         SmoothEdgeAccessor *accessor);
// a * b / c with a 64-bit product, rounded half away from zero; -1 when c is 0.
KVFRG_API int MulDiv(int a, int b, int c);
}
