/*
 * Edits the tool's overlay figures and repaints just the area they touch. Each setter hands its
 * edit to Changed, which applies it and invalidates the view.
 */
#include <lacewyn/render/selection/selection_feedback.h>

namespace lacewyn {

// The area is measured both before and after the edit: a band that moves from one place to another
// must be erased at the first and drawn at the second.
template <typename Change> void SelectionFeedback::Changed(Change change) {
    ToolOverlay &overlay = view_.Overlay();
    QRegion area = overlay.BandRegion() + overlay.SelectionFiguresRect();
    change(overlay);
    area += overlay.BandRegion() + overlay.SelectionFiguresRect();
    view_.InvalidateRegion(area);
}

void SelectionFeedback::SetBand(BandFigure figure, const QRect &band) {
    Changed([&](ToolOverlay &overlay) {
        overlay.figure = band.isNull() ? BandFigure::None : figure;
        overlay.from = band.topLeft();
        // QRect's bottom right is the last pixel inside, so one is added: a band over pixels 0 to
        // 9 ends at 10.
        overlay.to = band.bottomRight() + QPoint(1, 1);
    });
}

void SelectionFeedback::SetSides(const QPolygon &corners) {
    Changed([&](ToolOverlay &overlay) { overlay.sides = corners; });
}

void SelectionFeedback::SetRubber(const QLine &line) {
    Changed([&](ToolOverlay &overlay) { overlay.rubber = line; });
}

void SelectionFeedback::AddPathSegment(QPoint from, QPoint to) {
    Changed([&](ToolOverlay &overlay) {
        if (overlay.path.isEmpty())
            overlay.path << from;
        overlay.path << to;
    });
}

void SelectionFeedback::SetOutline(const QRect &outline) {
    Changed([&](ToolOverlay &overlay) { overlay.outline = outline; });
}

void SelectionFeedback::Clear() {
    Changed([](ToolOverlay &overlay) {
        overlay.figure = BandFigure::None;
        overlay.sides.clear();
        overlay.rubber = QLine();
        overlay.path.clear();
        overlay.outline = QRect();
    });
}

} // namespace lacewyn
