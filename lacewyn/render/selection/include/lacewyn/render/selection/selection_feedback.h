#pragma once
// What the selection tool shows while the mouse is held: the band, the polygon's sides and rubber
// line, the lasso's path and the moving outline. It is state of the view's overlay in client
// coordinates, painted by the view; every change asks for a repaint of the old and new area.
#include <lacewyn/render/tools/tool_view.h>

#include <QLine>
#include <QPolygon>
#include <QRect>

namespace lacewyn {

class SelectionFeedback {
public:
    explicit SelectionFeedback(ToolView &view) : view_(view) {}

    // The rubber band (rectangle or ellipse) over a client rectangle; a null rect removes it.
    void SetBand(BandFigure figure, const QRect &band);
    void SetSides(const QPolygon &corners);
    // A null line removes it.
    void SetRubber(const QLine &line);
    void AddPathSegment(QPoint from, QPoint to);
    // A null rect removes it.
    void SetOutline(const QRect &outline);
    // Removes every figure.
    void Clear();

private:
    template <typename Change> void Changed(Change change);

    ToolView &view_;
};

} // namespace lacewyn
