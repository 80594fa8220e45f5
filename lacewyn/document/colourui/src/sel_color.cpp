/*
 * A scrollable grid of colour cells for picking a floss by mouse or arrow keys. Painting and hit
 * testing measure the viewport anew, and firstVisible_, the index in the top left cell, is the
 * bar's value times the columns, so it must be recomputed when either changes. SetCurSel moves the
 * selection silently, while clicks and keys also emit colorClicked. Hovering puts the floss
 * description in the status text.
 */
#include <lacewyn/colourui/sel_color.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/colourui/colour_ui_services.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace lacewyn {
namespace {

constexpr int kDescriptionString = 115;
constexpr int kIdleStatusString = 57345;

GridKey KeyOf(int key) {
    switch (key) {
    case Qt::Key_Left:
        return GridKey::Left;
    case Qt::Key_Right:
        return GridKey::Right;
    case Qt::Key_Up:
        return GridKey::Up;
    case Qt::Key_Down:
        return GridKey::Down;
    default:
        return GridKey::Other;
    }
}

void Beep() {
    // Services are optional: without them beeps and status texts are dropped.
    if (ColourUiServices *services = CurrentColourUiServices())
        services->Beep();
}

void SetStatus(const QString &text) {
    if (ColourUiServices *services = CurrentColourUiServices())
        services->SetStatusText(text);
}

} // namespace

CSelColor::CSelColor(QWidget *parent) : QAbstractScrollArea(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar counts whole rows of cells, not pixels.
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(kPageRows);
    verticalScrollBar()->setRange(0, 0);
    // Without tracking, move events arrive only while a button is held, and hovering would show no
    // description.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CSelColor::SetColors(int count, const FlossArray *flosses) {
    flosses_ = flosses;
    // Painting and hovering trust count_ when they index the array, so it is held within the
    // array's size. If the array shrinks later, SetColors has to be called again.
    count_ = flosses == nullptr ? 0 : std::clamp(count, 0, static_cast<int>(flosses->size()));
    Layout();
}

GridGeometry CSelColor::Geometry() const {
    return GridGeometry::For(viewport()->width(), viewport()->height());
}

int CSelColor::ExtraRows() const {
    return ExtraGridRows(Geometry(), count_);
}

void CSelColor::Layout() {
    // Showing the bar narrows the viewport, so the columns are measured again with it shown.
    const int wideExtra =
        ExtraGridRows(GridGeometry::For(contentsRect().width(), contentsRect().height()), count_);
    setVerticalScrollBarPolicy(wideExtra > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int extra = wideExtra > 0 ? ExtraRows() : 0;
    QScrollBar *bar = verticalScrollBar();
    // A changed number of extra rows starts again from the top. Signals are blocked so that
    // scrollContentsBy does not run in between.
    if (bar->maximum() != extra) {
        const QSignalBlocker blocker(bar);
        bar->setRange(0, extra);
        bar->setValue(0);
        firstVisible_ = 0;
    }
    // Needed even when the range stayed the same, since the columns may differ: bar value 2 starts
    // at index 24 with 12 columns but at 20 with 10.
    firstVisible_ = bar->value() * Geometry().columns;
    viewport()->update();
}

void CSelColor::SetCurSel(int index) {
    selected_ = index;
    // The row follows from the columns, so index 30 in 12 columns scrolls to row 2. A negative
    // index clears the selection without scrolling.
    if (autoScroll_ && index >= 0)
        ScrollToRow(index / Geometry().columns);
    viewport()->update();
}

void CSelColor::ScrollToRow(int row) {
    QScrollBar *bar = verticalScrollBar();
    const QSignalBlocker blocker(bar);
    // Near the end the bar stops at its maximum, and the wanted row then appears below the top.
    bar->setValue(std::clamp(row, bar->minimum(), bar->maximum()));
    firstVisible_ = bar->value() * Geometry().columns;
    viewport()->update();
}

// The pixel offsets are ignored because the bar moves by rows; the whole viewport is repainted
// instead.
void CSelColor::scrollContentsBy(int, int) {
    firstVisible_ = verticalScrollBar()->value() * Geometry().columns;
    viewport()->update();
}

int CSelColor::HitTest(QPoint point) const {
    return Geometry().HitTest(point.x(), point.y(), firstVisible_, count_);
}

void CSelColor::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    const GridGeometry geometry = Geometry();
    // Cells continue past the last floss as blank white ones; the loop ends at the first row that
    // starts below the viewport.
    for (int i = 0;; ++i) {
        const int x = geometry.CellX(i);
        const int y = geometry.CellY(i);
        if (y > geometry.height)
            break;
        const int index = firstVisible_ + i;
        // selected_ is not checked when set, so the dotted outline also requires that the cell
        // holds a colour.
        const bool holdsColour = flosses_ != nullptr && index < count_;
        QPen pen(index == selected_ && holdsColour ? QColor(Qt::black)
                 : holdsColour                     ? QColor(128, 128, 128)
                                                   : QColor(Qt::white));
        if (index == selected_ && holdsColour)
            pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        if (holdsColour) {
            const CFlossColor &floss = (*flosses_)[static_cast<size_t>(index)];
            painter.setBrush(QColor(floss.red, floss.green, floss.blue));
        } else {
            painter.setBrush(Qt::white);
        }
        painter.drawRect(x + 1, y + 1, 20, 20);
    }
}

void CSelColor::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new width can change the columns, and with them the bar and firstVisible_.
    Layout();
}

void CSelColor::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const int index = HitTest(event->position().toPoint());
    if (index >= 0) {
        // Set directly rather than through SetCurSel, so the grid does not scroll under the mouse.
        selected_ = index;
        emit colorClicked(index);
    }
    viewport()->update();
}

void CSelColor::mouseMoveEvent(QMouseEvent *event) {
    ShowDescription(HitTest(event->position().toPoint()));
}

void CSelColor::leaveEvent(QEvent *event) {
    QAbstractScrollArea::leaveEvent(event);
    // No cell has index -2, so coming back to the same cell shows its description again.
    hovered_ = -2;
    SetStatus(App().LoadString(kIdleStatusString));
}

void CSelColor::ShowDescription(int index) {
    // Moves within one cell send nothing, so the text is built once per cell entered.
    if (index == hovered_)
        return;
    hovered_ = index;
    SetStatus(index < 0 ? QString()
                        : FlossDescription(App().LoadString(kDescriptionString),
                                           (*flosses_)[static_cast<size_t>(index)]));
}

void CSelColor::keyPressEvent(QKeyEvent *event) {
    // No result means the key cannot move the selection and earns a beep, while an unchanged index
    // is ignored. Keys are not passed to the base class, so arrows do not scroll the bar by
    // themselves.
    const std::optional<int> next = MoveSelection(selected_, KeyOf(event->key()), Geometry().columns, count_);
    if (!next) {
        Beep();
        return;
    }
    if (*next == selected_)
        return;
    SetCurSel(*next);
    emit colorClicked(*next);
}

} // namespace lacewyn
