/*
 * Turns mouse events over the picture or the chart into selection fragments and hands them to the
 * document. A press records the start and, for add and subtract, a copy of the current selection;
 * moves draw feedback and gather lasso points. The release, or a double click for the polygon,
 * converts client points to document units, combines the new shape with that copy and hands over
 * the result. The public entry points take lock_, and the helpers rely on their caller holding it.
 */
#include <lacewyn/render/selection/tm_selector.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/picture/magic_wand.h>
#include <lacewyn/render/selection/selection_feedback.h>
#include <lacewyn/render/tools/tool_view.h>

#include <QPolygon>

namespace lacewyn {
namespace {

constexpr QPoint kNoRubberEnd{-100, -100};

VXRect ToVxRect(const EdgeRect &r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

QRect ToQRect(const EdgeRect &r) {
    // EdgeRect's right and bottom lie just outside the area, while this QRect constructor wants
    // the last pixel inside: edges 0 and 10 give a width of 10.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QPolygon Polyline(const std::vector<QPoint> &points) {
    return QPolygon(QList<QPoint>(points.begin(), points.end()));
}

} // namespace

CTmSelector::CTmSelector(CSelectParams &params, FragmentMaker maker) : params_(params), maker_(maker) {}

CTmSelector::~CTmSelector() = default;

void CTmSelector::SetChart(bool chart) {
    const std::lock_guard guard(lock_);
    chart_ = chart;
}

// Binds the selector to a view and document, or releases both when the view is null. The selector
// then works on its own copy of the document's selection.
void CTmSelector::SetView(ToolView *view, CLacewyn40Doc *doc) {
    const std::lock_guard guard(lock_);
    // The old selection is still needed to tell whether it showed in the old view, so this test
    // comes before current_ and view_ change.
    if (view_ && current_ && !ClientBound(current_.get()).isEmpty())
        view_->InvalidateAll();
    if (view_)
        SelectionFeedback(*view_).Clear();
    current_.reset();
    previous_.reset();
    view_ = view;
    doc_ = view ? doc : nullptr;
    if (doc_ && doc_->m_selection)
        current_ = CopyFragment(maker_, doc_->m_selection);
}

// SetView locks lock_ again while the mouse handlers already hold it, so lock_ has to be a
// recursive mutex.
void CTmSelector::Follow(ToolView &view, CLacewyn40Doc &doc) {
    if (view_ != &view || doc_ != &doc)
        SetView(&view, &doc);
}

QPoint CTmSelector::ToDocument(QPoint client) const {
    const ViewGeometry geometry = view_->Geometry();
    return chart_ ? geometry.ClientToCell(client) : geometry.ClientToImage(client);
}

EdgeRect CTmSelector::ToDocument(const EdgeRect &client) const {
    const ViewGeometry geometry = view_->Geometry();
    if (!chart_)
        return geometry.ClientRectToImage(client).Normalized();
    // Cells under the band's right and top edges stay outside it.
    EdgeRect cells = geometry.ClientRectToCells(client);
    // Both edges move on the raw conversion, before Normalized puts the sides in order; afterwards
    // the cells could be taken from the wrong sides.
    ++cells.left;
    ++cells.top;
    return cells.Normalized();
}

// Gives an empty rectangle when there is no fragment, no view or no bound to be had.
QRect CTmSelector::ClientBound(FRAGMENT fragment) const {
    VXRect bound{};
    if (!fragment || !view_ || !GetFragmentBoundRect(fragment, &bound))
        return {};
    const ViewGeometry geometry = view_->Geometry();
    const EdgeRect document{bound.x, bound.y, bound.x + bound.width, bound.y + bound.height};
    const EdgeRect client =
        (chart_ ? geometry.CellRectToClient(document) : geometry.ImageRectToClient(document)).Normalized();
    return ToQRect(client);
}

EdgeRect CTmSelector::Band(QPoint point) const {
    EdgeRect band;
    if (params_.fixedSize) {
        // Anchored at the pointer; in the chart X + 1 by Y + 1 cells, of which the conversion
        // keeps X by Y; in the picture X by Y screen pixels whatever the zoom.
        QSize size(params_.x, params_.y);
        if (chart_) {
            const EdgeRect cells =
                view_->Geometry().CellRectToClient({0, 0, params_.x + 1, params_.y + 1}).Normalized();
            size = QSize(cells.right - cells.left, cells.bottom - cells.top);
        }
        band = {point.x(), point.y(), point.x() + size.width(), point.y() + size.height()};
    } else {
        band = {start_.x(), start_.y(), point.x(), point.y()};
        // The height copies the signed width and the pointer's y is ignored. A drag from (10,10)
        // to (4,30) has width -6, so bottom becomes 4 and Normalized yields the square from (4,4)
        // to (10,10).
        if (params_.square)
            band.bottom = band.top + (band.right - band.left);
    }
    return band.Normalized();
}

void CTmSelector::ShapeFromBand(QPoint point, bool ellipse) {
    current_.reset();
    // The band is worked out afresh from the release point, so a click without any move still
    // gives a shape.
    const VXRect rect = ToVxRect(ToDocument(Band(point)));
    current_.reset(ellipse ? maker_.ellipse(&rect, 0) : maker_.rect(&rect, 0));
}

void CTmSelector::ShapeFromPoints() {
    if (points_.size() < 2)
        return;
    current_.reset();
    std::vector<POINT> corners;
    corners.reserve(points_.size());
    for (const QPoint &point : points_) {
        const QPoint document = ToDocument(point);
        corners.push_back({document.x(), document.y()});
    }
    current_.reset(maker_.polygon(corners.data(), int(corners.size()), 0, 0));
}

// The chart is searched over two planes with fixed settings, the picture over one with the user's
// tolerance.
void CTmSelector::RegionAt(QPoint point) {
    current_.reset();
    const QPoint seed = ToDocument(point);
    if (chart_) {
        const WandParams exact{1, 1, 0, 0xFFFF};
        current_.reset(MagicWandSelectTwo(doc_->m_pStitchImage.get(), doc_->m_pSecondPlane.get(), nullptr,
                                          exact, seed.x(), seed.y()));
    } else {
        const WandParams params{1, params_.tolerance, 0, 0xFFFF};
        current_.reset(MagicWandSelect(doc_->m_pEditedPicture.get(), nullptr, params, seed.x(), seed.y()));
    }
}

// Uses up both fragments. When the new shape could not be made, CombineSelection may return the
// earlier selection, so current_ can end as it began.
void CTmSelector::Combine() {
    current_ = CombineSelection(maker_, params_.mode, std::move(previous_), std::move(current_));
    previous_.reset();
}

// Needs view_ and doc_ to be set, which callers ensure through Follow or their own check. The
// selector keeps current_ as the base for the next add, subtract or move.
void CTmSelector::HandOver() {
    SelectionFeedback(*view_).Clear();
    doc_->SetSelection(current_.get());
    view_->InvalidateAll();
}

void CTmSelector::ClearPolygon() {
    points_.clear();
    rubberEnd_ = kNoRubberEnd;
    if (view_) {
        SelectionFeedback feedback(*view_);
        feedback.SetSides({});
        feedback.SetRubber({});
    }
}

// Starts a gesture or adds a polygon corner. Without a chosen shape it returns 0 and changes
// nothing.
int CTmSelector::OnMouseDown(unsigned, QPoint point, ToolView &view, CLacewyn40Doc &doc) {
    if (params_.shape == kShapeNone)
        return 0;
    const std::lock_guard guard(lock_);
    Follow(view, doc);
    bandDrawn_ = false;
    start_ = point;
    if (params_.shape == kShapePolygon) {
        // Only the first corner saves the selection, so previous_ holds what was there before the
        // polygon began, however many corners follow.
        if (!points_.empty())
            rubberEnd_ = point;
        else
            previous_ = CopyFragment(maker_, current_.get());
    } else {
        // A press with another shape abandons an unfinished polygon, whose points would otherwise
        // run into the new gesture.
        ClearPolygon();
        if (params_.shape == kShapeMove) {
            moving_ = ClientBound(current_.get());
            // QRect's right and bottom are inclusive: pixel columns 5 to 9 become the edges 5 and
            // 10.
            band_ = {moving_.left(), moving_.top(), moving_.right() + 1, moving_.bottom() + 1};
            SelectionFeedback(view).SetOutline(moving_);
        } else if (params_.mode == kModeAdd || params_.mode == kModeSubtract) {
            previous_ = CopyFragment(maker_, current_.get());
        } else {
            // In the new mode only the selector's own fragment goes now; the document is told at
            // the hand-over.
            current_.reset();
        }
    }
    points_.push_back(point);
    if (params_.shape == kShapePolygon) {
        SelectionFeedback feedback(view);
        feedback.SetRubber({});
        feedback.SetSides(Polyline(points_));
    }
    return 1;
}

int CTmSelector::OnMouseMove(unsigned, QPoint point, ToolView &view, CLacewyn40Doc &doc) {
    if (params_.shape == kShapeNone)
        return 0;
    const std::lock_guard guard(lock_);
    Follow(view, doc);
    SelectionFeedback feedback(view);
    switch (params_.shape) {
    case kShapeRectangle:
    case kShapeEllipse:
        band_ = Band(point);
        feedback.SetBand(params_.shape == kShapeEllipse ? BandFigure::Ellipse : BandFigure::Rectangle,
                         ToQRect(band_));
        bandDrawn_ = true;
        break;
    case kShapePolygon:
        if (points_.empty())
            break;
        feedback.SetRubber(QLine(points_.back(), point));
        rubberEnd_ = point;
        break;
    case kShapeLasso:
        // The first segment, from the press to the first move, is never drawn.
        if (points_.size() >= 2)
            feedback.AddPathSegment(points_.back(), point);
        // Points stay in client coordinates and are converted together when the shape is made.
        points_.push_back(point);
        break;
    // The outline is shifted from its place at the press and not from the last one drawn, so steps
    // do not add up: a pointer that went from (10,10) to (13,12) shifts it by (3,2) whatever its
    // path.
    case kShapeMove:
        if (!moving_.isNull())
            feedback.SetOutline(ToQRect(band_).translated(point - start_));
        break;
    default:
        break;
    }
    return 1;
}

int CTmSelector::OnMouseUp(unsigned, QPoint point, ToolView &view, CLacewyn40Doc &doc) {
    if (params_.shape == kShapeNone)
        return 0;
    const std::lock_guard guard(lock_);
    Follow(view, doc);
    switch (params_.shape) {
    case kShapeRectangle:
    case kShapeEllipse:
        points_.clear();
        ShapeFromBand(point, params_.shape == kShapeEllipse);
        Combine();
        HandOver();
        break;
    case kShapeLasso:
        ShapeFromPoints();
        Combine();
        // Cleared only now, since ShapeFromPoints reads these points.
        points_.clear();
        HandOver();
        break;
    case kShapeSimilar:
        RegionAt(point);
        Combine();
        HandOver();
        break;
    case kShapeMove:
        SelectionFeedback(view).SetOutline({});
        moving_ = QRect();
        // Without a selection nothing moves and the document keeps what it has.
        if (VXRect bound{}; current_ && GetFragmentBoundRect(current_.get(), &bound)) {
            // Both ends are converted before the subtraction, which gives a shift in document
            // units; a drag within one chart cell moves nothing.
            const QPoint shift = ToDocument(point) - ToDocument(start_);
            const POINT origin{bound.x + shift.x(), bound.y + shift.y()};
            SetFragmentOriginPoint(current_.get(), &origin);
            HandOver();
        }
        break;
    default: // the polygon closes with a double click
        break;
    }
    return 1;
}

int CTmSelector::OnDoubleClick(unsigned, QPoint, ToolView &view, CLacewyn40Doc &doc) {
    if (params_.shape == kShapeNone)
        return 0;
    const std::lock_guard guard(lock_);
    Follow(view, doc);
    // Two corners enclose no area, so the polygon stays open for more.
    if (params_.shape != kShapePolygon || points_.size() <= 2)
        return 1;
    ShapeFromPoints();
    Combine();
    ClearPolygon();
    HandOver();
    return 1;
}

void CTmSelector::ApplyCommand() {
    const std::lock_guard guard(lock_);
    const int command = params_.command;
    // The command is taken out before the checks, so it runs at most once and one that cannot be
    // carried out does not linger.
    params_.command = kCommandNone;
    if (!view_ || !doc_ || (command != kCommandSelectAll && command != kCommandRemove))
        return;
    // For remove current_ stays empty, and HandOver passes that null on to the document.
    current_.reset();
    if (command == kCommandSelectAll) {
        const QSize size = doc_->GetDocumentSize();
        const VXRect everything{0, 0, size.width(), size.height()};
        current_.reset(maker_.rect(&everything, 0));
    }
    HandOver();
}

// The pointer is borrowed: it lasts only until the selector next replaces or drops current_, and
// the lock is released on return.
FRAGMENT CTmSelector::CurrentFragment() const {
    const std::lock_guard guard(lock_);
    return current_.get();
}

// Swaps the selector's own fragment without telling the document or repainting the view, unlike
// HandOver.
void CTmSelector::ReplaceFragment(FragmentHandle fragment) {
    const std::lock_guard guard(lock_);
    current_ = std::move(fragment);
}

void CTmSelector::DropFragment() {
    const std::lock_guard guard(lock_);
    current_.reset();
}

} // namespace lacewyn
