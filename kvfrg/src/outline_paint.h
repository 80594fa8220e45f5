#pragma once
// Drawing primitives of outlines: the striped pattern brush, frames and strips.
#include "contour.h"

#include <kvxform/kvxform.h>

#include <QBrush>
#include <QPainter>
#include <QRect>

#include <vector>

namespace kvfrg {

enum class Rop { PatCopy, PatInvert };

// The 8 by 8 stripe, aligned so that its origin is (phase & 7, 0).
void SelectPattern(QPainter &painter, int phase);
void FillStrip(QPainter &painter, const QRect &r, Rop rop);
// Fills each strip on its own with the selected brush.
void FillStrips(QPainter &painter, const std::vector<QRect> &strips, Rop rop);
// The one-pixel frame of a rectangle: top row, side columns, bottom row.
void DrawFrame(QPainter &painter, const QRect &r, Rop rop);

QRect ToQRect(const RECT &r);
RECT ToRECT(const VXRect &r);
// A picture rectangle in window coordinates.
QRect ToWindow(const KVXFORM &xform, RECT r, int options);

struct ContourPaint {
    const KVXFORM *xform;
    QRect pictureInPicture; // the picture rectangle in picture coordinates
    QPoint maskCorner;      // picture position of mask coordinate (0, 0)
    bool clip;
    Rop rop;
};

void DrawContours(QPainter &painter, const Contours &chains, const ContourPaint &p);

} // namespace kvfrg
