/*
 * Draws a round dial with a pointer and lets the user turn it by mouse or arrow keys, keeping
 * whole degrees in angle_. The parent sets the angle with KVM_SETANGLE, which sends nothing back,
 * while user input goes through Report, whose notice carries the angle in wParam and the control
 * in lParam. A left-button drag gives a start notice, a track notice per move and a final notice,
 * with tracking_ linking the three mouse handlers.
 */
#include <platform/kvctl/kvctl_controls.h>
#include <platform/win32/dialogs/messages.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

using namespace platform::win32;

AngleSelector::AngleSelector(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

int AngleSelector::AngleAt(QPointF point) const {
    const QPointF centre = QRectF(rect()).center();
    // Screen y grows downwards; angles count counter-clockwise.
    const double degrees =
        std::atan2(centre.y() - point.y(), point.x() - centre.x()) * 180 / std::numbers::pi;
    const int whole = int(std::lround(degrees));
    // atan2 answers -180 to 180, so negatives wrap into 0-359: a point straight below the centre
    // gives -90, which becomes 270.
    return (whole % 360 + 360) % 360;
}

void AngleSelector::Report(uint32_t notice) {
    SendMessage(parentWidget(), notice, uintptr_t(angle_), reinterpret_cast<intptr_t>(this));
}

bool AngleSelector::event(QEvent *event) {
    if (event->type() != WinMessageEvent::kType)
        return QWidget::event(event);
    auto *message = static_cast<WinMessageEvent *>(event);
    if (message->message == KVM_SETANGLE) {
        // 360 is stored as it is, though mouse and keys yield only 0-359. Clamping before the cast
        // to int keeps large values from being truncated.
        angle_ = int(std::clamp<intptr_t>(message->lParam, 0, 360));
        update();
        message->result = 1;
        message->handled = true;
    }
    return true;
}

void AngleSelector::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dial = QRectF(rect()).adjusted(2, 2, -2, -2);
    const double radius = std::min(dial.width(), dial.height()) / 2;
    const QPointF centre = dial.center();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(palette().color(isEnabled() ? QPalette::Base : QPalette::Window));
    painter.drawEllipse(centre, radius, radius);
    const double radians = angle_ * std::numbers::pi / 180;
    const QPointF tip(centre.x() + radius * std::cos(radians), centre.y() - radius * std::sin(radians));
    painter.setPen(QPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::WindowText), 2));
    painter.drawLine(centre, tip);
}

void AngleSelector::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    tracking_ = true;
    // The angle is stored before Report, which reads angle_ for the notice.
    angle_ = AngleAt(event->position());
    update();
    Report(KVN_ANGLETRACKSTART);
}

void AngleSelector::mouseMoveEvent(QMouseEvent *event) {
    if (!tracking_)
        return;
    angle_ = AngleAt(event->position());
    update();
    Report(KVN_ANGLETRACK);
}

void AngleSelector::mouseReleaseEvent(QMouseEvent *event) {
    if (!tracking_ || event->button() != Qt::LeftButton)
        return;
    tracking_ = false;
    angle_ = AngleAt(event->position());
    update();
    Report(KVN_ANGLEFINAL);
}

// The arrows turn by one degree, each turn a final choice.
void AngleSelector::keyPressEvent(QKeyEvent *event) {
    int step = 0;
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Left)
        step = 1;
    else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right)
        step = -1;
    if (!step) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Adding 360 covers the step down from 0: -1 becomes 359. A stored 360 steps up to 1.
    angle_ = ((angle_ + step) % 360 + 360) % 360;
    update();
    Report(KVN_ANGLEFINAL);
}

} // namespace platform
