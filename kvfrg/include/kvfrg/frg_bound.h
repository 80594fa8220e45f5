#pragma once
// Outline display of a selection: drawn into a painter in window coordinates through the view's
// transform, with a striped pattern whose phase the caller steps to animate it.
#include <kvfrg/kvfrg.h>
#include <kvxform/kvxform.h>

class QPainter;
class QRegion;
class QWidget;
struct FrgBoundData;

// Filled by the caller; `data` starts null and belongs to kvfrg.
struct FRGBOUND {
    KVXFORM xform; // XForm: window to picture; RevXForm: picture to window
    RECT picture;  // (0, 0, width, height)
    FRAGMENT fragment;
    int32_t flags; // 1: only moved since the last paint; 2: draw the shape itself; 4: open polygon
    int32_t phase;
    FrgBoundData *data;
};

extern "C" {
KVFRG_API int PaintFrgBound(FRGBOUND *bound, QPainter *painter, const QRegion *region, QWidget *window);
KVFRG_API int ChangeFrgBound(FRGBOUND *bound, const QRegion *update, QRegion *erase, QRegion *paint, QWidget *window);
KVFRG_API int DeleteFrgBound(FRGBOUND *bound, QPainter *painter, const QRegion *region, QWidget *window);
KVFRG_API int GetFrgBoundMethodFlags(FRGBOUND *bound);
KVFRG_API void FreeFrgBoundPrivateData(FRGBOUND *bound);
}
