/*
 * Keeps a scroll position of its own beside Qt's two scroll bars and moves the viewport's contents
 * by hand. Bar actions go through OnBarAction and OnScroll, which turns a code into a step; these,
 * the wheel and ScrollToPosition meet in OnScrollBy, which limits the move and updates position,
 * bars and contents together. When the total or the window size changes, UpdateBars takes a new
 * layout and position from LayOutScrollBars. m_scroll may be negative for a centred canvas while
 * its bar stands at 0, so the two must not be treated as interchangeable.
 */
#include <lacewyn/view/korvane_scroll_view.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace lacewyn {

namespace {

// The scroll code of a bar action; SB_NONE for actions that leave the position.
int CodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderMove:
        return SB_THUMBTRACK;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    default:
        return SB_NONE;
    }
}

// SB_NONE ends in the default case and leaves its axis alone. Results may lie outside the bar's
// range, as INT_MAX for the bottom does, because OnScrollBy limits them.
int Step(int code, int current, int pos, int page, int line) {
    switch (code) {
    case SB_LINEUP:
        return current - line;
    case SB_LINEDOWN:
        return current + line;
    case SB_PAGEUP:
        return current - page;
    case SB_PAGEDOWN:
        return current + page;
    case SB_THUMBTRACK:
        return pos;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return INT_MAX;
    default:
        return current;
    }
}

} // namespace

CKorvaneScrollView::CKorvaneScrollView(QWidget *parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // setValue does not send actionTriggered, so the bar updates in OnScrollBy and UpdateBars do
    // not loop back here.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(Qt::Vertical, action); });
}

void CKorvaneScrollView::OnBarAction(Qt::Orientation orientation, int action) {
    QScrollBar *bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int code = CodeOf(action);
    if (code != SB_NONE) {
        // The other axis gets SB_NONE: a line down is 0xFF01 horizontally and 0x01FF vertically.
        const int packed = orientation == Qt::Horizontal ? (code | SB_NONE << 8) : (SB_NONE | code << 8);
        OnScroll(packed, bar->sliderPosition(), true);
    }
    // The bar shows the position this view keeps, not the one the slider computed.
    const int own = orientation == Qt::Horizontal ? m_scroll.x() : m_scroll.y();
    // Qt takes the slider position over as the bar's value after this signal, so setting it here
    // decides where the bar ends up; a negative centred position shows as 0.
    bar->setSliderPosition(std::max(0, own));
    if (code != SB_NONE)
        OnBarScrolled();
}

void CKorvaneScrollView::wheelEvent(QWheelEvent *event) {
    const bool vertical = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    const bool horizontal = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    const QPoint angle = event->angleDelta();
    // A tilt moves sideways; a turn moves down, or sideways when only that bar is shown.
    const bool sideways = angle.y() == 0 ? angle.x() != 0 : !vertical;
    if (!(sideways ? horizontal : vertical)) {
        event->ignore();
        return;
    }
    event->accept();
    constexpr int kNotch = 120;
    // Some devices send parts of a notch: with 90 kept, a turn of 60 makes 150, which scrolls one
    // notch and keeps 30.
    m_wheelRest += angle.y() != 0 ? angle.y() : angle.x();
    const int notches = m_wheelRest / kNotch;
    if (notches == 0)
        return;
    m_wheelRest -= notches * kNotch;
    const QSize line = LineSize();
    // A turn away from the user is positive and must lower the position, hence the minus. With a
    // total of 1000 a line is 10, so one notch of three lines moves 30.
    const long long distance = -static_cast<long long>(notches) * QApplication::wheelScrollLines() *
                               (sideways ? line.width() : line.height());
    const int d = static_cast<int>(std::clamp<long long>(distance, INT_MIN, INT_MAX));
    OnScrollBy(sideways ? d : 0, sideways ? 0 : d, true);
}

bool CKorvaneScrollView::AxisUsable(Qt::Orientation orientation) const {
    const QScrollBar *bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    const Qt::ScrollBarPolicy policy =
        orientation == Qt::Horizontal ? horizontalScrollBarPolicy() : verticalScrollBarPolicy();
    return policy != Qt::ScrollBarAlwaysOff && bar->isEnabled();
}

bool CKorvaneScrollView::HasEnabledScrollBar() const {
    return AxisUsable(Qt::Horizontal) || AxisUsable(Qt::Vertical);
}

QSize CKorvaneScrollView::TrueClientSize() const {
    // Qt leaves out the room of bars that are switched on; the layout decides about them anew.
    QSize size = maximumViewportSize();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        size.rwidth() += verticalScrollBar()->sizeHint().width();
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        size.rheight() += horizontalScrollBar()->sizeHint().height();
    return size;
}

QPoint CKorvaneScrollView::GetScrollLimit() const {
    return {horizontalScrollBar()->maximum(), verticalScrollBar()->maximum()};
}

bool CKorvaneScrollView::OnScroll(int code, int pos, bool doScroll) {
    const QSize page = PageSize(), line = LineSize();
    // During a bar action value() still holds the position from before it, while pos carries the
    // slider's new one.
    const int oldX = horizontalScrollBar()->value(), oldY = verticalScrollBar()->value();
    const int x = Step(code & 0xFF, oldX, pos, page.width(), line.width());
    const int y = Step((code >> 8) & 0xFF, oldY, pos, page.height(), line.height());
    return OnScrollBy(
        static_cast<int>(std::clamp<long long>(static_cast<long long>(x) - oldX, INT_MIN, INT_MAX)),
        static_cast<int>(std::clamp<long long>(static_cast<long long>(y) - oldY, INT_MIN, INT_MAX)),
        doScroll);
}

bool CKorvaneScrollView::OnScrollBy(int dx, int dy, bool doScroll) {
    if (!AxisUsable(Qt::Vertical))
        dy = 0;
    if (!AxisUsable(Qt::Horizontal))
        dx = 0;
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    const int x =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(h->value()) + dx, 0, h->maximum()));
    const int y =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(v->value()) + dy, 0, v->maximum()));
    // The second test catches an own position that differs from its bar, as SetOwnPosition can
    // leave it. It needs dx to be nonzero, since a hidden bar stands at 0 beside a centred
    // position such as -150, and that axis must stay put.
    const bool xChanged = x != h->value() || (dx != 0 && x != m_scroll.x());
    const bool yChanged = y != v->value() || (dy != 0 && y != m_scroll.y());
    if (!xChanged && !yChanged)
        return false;
    // Without doScroll the call only answers whether the move would change anything.
    if (!doScroll)
        return true;
    const QPoint old = m_scroll;
    if (xChanged) {
        m_scroll.setX(x);
        h->setValue(x);
    }
    if (yChanged) {
        m_scroll.setY(y);
        v->setValue(y);
    }
    // Scrolling down by 30 shifts the contents by -30. The setValue calls above do not move them,
    // as scrollContentsBy is overridden to do nothing.
    if (m_bInvalidate)
        viewport()->scroll(old.x() - m_scroll.x(), old.y() - m_scroll.y());
    return true;
}

bool CKorvaneScrollView::ScrollToPosition(int x, int y, bool scrollWindow) {
    m_bInvalidate = scrollWindow;
    const bool result = OnScrollBy(x - m_scroll.x(), y - m_scroll.y(), true);
    // Leaving the contents in place holds for this one call; later scrolls move them again.
    m_bInvalidate = true;
    return result;
}

void CKorvaneScrollView::SetScrollSizes(QSize total, bool updateBars) {
    m_total = total;
    // Without updateBars the new total reaches the bars only at the next UpdateBars.
    if (updateBars)
        UpdateBars(true);
}

void CKorvaneScrollView::UpdateBars(bool scrollWindow) {
    // Switching a bar on or off below can resize the viewport, and resizeEvent would then start
    // this again in the middle of the layout.
    if (m_bInUpdate)
        return;
    m_bInUpdate = true;
    const QSize bars(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
    const QPoint current(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const ScrollBarsLayout layout = LayOutScrollBars(TrueClientSize(), m_total, bars, current, m_bCenter);
    if (layout.position != m_scroll) {
        if (scrollWindow)
            viewport()->scroll(m_scroll.x() - layout.position.x(), m_scroll.y() - layout.position.y());
        m_scroll = layout.position;
    }
    auto apply = [](QScrollBar *bar, bool needed, int range, int page, int position) {
        // The range comes first because setValue clamps to it. A bar that is not needed drops to a
        // range of 0, which GetScrollLimit then reports.
        bar->setRange(0, needed ? range : 0);
        bar->setPageStep(std::max(1, page));
        bar->setValue(needed ? std::max(0, position) : 0);
    };
    setHorizontalScrollBarPolicy(layout.horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(layout.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    apply(horizontalScrollBar(), layout.horizontal, layout.range.width(), layout.client.width(),
          layout.position.x());
    apply(verticalScrollBar(), layout.vertical, layout.range.height(), layout.client.height(),
          layout.position.y());
    m_bInUpdate = false;
}

void CKorvaneScrollView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateBars(true);
}

} // namespace lacewyn
