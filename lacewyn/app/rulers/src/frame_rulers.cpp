/*
 * Frames a view with a top ruler, a left ruler and a corner square in a two by two grid, and turns
 * the view's metrics into what those parts paint. The setters only store values; Redraw, which
 * Show and resizing also call, carries them through Axis and LayoutRuler into the strips' pixmaps.
 * After a setter the caller therefore has to call Redraw for the change to be seen. TrackMarks
 * works against the layouts rendered last, so it belongs after a Redraw.
 */
#include <lacewyn/rulers/frame_rulers.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/rulers/ruler_strip.h>

#include <QGridLayout>

namespace lacewyn {

namespace {

// The corner's short name of the unit code.
int CornerLabelId(int units, bool chart) {
    switch (units) {
    case kRulerCentimetres:
        return 149;
    case kRulerInches:
        return 155;
    case kRulerStitches:
        return chart ? 152 : 154;
    default:
        return 157;
    }
}

} // namespace

FrameRulers::FrameRulers(QWidget *view, QWidget *parent)
    : QWidget(parent), view_(view), corner_(new RulerCorner(this)),
      horizontal_(new RulerStrip(Qt::Horizontal, this)), vertical_(new RulerStrip(Qt::Vertical, this)) {
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(corner_, 0, 0);
    grid->addWidget(horizontal_, 0, 1);
    grid->addWidget(vertical_, 1, 0);
    // Without a view its cell stays empty, and Axis measures the strips instead.
    if (view_)
        grid->addWidget(view_, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    // A hidden widget takes no room in the grid, so the view fills the whole frame until the
    // rulers are shown.
    for (QWidget *part : {static_cast<QWidget *>(corner_), static_cast<QWidget *>(horizontal_),
                          static_cast<QWidget *>(vertical_)})
        part->hide();
}

FrameRulers::~FrameRulers() = default;

void FrameRulers::Show(bool show) {
    if (show == shown_)
        return;
    shown_ = show;
    corner_->setVisible(show);
    horizontal_->setVisible(show);
    vertical_->setVisible(show);
    if (!show) {
        horizontal_->Clear();
        vertical_->Clear();
    }
    // The layout moves the view in by the thickness, or back.
    layout()->activate();
    // Comes after the layout is activated, because Axis reads the view's new size and Render sizes
    // its pixmap to the strip. When hiding, it returns at once.
    Redraw();
}

bool FrameRulers::SetMetrics(int width, int height, uint32_t resolution, int units, double scale, int originX,
                             int originY) {
    return metrics_.Set(width, height, resolution, units, scale, originX, originY);
}

void FrameRulers::SetScale(double scale) {
    metrics_.SetScale(scale);
}

void FrameRulers::SetOrigin(int x, int y) {
    metrics_.originX = x;
    metrics_.originY = y;
}

void FrameRulers::SetUnitsOnly(int units) {
    metrics_.units = units;
}

void FrameRulers::SetChartMode(bool chart, QSize cell) {
    chart_ = chart;
    cell_ = QSize(std::max(cell.width(), 1), std::max(cell.height(), 1));
}

RulerAxis FrameRulers::Axis(Qt::Orientation orientation) const {
    const bool horizontal = orientation == Qt::Horizontal;
    RulerAxis axis;
    axis.units = metrics_.units;
    // X sits in the low half and Y in the high half: 0x00600060 gives 96 pixels per inch for both.
    axis.ppi = horizontal ? (metrics_.resolution & 0xFFFF) : (metrics_.resolution >> 16);
    axis.scale = metrics_.scale;
    axis.origin = horizontal ? metrics_.originX : metrics_.originY;
    axis.canvas = horizontal ? metrics_.width : metrics_.height;
    const QWidget *strip = horizontal ? static_cast<QWidget *>(horizontal_) : vertical_;
    const int viewExtent = view_ ? (horizontal ? view_->width() : view_->height()) : 0;
    axis.visible = viewExtent > 0 ? viewExtent : (horizontal ? strip->width() : strip->height());
    axis.chart = chart_;
    axis.cell = horizontal ? cell_.width() : cell_.height();
    return axis;
}

// Rendering resets the strips' marks, so they stay gone until the next TrackMarks.
void FrameRulers::Redraw() {
    if (!shown_ || metrics_.Empty())
        return;
    // text ids: 149, 152, 154, 155, 157
    corner_->SetLabel(App().LoadString(CornerLabelId(metrics_.units, chart_)));
    horizontal_->Render(LayoutRuler(Axis(Qt::Horizontal)));
    vertical_->Render(LayoutRuler(Axis(Qt::Vertical)));
}

void FrameRulers::TrackMarks(int x, int y) {
    if (!shown_)
        return;
    auto place = [](RulerStrip &strip, int pos) {
        const RulerLayout &layout = strip.Layout();
        // A cleared strip has the span [0, 0], so without the pixmap check position 0 would still
        // get a mark. A position outside the canvas span turns into -1, which removes the mark.
        strip.SetMark(!strip.Pixmap().isNull() && pos >= layout.first && pos <= layout.last ? pos : -1);
    };
    place(*horizontal_, x);
    place(*vertical_, y);
}

void FrameRulers::SetUnitActions(QList<QAction *> actions) {
    corner_->SetUnitActions(std::move(actions));
}

void FrameRulers::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Redraw();
}

} // namespace lacewyn
