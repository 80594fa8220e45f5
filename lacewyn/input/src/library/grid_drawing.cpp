/*
 * Paints one library item in layers: background, picture, frame, optional shadow and raised edge,
 * then the label. All rectangles come from layout_ relative to the item's corner and are moved to
 * where the item is drawn. The frame is rendered once for each selection state into a cached
 * pixmap, which is rebuilt when the item size changes. Drawing the frame after the picture works
 * because both its rendering and its drawing leave the picture rectangle out.
 */
#include <lacewyn/input/library/projects_ctrl.h>

#include <lacewyn/appcontext.h>

#include <platform/gdi/gdi.h>
#include <platform/gdi/painter_state.h>

#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

namespace lacewyn {

namespace {

const QColor kFrameColour(180, 180, 180);
const QColor kSelectedFrameColour(170, 200, 245);
const QColor kLabelColour(0, 0, 0);
const QColor kSelectedLabelColour(255, 0, 0);
// Skin bitmaps of the drop shadow: corners and the pieces repeated along the edges.
constexpr int kShadowTopRight = 158;
constexpr int kShadowRight = 159;
constexpr int kShadowBottomRight = 160;
constexpr int kShadowBottom = 162;
constexpr int kShadowBottomLeft = 163;
// Distance between repeated edge pieces, and the gap left at the start of each edge for the corner
// piece.
constexpr int kShadowStep = 5;
// The frame's filled band and its anti-aliased outline, inset from the item rectangle.
constexpr int kFrameFillInset = 13;
constexpr int kFrameOutlineInset = 8;
// Centred on an outline inset by 8, the pen covers about 2 to 14 pixels from the edge, so it
// overlaps the fill that starts at 13 and leaves no gap.
constexpr int kFramePen = 12;

} // namespace

const QPixmap &CProjectsCtrl::FramePixmap(bool selected) {
    // Slot 0 is the normal frame and slot 1 the selected one. The returned reference is to this
    // cache, so its content changes when a later call finds a new item size.
    QPixmap &frame = frames_[selected ? 1 : 0];
    const QSize size = layout_.ItemSize();
    if (frame.size() == size)
        return frame;
    frame = QPixmap(size);
    frame.fill(palette().color(QPalette::Base));
    QPainter painter(&frame);
    painter.setClipRegion(QRegion(QRect(QPoint(0, 0), size)).subtracted(QRegion(layout_.PictureRect())));
    const QColor colour = selected ? kSelectedFrameColour : kFrameColour;
    const QRect fill = QRect(QPoint(0, 0), size)
                           .adjusted(kFrameFillInset, kFrameFillInset, -kFrameFillInset, -kFrameFillInset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // QRect's right and bottom are the last pixels inside, while a GDI rectangle takes the edges
    // just past them, hence the + 1.
    platform::GdiRectangle(painter, {fill.left(), fill.top(), fill.right() + 1, fill.bottom() + 1});
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, kFramePen, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    const QRect outline =
        QRect(QPoint(0, 0), size)
            .adjusted(kFrameOutlineInset, kFrameOutlineInset, -kFrameOutlineInset, -kFrameOutlineInset);
    painter.drawRect(outline);
    return frame;
}

void CProjectsCtrl::DrawFrame(QPainter &painter, QPoint corner, bool selected) {
    const QPixmap &frame = FramePixmap(selected);
    platform::PainterState state(painter);
    // The pixmap is opaque, so without this hole it would cover the picture already drawn beneath
    // it.
    painter.setClipRegion(
        QRegion(QRect(corner, frame.size())).subtracted(layout_.PictureRect().translated(corner)));
    painter.drawPixmap(corner, frame);
}

void CProjectsCtrl::DrawLabel(QPainter &painter, CPaletteItem &item, QPoint corner) {
    const QRect rect = layout_.LabelRect().translated(corner);
    // Stored before the early return, so an item without text also gets its current rectangle.
    item.labelRect = rect;
    const QString text = item.LabelText();
    if (text.isEmpty())
        return;
    platform::PainterState state(painter);
    painter.setFont(platform::pointFont(App().DefaultGuiFontName(), 80, *painter.device()));
    painter.setPen(item.selected ? kSelectedLabelColour : kLabelColour);
    const QFontMetrics metrics(painter.font());
    const int vertical = layout_.compact ? Qt::AlignVCenter : Qt::AlignTop;
    // Text is drawn whole when it leaves more than three pixels free: in a width of 100, 96 passes
    // and 97 goes through elidedText. A rectangle of zero width gets the full text.
    if (rect.width() == 0 || metrics.horizontalAdvance(text) < rect.width() - 3)
        painter.drawText(rect, Qt::AlignHCenter | vertical, text);
    else
        painter.drawText(rect, Qt::AlignHCenter | vertical,
                         metrics.elidedText(text, Qt::ElideRight, rect.width()));
}

void CProjectsCtrl::DrawShadow(QPainter &painter, QPoint corner) {
    const QSize size = layout_.ItemSize();
    // These are the first pixels past the item, so the shadow falls outside it: an item 100 wide
    // at x 0 has its right shadow at x 100.
    const int right = corner.x() + size.width(), bottom = corner.y() + size.height();
    const QPixmap edgeRight = App().LoadSkinBitmap(kShadowRight),
                  edgeBottom = App().LoadSkinBitmap(kShadowBottom);
    // A missing edge bitmap ends the loop at once, and that edge is left without a shadow.
    for (int y = corner.y() + kShadowStep; !edgeRight.isNull() && y < bottom; y += kShadowStep)
        painter.drawPixmap(right, y, edgeRight);
    for (int x = corner.x() + kShadowStep; !edgeBottom.isNull() && x < right; x += kShadowStep)
        painter.drawPixmap(x, bottom, edgeBottom);
    painter.drawPixmap(right, corner.y(), App().LoadSkinBitmap(kShadowTopRight));
    painter.drawPixmap(right, bottom, App().LoadSkinBitmap(kShadowBottomRight));
    painter.drawPixmap(corner.x(), bottom, App().LoadSkinBitmap(kShadowBottomLeft));
}

// Light above and left, dark below and right, one pixel outside the picture.
void CProjectsCtrl::DrawRaisedFrame(QPainter &painter, QPoint corner) {
    const QRect picture = layout_.PictureRect().translated(corner).adjusted(-1, -1, 1, 1);
    platform::PainterState state(painter);
    painter.setPen(palette().color(QPalette::Light));
    platform::GdiLine(painter, picture.bottomLeft(), picture.topLeft());
    platform::GdiLine(painter, picture.topLeft(), picture.topRight());
    painter.setPen(palette().color(QPalette::Dark));
    platform::GdiLine(painter, picture.topRight(), picture.bottomRight());
    // Ends one pixel beyond the corner because a GDI line leaves out its end point; otherwise the
    // bottom left pixel would stay light.
    platform::GdiLine(painter, picture.bottomRight(), picture.bottomLeft() - QPoint(1, 0));
}

void CProjectsCtrl::DrawItem(QPainter &painter, CPaletteItem &item, int x, int y) {
    const QPoint corner(x, y);
    const QRect picture = layout_.PictureRect().translated(corner);
    // Whatever DrawPicture leaves unpainted shows the base colour instead of earlier content.
    painter.fillRect(picture, palette().color(QPalette::Base));
    item.DrawPicture(painter, picture);
    DrawFrame(painter, corner, item.selected);
    if (layout_.shadow) {
        DrawShadow(painter, corner);
        DrawRaisedFrame(painter, corner);
    }
    // Comes last because the label lies over the frame, which would otherwise paint it out.
    DrawLabel(painter, item, corner);
}

} // namespace lacewyn
