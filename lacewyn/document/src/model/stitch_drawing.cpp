/*
 * Paints back stitches and French knots over the chart and gives the area a knot may touch. Chart
 * coordinates become pixels by scaling with the cell size, then taking off the origin cell and the
 * pixel shift; stitch ends count whole cells and knot centres half cells. Draw and GetRect of a
 * knot must use the same formula for the centre, or the rectangle would miss the painted knot.
 */
#include <lacewyn/document/model/stitch_elements.h>

#include <lacewyn/appcontext.h>
#include <platform/gdi/gdi.h>
#include <platform/gdi/painter_state.h>
#include <platform/win32/cp1252.h>

#include <QPainter>

#include <algorithm>

namespace lacewyn {

namespace {

QColor ToQColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QString KnotText(const CFrenchKnot &knot) {
    if (knot.floss < 0 || !knot.flosses)
        return {};
    const int symbol = FlossAt(*knot.flosses, knot.floss).symbol;
    // A knot names its floss as the chart's cells do: by the floss's symbol, never its index.
    if (App().Options().symbolsAsDigits)
        return QString::number(symbol + 1);
    // The table is indexed by symbol, so the range is checked first; digits need no table and are
    // shown counting from 1.
    if (symbol < 0 || symbol > 255)
        return {}; // an index no symbol has shows nothing
    return QString(QChar(cp1252::ToUnicode(App().SymbolTable()[static_cast<size_t>(symbol)])));
}

} // namespace

void CBackStitch::Draw(QPainter &painter, int cellWidth, int cellHeight, int shiftX, int shiftY, int originX,
                       int originY) const {
    const QColor color = ToQColor(ElementColor(flosses, floss));
    platform::PainterState state(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The thickness comes from the file as it stands: a damaged one must neither overflow nor ask
    // the painter to stroke a pen wider than any chart.
    constexpr int kThickestDrawn = 64;
    const int drawn = std::clamp(thickness, 0, kThickestDrawn);
    // Width 0 still draws, as Qt takes it for a one-pixel cosmetic pen.
    painter.setPen(QPen(color, 2 * drawn, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine((x1 - originX) * cellWidth - shiftX, (y1 - originY) * cellHeight - shiftY,
                     (x2 - originX) * cellWidth - shiftX, (y2 - originY) * cellHeight - shiftY);
}

void CFrenchKnot::Draw(QPainter &painter, int cellWidth, int cellHeight, int shiftX, int shiftY,
                       int displayMode, const QFont *font, int originX, int originY) const {
    // With 16-pixel cells and no shift, x = 5 gives 40, the middle of column 2; an origin of 1
    // moves it to 24.
    const int cx = (cellWidth * x) / 2 - cellWidth * originX - shiftX;
    const int cy = (cellHeight * y) / 2 - cellHeight * originY - shiftY;
    const QRect area(QPoint(cx - cellWidth, cy - cellHeight),
                     QPoint(cx + cellWidth - 1, cy + cellHeight - 1));
    // Knots outside the clip are skipped before any painter setting changes.
    if (painter.hasClipping() && !painter.clipBoundingRect().toAlignedRect().intersects(area))
        return;
    const QColor color = ToQColor(ElementColor(flosses, floss));
    platform::PainterState state(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(displayMode == DISPLAY_SYMBOLS ? QBrush(Qt::NoBrush) : QBrush(color));
    if (displayMode == DISPLAY_STITCHES) {
        const int r = std::max(1, cellWidth / 4);
        const int d = std::max(1, r / 3);
        // Three overlapping circles: with cells 24 wide r is 6 and d is 2, so one sits 2 below the
        // centre and two sit 2 above it, 2 to either side.
        for (const QPoint offset : {QPoint(0, d), QPoint(-d, -d), QPoint(d, -d)})
            platform::GdiEllipse(painter, {cx - r + offset.x(), cy - r + offset.y(), cx + r + offset.x(),
                                           cy + r + offset.y()});
        return;
    }
    const int r = std::max(1, cellWidth / 3);
    const QRect square(cx - r, cy - r, 2 * r, 2 * r);
    platform::GdiEllipse(painter, {cx - r, cy - r, cx + r, cy + r});
    if (displayMode == DISPLAY_BLOCKS || !font)
        return;
    // The label is centred on the circle but not clipped to it, so a wide number stays whole.
    painter.setFont(*font);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(square, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, KnotText(*this));
}

QRect CFrenchKnot::GetRect(int cellWidth, int cellHeight, int shiftX, int shiftY, int originX,
                           int originY) const {
    const int cx = (cellWidth * x) / 2 - cellWidth * originX - shiftX;
    const int cy = (cellHeight * y) / 2 - cellHeight * originY - shiftY;
    const int r = std::max(1, cellWidth / 4);
    // Cells 24 wide give r = 6 and grow = 14, reaching 20 pixels from the centre, past the radius
    // of 8 that the larger circle in Draw has.
    const int grow = 2 * r + 2;
    return QRect(QPoint(cx - r - grow, cy - r - grow), QPoint(cx + r + grow - 1, cy + r + grow - 1));
}

} // namespace lacewyn
