/*
 * Draws the selection tools' cursors and decides when a window shows one. Each cursor joins three
 * line paths on a 32 by 32 image: a cross-hair around the hot spot, a glyph for the tool family to
 * its lower right, and a badge in the corner for how the click will combine. Composed cursors are
 * kept in a table indexed by family and flags, so each is drawn once. The offering function
 * derives the flags from the selection mode and the held keys, then sets the cursor on the widget.
 */
#include "selection_cursors.h"

#include "tool_clicks.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <optional>

namespace kvapi::selection {
namespace {

constexpr int kCursorSide = 32;
constexpr int kHotSpot = 7;
constexpr int kRoundingForCursor = 32;

enum class Badge { None, Add, Subtract, Exclusive, Intersect, ReverseSubtract };

// Only the low three bits count. Flags 5 and 7 fall in with 1 and 3, which has to agree with
// kCanonicalFlags in SelectionCursor.
Badge BadgeOf(int flags) {
    switch (flags & 7) {
    case 1:
    case 5:
        return Badge::Add;
    case 2:
        return Badge::Subtract;
    case 3:
    case 7:
        return Badge::Exclusive;
    case 4:
        return Badge::Intersect;
    case 6:
        return Badge::ReverseSubtract;
    default:
        return Badge::None;
    }
}

QPainterPath GlyphPath(CursorFamily family) {
    QPainterPath path;
    // Glyphs sit around this box, x 13 to 25 and y 13 to 23, clear of the cross-hair's centre and
    // mostly above the badge, which starts at y 25.
    const QRectF box(13, 13, 12, 10);
    switch (family) {
    case CursorFamily::Rect:
        path.addRect(box);
        break;
    case CursorFamily::Ellipse:
        path.addEllipse(box);
        break;
    case CursorFamily::Line:
        path.moveTo(13, 23);
        path.lineTo(25, 13);
        break;
    case CursorFamily::HvLine:
        path.moveTo(13, 18);
        path.lineTo(25, 18);
        path.moveTo(19, 12);
        path.lineTo(19, 24);
        break;
    case CursorFamily::Polygon:
        path.moveTo(13, 23);
        path.lineTo(17, 13);
        path.lineTo(25, 16);
        path.lineTo(22, 23);
        path.closeSubpath();
        break;
    case CursorFamily::Pen:
        path.addEllipse(QRectF(15, 14, 7, 7));
        path.moveTo(18.5, 21);
        path.lineTo(18.5, 25);
        break;
    case CursorFamily::Wand:
        // The stick runs up to (22, 16), and the two strokes after it form a small star centred on
        // (24, 14).
        path.moveTo(13, 25);
        path.lineTo(22, 16);
        path.moveTo(24, 11);
        path.lineTo(24, 17);
        path.moveTo(21, 14);
        path.lineTo(27, 14);
        break;
    case CursorFamily::Text:
        path.moveTo(13, 13);
        path.lineTo(25, 13);
        path.moveTo(19, 13);
        path.lineTo(19, 25);
        break;
    case CursorFamily::SmartSelect:
        path.moveTo(13, 22);
        path.cubicTo(11, 12, 27, 10, 25, 19);
        path.cubicTo(24, 23, 17, 24, 15, 21);
        break;
    }
    return path;
}

// Badges keep to x 24 to 30 and y 25 to 31, which leaves room for the white halo inside the
// 32-pixel image. Badge::None gives an empty path, which adds nothing.
QPainterPath BadgePath(Badge badge) {
    QPainterPath path;
    switch (badge) {
    case Badge::None:
        break;
    case Badge::Add:
        path.moveTo(24, 28);
        path.lineTo(30, 28);
        path.moveTo(27, 25);
        path.lineTo(27, 31);
        break;
    case Badge::Subtract:
        path.moveTo(24, 28);
        path.lineTo(30, 28);
        break;
    case Badge::Exclusive:
        path.moveTo(24, 25);
        path.lineTo(30, 31);
        path.moveTo(30, 25);
        path.lineTo(24, 31);
        break;
    case Badge::Intersect:
        path.moveTo(24, 31);
        path.lineTo(24, 27);
        // Qt counts angles counter-clockwise, so a sweep of -180 from 180 passes over the top from
        // left to right and draws an arch.
        path.arcTo(QRectF(24, 25, 6, 5), 180, -180);
        path.lineTo(30, 31);
        break;
    case Badge::ReverseSubtract:
        path.moveTo(24, 28);
        path.lineTo(30, 28);
        path.moveTo(24, 25);
        path.lineTo(24, 31);
        break;
    }
    return path;
}

QPainterPath CrossHair() {
    QPainterPath path;
    // The arms stop at 5 and resume at 9 on both axes, leaving the pixel under the hot spot at 7
    // open.
    path.moveTo(kHotSpot, 0);
    path.lineTo(kHotSpot, 5);
    path.moveTo(kHotSpot, 9);
    path.lineTo(kHotSpot, 14);
    path.moveTo(0, kHotSpot);
    path.lineTo(5, kHotSpot);
    path.moveTo(9, kHotSpot);
    path.lineTo(14, kHotSpot);
    return path;
}

// Black strokes on a white halo, so the cursor shows on any picture.
QCursor Compose(CursorFamily family, int flags) {
    QImage image(kCursorSide, kCursorSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Moves whole coordinates to pixel centres: a one-pixel line at y 28 then covers exactly row
    // 28 instead of straddling two rows.
    painter.translate(0.5, 0.5);
    QPainterPath all = CrossHair();
    all.addPath(GlyphPath(family));
    all.addPath(BadgePath(BadgeOf(flags)));
    // All white goes down before any black. Stroking part by part would let one part's halo cover
    // its neighbour's lines.
    painter.strokePath(all, QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap));
    painter.strokePath(all, QPen(Qt::black, 1));
    // Painting has to be finished before the image is turned into a pixmap.
    painter.end();
    return QCursor(QPixmap::fromImage(image), kHotSpot, kHotSpot);
}

} // namespace

const QCursor &SelectionCursor(CursorFamily family, int flags) {
    static const QCursor plain(Qt::CrossCursor);
    // Pixmaps need a GUI application, so this test comes before anything is composed. It also
    // covers having no application object.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return plain;
    // Flags 5 and 7 show the cursors of 1 and 3.
    static constexpr int kCanonicalFlags[] = {0, 1, 2, 3, 4, 1, 6, 3};
    static std::array<std::optional<QCursor>, kCursorFamilyCount * 8> cursors;
    const int canonical = kCanonicalFlags[flags & 7];
    // Eight slots per family: family 2 with flags 7 becomes canonical 3 and slot 19. Entries are
    // never cleared or moved, so returned references stay valid.
    std::optional<QCursor> &cursor = cursors[size_t(static_cast<int>(family) * 8 + canonical)];
    if (!cursor)
        cursor = Compose(family, canonical);
    return *cursor;
}

bool OfferCursor(KV_SITE *site, const KV_MSG &event) {
    const GlobalSelection &s = State();
    if (!s.window || s.toolCode == kToolNone)
        return false;
    // The cursor goes to the widget that got the event, while the position is worked out against
    // the window the selection belongs to.
    QWidget *target = event.window ? event.window : s.window;
    // Without a selection there is nothing to combine with, so the flags stay 0 and the cursor
    // carries no badge.
    int flags = 0;
    if (const FragmentRef selection = WindowFragment(site, s.window, s)) {
        // The event's point is in global coordinates and passes through the widget's own before
        // becoming a document point.
        const QPoint local = s.window->mapFromGlobal(QPoint(event.point.x, event.point.y));
        POINT point{local.x(), local.y()};
        VXClientToWA(site, s.window, &point, kRoundingForCursor);
        if (PointInFragment(selection.get(), &point) == 0 || s.movingAllowed)
            return false;
        flags = ClickFlags(s.mode, HeldKeyFlags(), true);
    }
    target->setCursor(SelectionCursor(FamilyOf(s.toolCode, s.styles.LineIsHorizontalVertical()), flags));
    return true;
}

} // namespace kvapi::selection
