#pragma once
// The view's selection tool: a dragged rectangle or ellipse, a polygon closed by a double click, a
// free-hand lasso, a click on similar colours, or a drag that moves the selection. A new shape
// replaces the selection or is added to it or subtracted from it; the document gets a copy of the
// result. Coordinates are chart cells in a chart mode, picture pixels (row 0 at the bottom)
// otherwise. One lock, re-entrant, guards every handler.
#include <lacewyn/render/selection/select_params.h>
#include <lacewyn/render/selection/selection_combine.h>
#include <lacewyn/render/view_geometry.h>

#include <QPoint>
#include <QRect>

#include <mutex>
#include <vector>

namespace lacewyn {

class CLacewyn40Doc;
class ToolView;

class CTmSelector {
public:
    explicit CTmSelector(CSelectParams &params, FragmentMaker maker = {});
    virtual ~CTmSelector();
    CTmSelector(const CTmSelector &) = delete;
    CTmSelector &operator=(const CTmSelector &) = delete;

    void SetChart(bool chart);
    bool IsChart() const { return chart_; }
    // The view that became active and its document: the old view's selection area is repainted,
    // the fragment dropped and reloaded from the new document's selection.
    void SetView(ToolView *view, CLacewyn40Doc *doc);

    // 0 when no shape is chosen (nothing done), else 1. An event from another view first makes it
    // the tool's view.
    int OnMouseDown(unsigned flags, QPoint point, ToolView &view, CLacewyn40Doc &doc);
    int OnMouseMove(unsigned flags, QPoint point, ToolView &view, CLacewyn40Doc &doc);
    int OnMouseUp(unsigned flags, QPoint point, ToolView &view, CLacewyn40Doc &doc);
    int OnDoubleClick(unsigned flags, QPoint point, ToolView &view, CLacewyn40Doc &doc);
    // Carries out the pending command of the settings (select all, remove) and resets it.
    void ApplyCommand();

    // The fragment the next add or subtract combines with; the document's commands that change
    // its selection replace or drop it.
    FRAGMENT CurrentFragment() const;
    void ReplaceFragment(FragmentHandle fragment);
    void DropFragment();

private:
    QPoint ToDocument(QPoint client) const;
    EdgeRect ToDocument(const EdgeRect &client) const;
    QRect ClientBound(FRAGMENT fragment) const;
    EdgeRect Band(QPoint point) const;
    void ShapeFromBand(QPoint point, bool ellipse);
    void ShapeFromPoints();
    void RegionAt(QPoint point);
    void Combine();
    void HandOver();
    void ClearPolygon();
    void Follow(ToolView &view, CLacewyn40Doc &doc);

    CSelectParams &params_;
    FragmentMaker maker_;
    mutable std::recursive_mutex lock_;
    bool chart_ = false;
    ToolView *view_ = nullptr;
    CLacewyn40Doc *doc_ = nullptr;
    FragmentHandle current_;
    FragmentHandle previous_;
    EdgeRect band_{};
    QRect moving_;
    bool bandDrawn_ = false;
    QPoint start_{0, 0};
    QPoint rubberEnd_{-100, -100};
    std::vector<QPoint> points_;
};

} // namespace lacewyn
