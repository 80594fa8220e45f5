/*
 * Paints a horizontal slider with a skin thumb over a sunken channel and reports movement through
 * the scrolled signal. The first paint that gets a thumb bitmap sets the sizes on which the
 * mapping between pixels and values rests. Press and drag both go through TrackTo, which sets the
 * value, emits TB_THUMBPOSITION and repaints; the release sends TB_ENDTRACK. Keys are left to
 * QSlider and reported afterwards if they moved the value.
 */
#include <lacewyn/dialogkit/dialog_slider.h>

#include <lacewyn/dialogkit/skin.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace lacewyn {

CDlgSlider::CDlgSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent) {}

int CDlgSlider::TickCount() const {
    if (tickPosition() == QSlider::NoTicks)
        return 0;
    // Without a tick interval the page step serves, raised to at least 1 so the division cannot
    // fail. A range of 0 to 100 in steps of 10 gives 11 ticks, both ends included.
    const int interval = tickInterval() > 0 ? tickInterval() : std::max(1, pageStep());
    return (maximum() - minimum()) / interval + 1;
}

int CDlgSlider::ThumbX() const {
    const int range = maximum() - minimum();
    if (range <= 0)
        return 0;
    // Widened before multiplying so a large range cannot overflow. Value 50 of 0 to 100, with
    // width 210 and thumb 10, gives 50 * 200 / 100 = 100.
    return static_cast<int>(static_cast<long long>(value() - minimum()) * (width() - thumb_.width()) / range);
}

int CDlgSlider::TickX(int c, int n) const {
    const int half = thumb_.width() / 2;
    if (n <= 1)
        return half;
    // Ticks follow the thumb's centre: channel 210, thumb 10 and 11 ticks give 5, 25 and so on up
    // to 205.
    return half + c * (channel_.width() - thumb_.width()) / (n - 1);
}

int CDlgSlider::ValueAt(int x) const {
    // The travel of the thumb's centre, so a click puts the centre under the mouse. With width 210
    // and thumb 10 it is 5 to 205, and x = 105 in 0 to 100 gives 50; points beyond the ends are
    // clamped.
    const int left = thumb_.width() / 2, right = width() - thumb_.width() / 2;
    if (right <= left)
        return minimum();
    const long long value =
        minimum() + static_cast<long long>(maximum() - minimum()) * (x - left) / (right - left);
    return static_cast<int>(std::clamp<long long>(value, minimum(), maximum()));
}

void CDlgSlider::paintEvent(QPaintEvent *) {
    const QPixmap thumb = LoadSkin(kSkinSliderThumb);
    const int h = height();
    if (thumb_.isEmpty() && !thumb.isNull()) {
        thumb_ = thumb.size();
        // QRect built from two points includes both corners, hence the -1 terms.
        channel_ = QRect(QPoint(0, h / 2), QPoint(width() - 1, h / 2 + thumb_.height() - 1));
    }
    QPainter painter(this);
    qDrawShadePanel(&painter, channel_, palette(), true, 2);
    const int n = TickCount();
    for (int c = 0; c < n; ++c) {
        const int x = TickX(c, n);
        painter.fillRect(x, 0, 1, channel_.top() - 1, Qt::black);
        painter.fillRect(x + 1, 0, 1, channel_.top() - 1, Qt::white);
    }
    painter.drawPixmap(ThumbX(), h / 2, thumb);
}

void CDlgSlider::TrackTo(int x) {
    setValue(ValueAt(x));
    // Sent for each drag step, even when the value stays the same.
    emit scrolled(TB_THUMBPOSITION, value());
    RepaintChannel();
}

void CDlgSlider::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    tracking_ = true; // the press grabs the mouse until the release
    TrackTo(event->position().toPoint().x());
}

void CDlgSlider::mouseMoveEvent(QMouseEvent *event) {
    if (event->buttons() & Qt::LeftButton)
        TrackTo(event->position().toPoint().x());
}

void CDlgSlider::mouseReleaseEvent(QMouseEvent *event) {
    if (tracking_ && event->button() == Qt::LeftButton) {
        tracking_ = false;
        emit scrolled(TB_ENDTRACK, ValueAt(event->position().toPoint().x()));
    }
}

void CDlgSlider::keyPressEvent(QKeyEvent *event) {
    const int before = value();
    QSlider::keyPressEvent(event);
    // A key that cannot move the value, such as an arrow at the end of the range, sends nothing.
    if (value() != before) {
        emit scrolled(TB_THUMBPOSITION, value());
        RepaintChannel();
    }
}

void CDlgSlider::RepaintChannel() {
    // The thumb is drawn over the parent's background, so that background is repainted first.
    if (QWidget *parent = parentWidget()) {
        QRect under = channel_.adjusted(2, 2, -2, -2);
        under.setBottom(under.bottom() + 1);
        parent->update(under.translated(pos()));
    }
    update();
}

} // namespace lacewyn
