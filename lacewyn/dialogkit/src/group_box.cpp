/*
 * Replaces the drawing of a QGroupBox with a black and white etched frame, without subclassing the
 * box. Attach installs this object as the box's event filter, and eventFilter then answers paint
 * events with Paint. One painter serves one box at a time and takes its filter off when it moves
 * on or is destroyed.
 */
#include <lacewyn/dialogkit/group_box.h>

#include <lacewyn/dialogkit/skin.h>

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPainter>

namespace lacewyn {
namespace {

// A horizontal or vertical line that stops one pixel short of its end, as the system's line
// drawing does.
void LineTo(QPainter &painter, QPoint from, QPoint to) {
    if (from == to)
        return;
    // The sign of each direction: from (1,5) to (6,5) the step is (1,0), so the last pixel drawn
    // is (5,5).
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
    painter.drawLine(from, to - step);
}

} // namespace

CMyGroupBox::~CMyGroupBox() {
    if (target_)
        target_->removeEventFilter(this);
}

bool CMyGroupBox::IsPlainGroupBox(const QGroupBox &box) {
    // Paint draws no check box, a full frame and a title at the left, so boxes that differ keep
    // their own drawing.
    return !box.isCheckable() && !box.isFlat() &&
           (box.alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
}

void CMyGroupBox::Attach(QGroupBox *box) {
    if (target_ == box)
        return;
    if (target_)
        target_->removeEventFilter(this);
    target_ = box;
    if (box) {
        box->installEventFilter(this);
        box->update();
    }
}

void CMyGroupBox::Paint(QGroupBox &box) {
    QPainter painter(&box);
    const int w = box.width(), h = box.height();
    const QFont font = KitFont(80);
    const QFontMetrics metrics(font);
    QRect text = metrics.boundingRect(box.title());
    text.moveTo(6, 0);
    // The advance width sets the gap in the top line, which stops at textLeft and resumes at
    // textRight.
    text.setWidth(metrics.horizontalAdvance(box.title()));
    text.setHeight(metrics.height());
    // The top line runs through the middle of the title: a text height of 14 puts black at row 7
    // and white at row 8.
    const int m = metrics.height() / 2;
    const int textLeft = text.left(), textRight = text.left() + text.width();

    painter.setFont(font);
    painter.setPen(box.palette().color(QPalette::WindowText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, box.title());

    // White goes first, one pixel inside the black; the black lines drawn later win where they
    // meet, as at the bottom left.
    painter.setPen(Qt::white);
    LineTo(painter, QPoint(1, m + 1), QPoint(textLeft, m + 1));
    LineTo(painter, QPoint(textRight, m + 1), QPoint(w - 1, m + 1));
    LineTo(painter, QPoint(1, h - 1), QPoint(1, m + 1));

    painter.setPen(Qt::black);
    LineTo(painter, QPoint(0, m), QPoint(textLeft, m));
    LineTo(painter, QPoint(textRight, m), QPoint(w - 1, m));
    LineTo(painter, QPoint(w - 1, m), QPoint(w - 1, h - 1));
    LineTo(painter, QPoint(w - 1, h - 1), QPoint(0, h - 1));
    LineTo(painter, QPoint(0, h - 1), QPoint(0, m));
}

bool CMyGroupBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == target_ && event->type() == QEvent::Paint) {
        Paint(*target_);
        // Stops the box's own paint, which would draw the standard frame over this one.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lacewyn
