/*
 * Supplies the buttons that show the current floss as a colour, a stitch or a symbol.
 * MakeFlossButton asks the factory set by SetFlossButtonFactory first and uses StandInFlossButton
 * when there is none or it returns null. Changing the factory affects later calls, not buttons
 * already made.
 */
#include <lacewyn/dialogkit/floss_buttons.h>

#include <QPainter>

namespace lacewyn {
namespace {

FlossButtonFactory &Factory() {
    // Built on first use, so the order of static initialisation across files does not matter.
    static FlossButtonFactory factory;
    return factory;
}

} // namespace

void SetFlossButtonFactory(FlossButtonFactory factory) {
    Factory() = std::move(factory);
}

CurrentFlossButton *MakeFlossButton(FlossRole role, QWidget *parent) {
    if (Factory())
        if (CurrentFlossButton *button = Factory()(role, parent))
            return button;
    return new StandInFlossButton(role, parent);
}

StandInFlossButton::StandInFlossButton(FlossRole role, QWidget *parent)
    : CurrentFlossButton(parent), role_(role) {
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void StandInFlossButton::SetFloss(const CurrentFloss &floss) {
    floss_ = floss;
    update();
}

void StandInFlossButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // A one pixel outline reaches one pixel past the rectangle's width and height, so the box is
    // shrunk to keep it inside the widget.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    painter.setPen(Qt::black);
    switch (role_) {
    case FlossRole::Colour:
        painter.setBrush(floss_.colour);
        painter.drawRect(box);
        break;
    case FlossRole::Stitch:
        painter.setBrush(Qt::white);
        painter.drawRect(box);
        painter.setPen(QPen(floss_.colour, 3));
        painter.drawLine(box.topLeft() + QPoint(4, 4), box.bottomRight() - QPoint(4, 4));
        painter.drawLine(box.topRight() + QPoint(-4, 4), box.bottomLeft() + QPoint(4, -4));
        break;
    case FlossRole::Symbol:
        painter.setBrush(Qt::white);
        painter.drawRect(box);
        // A negative index means no symbol and leaves the square blank.
        if (floss_.symbolIndex >= 0)
            painter.drawText(box, Qt::AlignCenter, QString::number(floss_.symbolIndex));
        break;
    }
}

} // namespace lacewyn
