/*
 * Paints small square pictures with QPainter and hands them out as single images or as horizontal
 * strips. Each picture is a function that takes just a painter and draws in a cell whose origin is
 * the top left corner, with coordinates up to about 16; the tables near the end tie these
 * functions to ids and strip positions. RenderStrip moves, clips and smooths the painter for each
 * cell and restores it afterwards, so a picture may leave its pen, brush or transform changed.
 * Within a picture later shapes cover earlier ones, which makes the drawing order part of the
 * design.
 */
#include "tool_pictures.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace skinart {
namespace {

const QColor kInk(0x3B, 0x2A, 0x1E);
const QColor kRed(0xC0, 0x39, 0x2B);
const QColor kRedLight(0xF0, 0x9A, 0x8E);
const QColor kBlue(0x2E, 0x6D, 0xB4);
const QColor kBlueLight(0x9C, 0xC4, 0xEE);
const QColor kGreen(0x2E, 0x8B, 0x4F);
const QColor kYellow(0xF2, 0xC9, 0x4C);
const QColor kWood(0xC8, 0x95, 0x5B);
const QColor kMetal(0x9A, 0xA4, 0xAE);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kGrid(0xB9, 0xAE, 0x9C);
const QColor kPink(0xF4, 0xA7, 0xB9);

// Round caps reach half the width beyond the end points: a line two wide ending at 13.5 goes on to
// 14.5. Coordinates near the cell's edge have to allow for that.
QPen Stroke(QColor colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Shapes that fill and outline: the outline in ink, one pixel wide.
void Outlined(QPainter &p, QColor fill) {
    // Draws nothing itself. It sets the pen and brush, which hold for every later shape until they
    // are changed.
    p.setPen(Stroke(kInk, 1));
    p.setBrush(fill);
}

// Flips what follows left to right.
void Mirror(QPainter &p) {
    // A point at x ends up at kPictureSize - x. The move has to come before the scale; the other
    // way round everything would land left of the cell and be clipped. It stays in force until the
    // painter is restored.
    p.translate(kPictureSize, 0);
    p.scale(-1, 1);
}

// An arc of a circle with an arrowhead at one end.
void ArcArrow(QPainter &p, QColor colour, qreal width, const QRectF &circle, int startDegrees,
              int spanDegrees, const QPolygonF &head) {
    p.setPen(Stroke(colour, width));
    p.setBrush(Qt::NoBrush);
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. The head
    // is given in cell coordinates and does not follow the arc, so changing the angles means
    // moving the head as well.
    p.drawArc(circle, startDegrees * 16, spanDegrees * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

// The mark of the deleting tools: a red cross in the bottom-right corner.
void DeleteMark(QPainter &p) {
    // The wider white cross underneath leaves a one pixel rim around the red one, so the mark
    // stands out from whatever it covers. Callers draw it last.
    p.setPen(Stroke(kPaper, 4));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.drawLine(QPointF(14.5, 10), QPointF(10, 14.5));
    p.setPen(Stroke(kRed, 2));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.drawLine(QPointF(14.5, 10), QPointF(10, 14.5));
}

// One cross stitch over the cell.
void Cross(QPainter &p, const QRectF &cell, QColor thread) {
    // The caps reach one pixel outside the cell, so a cell starting at 1.5 puts thread down from
    // 0.5.
    p.setPen(Stroke(thread, 2));
    p.drawLine(cell.topLeft(), cell.bottomRight());
    p.drawLine(cell.topRight(), cell.bottomLeft());
}

// The back-stitch pictures share one chart cell with its holes; stitches run from the bottom-left
// hole up to the top-right one (full) or to the centre (short).
void BackstitchCell(QPainter &p) {
    // Half coordinates put the one pixel grid lines on whole pixels: a line at 1.5 covers the
    // pixel from 1 to 2.
    p.setPen(QPen(kGrid, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
    p.setPen(QPen(kGrid, 1, Qt::DotLine));
    p.drawLine(QPointF(7.5, 1.5), QPointF(7.5, 13.5));
    p.drawLine(QPointF(1.5, 7.5), QPointF(13.5, 7.5));
}

void Backstitch(QPainter &p, QPointF to, bool doubled) {
    BackstitchCell(p);
    // Every stitch starts here; the caller's end point alone makes it full or short.
    const QPointF from(2, 13);
    if (doubled) {
        p.setPen(Stroke(kBlue, 1.6));
        // The two offsets push the threads about 1.8 pixels to either side of the diagonal. At 1.6
        // wide each, they leave a gap of nearly 2 pixels between them.
        p.drawLine(from + QPointF(-1, -1.5), to + QPointF(-1, -1.5));
        p.drawLine(from + QPointF(1.5, 1), to + QPointF(1.5, 1));
    } else {
        p.setPen(Stroke(kBlue, 2.2));
        p.drawLine(from, to);
    }
    // The holes come last so that they cover the ends of the thread.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(from, 1.2, 1.2);
    p.drawEllipse(to, 1.2, 1.2);
}

// The tables hold functions that take only a painter, so wrappers like this one fix the remaining
// arguments.
void FullBackstitch(QPainter &p) {
    Backstitch(p, QPointF(13, 2), false);
}
void ShortBackstitch(QPainter &p) {
    Backstitch(p, QPointF(7.5, 7.5), false);
}
void DoubleBackstitch(QPainter &p) {
    Backstitch(p, QPointF(13, 2), true);
}
void ShortDoubleBackstitch(QPainter &p) {
    Backstitch(p, QPointF(7.5, 7.5), true);
}
// Draws the full stitch without its holes, as the mark is to be the focus, and puts the mark on
// top.
void DeleteBackstitch(QPainter &p) {
    BackstitchCell(p);
    p.setPen(Stroke(kBlue, 2.2));
    p.drawLine(QPointF(2, 13), QPointF(13, 2));
    DeleteMark(p);
}

// A pencil lying from the bottom-left (its point) to the top-right.
void Pen(QPainter &p) {
    // The pencil is drawn lying along the x axis around the cell's centre. With y pointing down, a
    // turn of -45 lifts its right end, so the point at x = -8.3 lands near (2.1, 13.9).
    p.translate(8, 8);
    p.rotate(-45);
    Outlined(p, kYellow);
    p.drawRect(QRectF(-3.5, -2.5, 9, 5));
    Outlined(p, kPink);
    p.drawRect(QRectF(5.5, -2.5, 2, 5));
    Outlined(p, kWood);
    p.drawPolygon(QPolygonF({QPointF(-3.5, -2.5), QPointF(-8, 0), QPointF(-3.5, 2.5)}));
    // The lead is a smaller triangle over the wooden tip and has no outline, which would swallow
    // it at this size.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(-6.5, -0.9), QPointF(-8.3, 0), QPointF(-6.5, 0.9)}));
}

void Line(QPainter &p) {
    p.setPen(Stroke(kRed, 2));
    p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(2.5, 13.5), 1.5, 1.5);
    p.drawEllipse(QPointF(13.5, 2.5), 1.5, 1.5);
}

// Shared by the four box and ellipse pictures. With their pen of two it fills 0.5 to 15.5 across,
// nearly the whole cell.
const QRectF kShapeBox(1.5, 3.5, 13, 9);

void Rectangle(QPainter &p) {
    p.setPen(Stroke(kRed, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(kShapeBox);
}
void FilledRectangle(QPainter &p) {
    p.setPen(Stroke(kRed, 2));
    p.setBrush(kRedLight);
    p.drawRect(kShapeBox);
}
void Ellipse(QPainter &p) {
    p.setPen(Stroke(kRed, 2));
    p.setBrush(Qt::NoBrush);
    // One pixel more at the top and bottom makes the ellipse 11 high instead of 9, as a curve
    // looks smaller than a box of equal height.
    p.drawEllipse(kShapeBox.adjusted(0, -1, 0, 1));
}
void FilledEllipse(QPainter &p) {
    p.setPen(Stroke(kRed, 2));
    p.setBrush(kRedLight);
    p.drawEllipse(kShapeBox.adjusted(0, -1, 0, 1));
}

// A serif-less capital A with a text cursor beside it.
void Text(QPainter &p) {
    p.setPen(Stroke(kInk, 2));
    p.drawPolyline(QPolygonF({QPointF(1.5, 14), QPointF(6, 2), QPointF(10.5, 14)}));
    // At y = 9.5 the legs stand at about 3.2 and 8.8, so the bar with its round caps joins both.
    p.drawLine(QPointF(3.5, 9.5), QPointF(8.5, 9.5));
    p.setPen(Stroke(kBlue, 1.2));
    p.drawLine(QPointF(13.5, 3), QPointF(13.5, 14));
    p.drawLine(QPointF(12, 2.5), QPointF(15, 2.5));
    p.drawLine(QPointF(12, 14.5), QPointF(15, 14.5));
}

// A knot: a round bead of thread with its tail.
void Knot(QPainter &p, QPointF centre, qreal radius) {
    p.setPen(Stroke(kRed, 1.4));
    p.setBrush(Qt::NoBrush);
    // All offsets are multiples of the radius, so one design serves both knot sizes. The tail
    // starts about 0.85 radii from the centre, inside the bead, which is drawn later and hides the
    // joint.
    QPainterPath tail(centre + QPointF(radius * 0.6, radius * 0.6));
    tail.cubicTo(centre + QPointF(radius * 2, radius * 0.6), centre + QPointF(radius * 0.6, radius * 2.2),
                 centre + QPointF(radius * 2.1, radius * 2.3));
    p.drawPath(tail);
    // The gradient's centre lies up and to the left, which gives the bead its highlight. Past 1.3
    // radii the darker end colour simply carries on.
    QRadialGradient bead(centre - QPointF(radius / 3, radius / 3), radius * 1.3);
    bead.setColorAt(0, kRedLight);
    bead.setColorAt(1, kRed);
    p.setPen(Stroke(kRed.darker(150), 1));
    p.setBrush(bead);
    p.drawEllipse(centre, radius, radius);
    p.setPen(Stroke(kRed.darker(150), 0.8));
    p.drawArc(QRectF(centre.x() - radius / 2, centre.y() - radius / 2, radius, radius), 30 * 16, 200 * 16);
}

void FrenchKnot(QPainter &p) {
    Knot(p, QPointF(7, 7), 4.5);
}
void DeleteFrenchKnot(QPainter &p) {
    // A smaller knot, moved up and left, leaves the bottom right corner to the mark.
    Knot(p, QPointF(6, 6), 4);
    DeleteMark(p);
}

// An eraser block tilted to the right, its rubbing edge at the bottom.
void EraserBlock(QPainter &p, QPointF at, qreal scale) {
    // Callers pass a position in cell coordinates and may draw more afterwards, so the transform
    // must not leak out.
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    // The block turns around the point given. Its right, pink end rises and the left, white end
    // drops; the two parts meet at x = -2.
    p.rotate(-35);
    Outlined(p, kPink);
    p.drawRect(QRectF(-2, -3, 7, 6));
    Outlined(p, kPaper);
    p.drawRect(QRectF(-6, -3, 4, 6));
    p.restore();
}

void Eraser(QPainter &p) {
    p.setPen(QPen(kGrid, 1, Qt::DashLine));
    p.drawLine(QPointF(1, 14.5), QPointF(9, 14.5));
    EraserBlock(p, QPointF(8.5, 8), 1.2);
}

// A cross stitch of the current thread being rubbed out.
void ClearThread(QPainter &p) {
    // The eraser comes second and hides part of the cross, which makes the stitch look half gone.
    Cross(p, QRectF(1.5, 1.5, 8, 8), kBlue);
    EraserBlock(p, QPointF(10, 11), 0.95);
}

// Two stitches, the first one's thread turning into the second's.
void ChangeThread(QPainter &p) {
    // The crosses lie on one diagonal and leave the top right corner free for the arrow.
    Cross(p, QRectF(1.5, 1.5, 6, 6), kBlue);
    Cross(p, QRectF(8.5, 8.5, 6, 6), kRed);
    p.setPen(Stroke(kInk, 1.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath turn(QPointF(9, 2.5));
    turn.quadTo(QPointF(13.5, 2.5), QPointF(13.5, 6));
    p.drawPath(turn);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The head's base at y = 5.5 covers the end of the curve at y = 6, so no round cap sticks out.
    p.drawPolygon(QPolygonF({QPointF(11, 5.5), QPointF(16, 5.5), QPointF(13.5, 8.5)}));
}

// An eyedropper with a drop of colour at its tip.
void PickColour(QPainter &p) {
    // The drop is placed before the painter is turned and so uses plain cell coordinates. The
    // tube's end at x = -6 comes out near (3.8, 12.2), right beside it.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(2.5, 13.5), 1.6, 1.6);
    p.translate(8, 8);
    p.rotate(-45);
    Outlined(p, kBlueLight);
    p.drawRect(QRectF(-6, -1.2, 8, 2.4));
    Outlined(p, kMetal);
    p.drawRect(QRectF(2, -2.5, 1.8, 5));
    Outlined(p, kInk);
    p.drawRoundedRect(QRectF(3.8, -2, 4.2, 4), 1.8, 1.8);
}

// A cross of four arrows: the layers move with the mouse.
void MoveLayers(QPainter &p) {
    p.setPen(Stroke(kInk, 1.5));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // One head, drawn for the top, is turned in steps of 90 degrees around the centre. Without
    // save and restore the moves and turns would add up, giving 0, 90, 270 and 540 degrees.
    for (int quarter = 0; quarter < 4; ++quarter) {
        p.save();
        p.translate(8, 8);
        p.rotate(90 * quarter);
        p.drawPolygon(QPolygonF({QPointF(0, -8), QPointF(-3, -4.5), QPointF(3, -4.5)}));
        p.restore();
    }
    // The square covers the crossing of the two bars, so it has to follow them.
    p.setBrush(kYellow);
    p.setPen(Stroke(kInk, 1));
    p.drawRect(QRectF(5.5, 5.5, 5, 5));
}

// A brush over a small stitched heart.
void MotifBrush(QPainter &p) {
    static const char *kHeart[] = {"X.X", "XXX", ".X."};
    // The heart is drawn before the painter turns, so its rows stay level. The last one starts at
    // 9 + 2 * 2.4 = 13.8 and ends at 15.4.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            if (kHeart[row][col] == 'X')
                Cross(p, QRectF(0.8 + col * 2.6, 9 + row * 2.4, 1.8, 1.6), kRed);
    p.translate(10, 6);
    // The brush is drawn upright with its bristles down. The turn of 45 degrees is clockwise, so
    // they end near (5.8, 10.2), over the heart, and the handle points to the top right.
    p.rotate(45);
    Outlined(p, kWood);
    p.drawRect(QRectF(-1.2, -7, 2.4, 7));
    Outlined(p, kMetal);
    p.drawRect(QRectF(-1.6, 0, 3.2, 2));
    Outlined(p, kInk);
    p.drawPolygon(QPolygonF({QPointF(-1.6, 2), QPointF(1.6, 2), QPointF(0.6, 6), QPointF(-0.6, 6)}));
}

// Standard look: files, clipboard and view.

void PageShape(QPainter &p, const QRectF &page) {
    // The corner is cut by three pixels and the flap drawn as an open line inside the cut, so a
    // page must be clearly wider and higher than that.
    const qreal fold = 3;
    Outlined(p, kPaper);
    p.drawPolygon(
        QPolygonF({page.topLeft(), QPointF(page.right() - fold, page.top()),
                   QPointF(page.right(), page.top() + fold), page.bottomRight(), page.bottomLeft()}));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(
        QPolygonF({QPointF(page.right() - fold, page.top()), QPointF(page.right() - fold, page.top() + fold),
                   QPointF(page.right(), page.top() + fold)}));
}

void NewFile(QPainter &p) {
    PageShape(p, QRectF(2.5, 1.5, 10, 13));
    p.setPen(Stroke(kGreen, 1.6));
    p.drawLine(QPointF(11, 9), QPointF(15, 9));
    p.drawLine(QPointF(13, 7), QPointF(13, 11));
}

void OpenFile(QPainter &p) {
    Outlined(p, kWood);
    p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(13.5, 5),
                             QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
    // The front of the folder goes over its back and shares its bottom edge; leaning out to 15.5
    // makes it look open.
    Outlined(p, kYellow);
    p.drawPolygon(QPolygonF({QPointF(1.5, 13.5), QPointF(4, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5)}));
}

void SaveFile(QPainter &p) {
    Outlined(p, kBlue);
    p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(12.5, 1.5), QPointF(14.5, 3.5), QPointF(14.5, 14.5),
                             QPointF(1.5, 14.5)}));
    Outlined(p, kMetal);
    p.drawRect(QRectF(4.5, 1.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(9, 2.5, 1.5, 2));
    Outlined(p, kPaper);
    p.drawRect(QRectF(3.5, 8.5, 9, 6));
}

void Cut(QPainter &p) {
    p.setPen(Stroke(kMetal.darker(130), 1.6));
    // The blades mirror each other about x = 8 and cross near y = 6. The rings come later and
    // cover their lower ends.
    p.drawLine(QPointF(5.5, 10), QPointF(11, 1.5));
    p.drawLine(QPointF(10.5, 10), QPointF(5, 1.5));
    p.setPen(Stroke(kRed, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
    p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
}

void Copy(QPainter &p) {
    PageShape(p, QRectF(1.5, 1.5, 8, 10));
    // The second page hides part of the first, which puts it in front.
    PageShape(p, QRectF(6.5, 4.5, 8, 10));
}

void Paste(QPainter &p) {
    Outlined(p, kWood);
    p.drawRoundedRect(QRectF(1.5, 2.5, 11, 12.5), 1.5, 1.5);
    Outlined(p, kMetal);
    p.drawRoundedRect(QRectF(4.5, 1, 5, 3), 1, 1);
    PageShape(p, QRectF(7.5, 6.5, 7, 8.5));
}

void Print(QPainter &p) {
    Outlined(p, kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    Outlined(p, kMetal);
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    // The printed sheet starts at 10.5, inside the printer's body that ends at 12.5, so it must be
    // drawn after it to appear to come out.
    Outlined(p, kPaper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(12.3, 8.6), 0.9, 0.9);
}

// A curved arrow bending to the left (or, mirrored, to the right).
void TurnArrow(QPainter &p, bool right, QColor colour) {
    // Mirroring has to come before any drawing, since a transform affects only what follows it.
    if (right)
        Mirror(p);
    p.setPen(Stroke(colour, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath path(QPointF(13, 13.5));
    path.cubicTo(QPointF(14.5, 6), QPointF(9, 4), QPointF(4.5, 6.5));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The curve ends at (4.5, 6.5), inside this triangle, so the head hides its round cap.
    p.drawPolygon(QPolygonF({QPointF(1, 8), QPointF(6.5, 2.5), QPointF(7.2, 9.8)}));
}

void Undo(QPainter &p) {
    TurnArrow(p, false, kBlue);
}
void Redo(QPainter &p) {
    TurnArrow(p, true, kBlue);
}

void Magnifier(QPainter &p, bool plus) {
    // The handle goes first, so the rim of the lens covers its inner end.
    p.setPen(Stroke(kInk, 2.6));
    p.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));
    // Outlined supplies the glass fill here; its pen is replaced at once by a heavier one for the
    // rim.
    Outlined(p, kBlueLight);
    p.setPen(Stroke(kInk, 1.4));
    p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    p.setPen(Stroke(kInk, 1.5));
    p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    if (plus)
        p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
}

void ZoomIn(QPainter &p) {
    Magnifier(p, true);
}
void ZoomOut(QPainter &p) {
    Magnifier(p, false);
}

void About(QPainter &p) {
    Outlined(p, kBlue);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(Stroke(kPaper, 2));
    p.drawLine(QPointF(8, 7.5), QPointF(8, 11.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(8, 4.6), 1.2, 1.2);
}

// Standard look: the picture tool bar.

// A small landscape: the picture being edited.
void Landscape(QPainter &p, const QRectF &frame) {
    // The hill follows the frame's size, with its peak at 45 percent of the width and half the
    // height. The sun keeps a fixed size two pixels in from the corner, so the scene works at both
    // 9 and 6 pixels.
    Outlined(p, kBlueLight);
    p.drawRect(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(
        QPolygonF({frame.bottomLeft(), QPointF(frame.left() + frame.width() * 0.45, frame.center().y()),
                   QPointF(frame.right(), frame.bottom())}));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(frame.right() - 2, frame.top() + 2), 1.2, 1.2);
}

// The picture with a quarter-turn arrow over its top-left corner; right mirrors it.
void Rotate(QPainter &p, bool right) {
    if (right)
        Mirror(p);
    Landscape(p, QRectF(5.5, 5.5, 9, 9));
    // The arc spans 20 to 150 degrees on a circle around (7, 6.5). It ends near (2.7, 4), the
    // middle of the head's base, from which the head points down.
    ArcArrow(p, kBlue, 1.8, QRectF(2, 1.5, 10, 10), 20, 130,
             QPolygonF({QPointF(0.5, 4), QPointF(5, 4), QPointF(2.8, 8)}));
}

void RotateLeft(QPainter &p) {
    Rotate(p, false);
}
void RotateRight(QPainter &p) {
    Rotate(p, true);
}

// Two triangles mirrored across a dashed axis; vertical turns the picture by a quarter.
void Flip(QPainter &p, bool vertical) {
    if (vertical) {
        // Together these send (x, y) to (16 - y, x): the axis at x = 8 becomes a level line at y =
        // 8, and the corner (6, 3) goes to (13, 6).
        p.translate(16, 0);
        p.rotate(90);
    }
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.drawLine(QPointF(8, 0.5), QPointF(8, 15.5));
    Outlined(p, kBlue);
    p.drawPolygon(QPolygonF({QPointF(6, 3), QPointF(6, 13), QPointF(1, 13)}));
    Outlined(p, kPaper);
    p.drawPolygon(QPolygonF({QPointF(10, 3), QPointF(10, 13), QPointF(15, 13)}));
}

void FlipHorizontal(QPainter &p) {
    Flip(p, false);
}
void FlipVertical(QPainter &p) {
    Flip(p, true);
}

void Crop(QPainter &p) {
    p.setPen(Stroke(kInk, 1.8));
    // Two angles with corners at (4, 12) and (12, 4) cross at (4, 4) and (12, 12), which frames
    // the square that is kept.
    p.drawPolyline(QPolygonF({QPointF(4, 0.5), QPointF(4, 12), QPointF(15.5, 12)}));
    p.drawPolyline(QPolygonF({QPointF(0.5, 4), QPointF(12, 4), QPointF(12, 15.5)}));
}

void Resize(QPainter &p) {
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    // The small picture shares the bottom left corner of the dashed frame, and the arrow shows it
    // growing towards the opposite one.
    Landscape(p, QRectF(1.5, 8.5, 6, 6));
    p.setPen(Stroke(kBlue, 1.6));
    p.drawLine(QPointF(8, 8), QPointF(13, 3));
    p.drawPolyline(QPolygonF({QPointF(9.5, 3), QPointF(13, 3), QPointF(13, 6.5)}));
}

void Sun(QPainter &p, QColor body, QColor rays) {
    p.setPen(Stroke(rays, 1.4));
    // Eight rays, 45 degrees apart. With their caps they run from 4.6 to 7.9 pixels from the
    // centre, clear of the disc's outline at 4.1 and still inside the cell.
    for (int i = 0; i < 8; ++i) {
        const qreal angle = i * std::numbers::pi / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        p.drawLine(QPointF(8, 8) + direction * 5.3, QPointF(8, 8) + direction * 7.2);
    }
    Outlined(p, body);
    p.drawEllipse(QPointF(8, 8), 3.6, 3.6);
}

void Lighter(QPainter &p) {
    Sun(p, kYellow, kYellow.darker(130));
}

void Darker(QPainter &p) {
    QPainterPath moon;
    moon.addEllipse(QPointF(8, 8), 6.5, 6.5);
    QPainterPath bite;
    bite.addEllipse(QPointF(11.5, 5.5), 5.5, 5.5);
    Outlined(p, QColor(0x3C, 0x4A, 0x78));
    // The bite is taken out of the path instead of being painted over, because the ground is
    // transparent and no colour could stand in for it.
    p.drawPath(moon.subtracted(bite));
}

// A disc split into its two tones: far apart (more contrast) or close together (less).
void SplitDisc(QPainter &p, QColor left, QColor right) {
    p.setPen(Qt::NoPen);
    p.setBrush(left);
    // Half a turn starting at twelve o'clock and running counter-clockwise is the left side;
    // starting at six o'clock it is the right side. The outline goes on last and covers the ragged
    // outer edge of both.
    p.drawPie(QRectF(1.5, 1.5, 13, 13), 90 * 16, 180 * 16);
    p.setBrush(right);
    p.drawPie(QRectF(1.5, 1.5, 13, 13), 270 * 16, 180 * 16);
    p.setPen(Stroke(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

void MoreContrast(QPainter &p) {
    SplitDisc(p, kPaper, Qt::black);
}
void LessContrast(QPainter &p) {
    SplitDisc(p, QColor(0xA8, 0xA8, 0xA8), QColor(0x78, 0x78, 0x78));
}

void Sharpen(QPainter &p) {
    // Hard, stepped edges are the point of this picture. RenderStrip turns smoothing on again for
    // the next one.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15, 15), QPointF(1, 15)}));
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF({QPointF(8, 7), QPointF(11, 13), QPointF(5, 13)}));
}

void Smooth(QPainter &p) {
    QRadialGradient blur(QPointF(8, 8), 7.5);
    blur.setColorAt(0, kInk);
    // All three stops keep the ink's red, green and blue and change only the alpha, so the fade
    // shifts no colour. The last stop falls on the disc's edge, which therefore disappears.
    blur.setColorAt(0.45, QColor(kInk.red(), kInk.green(), kInk.blue(), 160));
    blur.setColorAt(1, QColor(kInk.red(), kInk.green(), kInk.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(blur);
    p.drawEllipse(QPointF(8, 8), 7.5, 7.5);
}

void Reset(QPainter &p) {
    // An arc of 290 degrees leaves 70 open at the upper right. The head sits over the arc's start
    // at 100 degrees, near (7, 2.6), not at its end.
    ArcArrow(p, kGreen, 2, QRectF(2.5, 2.5, 11, 11), 100, 290,
             QPolygonF({QPointF(9.5, 0), QPointF(9.5, 6), QPointF(5, 2.8)}));
}

void Finish(QPainter &p) {
    p.setPen(Stroke(kGreen, 2.6));
    p.drawPolyline(QPolygonF({QPointF(2, 8.5), QPointF(6, 12.5), QPointF(14, 3.5)}));
}

// The array's length follows from its entries, so a new picture needs just one more line. Each id
// becomes a file name and has to differ from those in the strips and in make_skin_bitmaps.cpp.
constexpr std::array kToolPalette = {
    ToolPicture{351, &Text},
    ToolPicture{352, &ShortBackstitch},
    ToolPicture{353, &DoubleBackstitch},
    ToolPicture{354, &ShortDoubleBackstitch},
    ToolPicture{355, &Ellipse},
    ToolPicture{356, &Line},
    ToolPicture{357, &Rectangle},
    ToolPicture{358, &Pen},
    ToolPicture{359, &FullBackstitch},
    ToolPicture{360, &MoveLayers},
    ToolPicture{363, &ClearThread},
    ToolPicture{364, &DeleteBackstitch},
    ToolPicture{365, &Eraser},
    ToolPicture{366, &ChangeThread},
    ToolPicture{368, &PickColour},
    ToolPicture{373, &FilledEllipse},
    ToolPicture{374, &FilledRectangle},
    ToolPicture{379, &FrenchKnot},
    ToolPicture{380, &DeleteFrenchKnot},
    ToolPicture{399, &MotifBrush},
};

// New, Open, Save | Cut, Copy, Paste | Print | Undo, Redo | Zoom In, Zoom Out | About.
constexpr std::array<DrawPicture, 12> kMainBar = {&NewFile, &OpenFile, &SaveFile, &Cut,    &Copy,    &Paste,
                                                  &Print,   &Undo,     &Redo,     &ZoomIn, &ZoomOut, &About};
// Rotate left, right, flip horizontal, vertical | crop, resize | lighter, darker, more and less
// contrast, sharpen, smooth | reset, finish.
constexpr std::array<DrawPicture, 14> kPictureBar = {
    &RotateLeft, &RotateRight,  &FlipHorizontal, &FlipVertical, &Crop,   &Resize, &Lighter,
    &Darker,     &MoreContrast, &LessContrast,   &Sharpen,      &Smooth, &Reset,  &Finish};
// Move layers, pen, line, rectangle, filled rectangle, ellipse, filled ellipse | pick colour,
// backstitch, delete French knot, eraser | text.
constexpr std::array<DrawPicture, 12> kDrawBar = {
    &MoveLayers,    &Pen,        &Line,           &Rectangle,        &FilledRectangle, &Ellipse,
    &FilledEllipse, &PickColour, &FullBackstitch, &DeleteFrenchKnot, &Eraser,          &Text};

// The order inside each array is the order from left to right in the strip: Cut, index 3 of
// kMainBar, starts at 3 * kPictureSize. Moving an entry moves its picture.
constexpr std::array kStrips = {ToolBarStrip{216, kMainBar}, ToolBarStrip{225, kPictureBar},
                                ToolBarStrip{219, kDrawBar}};

} // namespace

// Returns a view of a constant table that lives as long as the program, so the caller has nothing
// to free.
std::span<const ToolPicture> ToolPalettePictures() {
    return kToolPalette;
}

std::span<const ToolBarStrip> ToolBarStrips() {
    return kStrips;
}

QImage RenderPicture(DrawPicture draw) {
    // Treats the one function as a strip of length one, so single pictures and strips get the same
    // set-up. The span points at the parameter, which lasts until the drawing is done.
    return RenderStrip(std::span(&draw, 1));
}

QImage RenderStrip(std::span<const DrawPicture> pictures) {
    QImage image(kPictureSize * static_cast<int>(pictures.size()), kPictureSize, QImage::Format_ARGB32);
    // The image starts with undefined pixels, and the pictures leave most of their ground bare.
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Saves the clip, transform, pen, brush and render hints, so each picture starts afresh
        // whatever the one before it did.
        p.save();
        // Set before the move, so the rectangle is in strip coordinates. It keeps wide strokes and
        // arrow tips out of the neighbouring cells.
        p.setClipRect(QRect(static_cast<int>(i) * kPictureSize, 0, kPictureSize, kPictureSize));
        p.translate(static_cast<int>(i) * kPictureSize, 0);
        p.setRenderHint(QPainter::Antialiasing);
        pictures[i](p);
        p.restore();
    }
    return image;
}

} // namespace skinart
