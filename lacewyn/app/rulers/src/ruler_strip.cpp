/*
 * Paints the ruler strips and the corner square. Render draws a layout once into a pixmap;
 * paintEvent copies the exposed part of it and inverts the mark's line on top, so a moving mark
 * never changes the pixmap. Render and Clear both drop the mark, and the owner has to set it
 * again.
 */
#include <lacewyn/rulers/ruler_strip.h>

#include <platform/gdi/gdi.h>

#include <lacewyn/appcontext.h>

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace lacewyn {

namespace {

// The labels' face; "Arial" is matched by the sans font of the system.
QFont LabelFont(const QPaintDevice &device) {
    return platform::pointFont(QString::fromLatin1(kDigitFontFamily), kRulerFontPoints * 10, device);
}

} // namespace

void InvertRulerMark(QPainter &painter, Qt::Orientation orientation, int pos, int thickness) {
    const QRect line =
        orientation == Qt::Horizontal ? QRect(pos, 0, 1, thickness) : QRect(0, pos, thickness, 1);
    painter.save();
    // This mode flips the pixels already there and ignores the fill colour, so the mark shows on
    // white and on black ticks alike.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(line, Qt::black);
    painter.restore();
}

RulerStrip::RulerStrip(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), orientation_(orientation) {
    if (orientation == Qt::Horizontal)
        setFixedHeight(kRulerThickness);
    else
        setFixedWidth(kRulerThickness);
    // Qt no longer erases the background first, so paintEvent has to cover the exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RulerStrip::Render(const RulerLayout &layout) {
    layout_ = layout;
    mark_ = -1;
    // A pixmap of no size is null and cannot be painted on. Clear also drops the layout just
    // stored, so pixmap and layout stay in step.
    if (width() <= 0 || height() <= 0) {
        Clear();
        return;
    }
    pixmap_ = QPixmap(size());
    pixmap_.fill(Qt::white);
    QPainter painter(&pixmap_);
    painter.setPen(Qt::black);
    const bool horizontal = orientation_ == Qt::Horizontal;
    // The line against the corner square.
    if (horizontal)
        painter.drawLine(0, 0, 0, kRulerThickness - 1);
    else
        painter.drawLine(0, 0, kRulerThickness - 1, 0);
    for (const RulerTick &tick : layout.ticks) {
        // Ticks grow from the edge next to the view: a length of 8 covers pixels 12 to 19, and a
        // label tick of 20 crosses the whole strip.
        const int from = kRulerThickness - tick.length;
        if (horizontal)
            painter.fillRect(tick.pos, from, 1, tick.length, Qt::black);
        else
            painter.fillRect(from, tick.pos, tick.length, 1, Qt::black);
    }
    painter.setFont(LabelFont(pixmap_));
    const QFontMetrics metrics(painter.font());
    for (const RulerLabel &label : layout.labels) {
        if (horizontal) {
            painter.drawText(
                QRect(label.pos + 2, 0, metrics.horizontalAdvance(label.text) + 1, kRulerFontPoints),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine, label.text);
        } else {
            // Turned to read upwards, starting half a line below the tick.
            painter.save();
            // The move comes before the turn, so it still runs along the strip's own axis.
            painter.translate(0, label.pos + 1 + metrics.height() / 2);
            painter.rotate(-90);
            // After the turn the text's downward direction points right, so a baseline at the
            // ascent puts the top of the letters at the strip's left edge.
            painter.drawText(0, metrics.ascent(), label.text);
            painter.restore();
        }
    }
    // This only queues a paint; the painter on the pixmap has ended by the time paintEvent reads
    // it.
    update();
}

void RulerStrip::Clear() {
    pixmap_ = QPixmap();
    layout_ = {};
    mark_ = -1;
    update();
}

QRect RulerStrip::MarkRect(int pos) const {
    return orientation_ == Qt::Horizontal ? QRect(pos, 0, 1, height()) : QRect(0, pos, width(), 1);
}

void RulerStrip::SetMark(int pos) {
    if (pos == mark_)
        return;
    // The old line comes back from the pixmap once mark_ has moved on, with no second inversion.
    if (mark_ >= 0)
        update(MarkRect(mark_));
    mark_ = pos;
    if (mark_ >= 0)
        update(MarkRect(mark_));
}

void RulerStrip::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    if (pixmap_.isNull())
        painter.fillRect(event->rect(), Qt::white);
    else
        painter.drawPixmap(event->rect(), pixmap_, event->rect());
    // The exposed part was just repainted and Qt clips painting to it, so inverting the whole line
    // flips each exposed pixel once.
    if (mark_ >= 0 && event->rect().intersects(MarkRect(mark_)))
        InvertRulerMark(painter, orientation_, mark_, kRulerThickness);
}

RulerCorner::RulerCorner(QWidget *parent) : QWidget(parent) {
    setFixedSize(kRulerThickness, kRulerThickness);
}

void RulerCorner::SetLabel(const QString &label) {
    label_ = label;
    update();
}

void RulerCorner::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setFont(LabelFont(*this));
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip | Qt::TextSingleLine, label_);
}

void RulerCorner::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && !actions_.isEmpty()) {
        QMenu menu(this);
        // The menu does not take ownership of the actions, so they outlive this local menu.
        menu.addActions(actions_);
        menu.exec(event->globalPosition().toPoint());
    }
    QWidget::mousePressEvent(event);
}

} // namespace lacewyn
