#pragma once
// The document's pictures in the pattern view, painted by the display library through a draw
// context made for one paint and deleted at its end, and the outline of a selection made while the
// picture is edited. The painter is the view's, translated by its viewport origin (minus the
// scroll position), so it draws in canvas coordinates. A picture's row 0 is its bottom row.
#include <kvfrg/frg_bound.h>

#include <QPoint>

class KV_DRAWCONTEXT;
class QPainter;
class QRegion;
class QWidget;

namespace lacewyn {

class CLacewyn40Doc;

// What the picture display needs of the pattern view.
class PictureView {
public:
    virtual ~PictureView() = default;
    virtual void GetZoom(int *numerator, int *denominator) const = 0;
    virtual QPoint GetScrollPosition() const = 0;
    // The window painted into; may be null off screen.
    virtual QWidget *Window() const = 0;
};

// The document's picture at the view's zoom, top left at the canvas origin; nothing without one,
// or when the display library cannot make a draw context (the next paint tries again).
void DrawInitialPicture(const CLacewyn40Doc &doc, const PictureView &view, QPainter &dc);
// The picture being edited, with the application's current colour correction (the preview of an
// open adjustment dialog) and the selection outline in picture pixels.
void DrawPictureEditing(const CLacewyn40Doc &doc, const PictureView &view, QPainter &dc);
// The selection of the edited picture through the context's transform; nothing without one.
void DrawPictureSelectionOutline(const CLacewyn40Doc &doc, QPainter &dc, const KV_DRAWCONTEXT &context,
                                 const QRegion &region, QWidget *window);

// Paints bound's outline limited to region, leaving the painter's state as it was, and frees the
// outline data the fragment library attached, since the record lives for one paint. Answers what
// PaintFrgBound answered.
int PaintSelectionBound(FRGBOUND &bound, QPainter &dc, const QRegion &region, QWidget *window);

} // namespace lacewyn
