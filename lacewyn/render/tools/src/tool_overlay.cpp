/*
 * Keeps the temporary figures shown over the chart (a band, an image and the selection outlines)
 * and draws them by inverting the pixels beneath. The methods that change the band or the image,
 * or clear everything, return the area to repaint, covering what was shown before as well as what
 * is shown now. Drawing goes through a QPainter or, for a lone rectangle on a 32-bit picture,
 * straight to the pixels. Both ways must invert the same pixels, each of them once, since a second
 * inversion restores the original.
 */
#include <lacewyn/render/tools/tool_overlay.h>
#include <lacewyn/render/tools/tool_view.h>

#include <QPainter>

#include <algorithm>

namespace lacewyn {

QRect ToolView::CellsToClient(const QRect &cells) const {
    // The cells go in with exclusive right and bottom edges, and one is taken off again for
    // QRect's inclusive corners: edges 20 and 30 become pixels 20 to 29. Normalized puts the edges
    // in order first.
    const EdgeRect r = Geometry()
                           .CellRectToClient({cells.left(), cells.top(), cells.left() + cells.width(),
                                              cells.top() + cells.height()})
                           .Normalized();
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QRect ToolOverlay::BandRect() const {
    if (!HasBand())
        return {};
    // One pixel around the outline, whichever way the band was dragged.
    return QRect(from, to).normalized().adjusted(-1, -1, 1, 1);
}

QRegion ToolOverlay::BandRegion() const {
    const QRect box = BandRect();
    // Taking three pixels off each side of a box of six or less leaves no hole, so the whole box
    // is used. A band from (10,10) to (19,19) has a box from 9 to 20 and a hole from 12 to 17.
    if (figure != BandFigure::Rectangle || box.width() <= 6 || box.height() <= 6)
        return box;
    // Three pixels along each side cover the outline wherever it was rounded.
    return QRegion(box) - QRegion(box.adjusted(3, 3, -3, -3));
}

QRect ToolOverlay::ImageRect() const {
    return HasImage() ? QRect(imageAt, image.size()) : QRect();
}

QRegion ToolOverlay::ToggleBand(BandFigure newFigure, QPoint newFrom, QPoint newTo) {
    // Taken before the fields change, or the old band's area would be lost. The same figure with
    // the same ends removes the band; anything else replaces it.
    const QRegion old = BandRegion();
    if (figure == newFigure && from == newFrom && to == newTo) {
        figure = BandFigure::None;
        return old;
    }
    figure = newFigure;
    from = newFrom;
    to = newTo;
    return old + BandRegion();
}

QRect ToolOverlay::PlaceImage(const QImage &newImage, QPoint at) {
    const QRect old = ImageRect();
    image = newImage;
    imageAt = at;
    return old | ImageRect();
}

QRect ToolOverlay::SelectionFiguresRect() const {
    QRect area;
    if (sides.size() > 1)
        area |= sides.boundingRect();
    if (path.size() > 1)
        area |= path.boundingRect();
    if (!rubber.isNull())
        area |= QRect(rubber.p1(), rubber.p2()).normalized();
    if (!outline.isNull())
        area |= outline;
    // An empty area must stay null: growing QRect() by one on each side would make a 2 by 2
    // rectangle at the origin.
    return area.isNull() ? area : area.adjusted(-1, -1, 1, 1);
}

QRegion ToolOverlay::Clear() {
    // The area is collected first, because the resets below empty what it is computed from.
    const QRegion old = BandRegion() + ImageRect() + SelectionFiguresRect();
    figure = BandFigure::None;
    image = QImage();
    sides.clear();
    rubber = QLine();
    path.clear();
    outline = QRect();
    return old;
}

namespace {

void DrawSelectionFigures(QPainter &painter, const ToolOverlay &overlay) {
    if (overlay.sides.size() > 1)
        painter.drawPolyline(overlay.sides);
    if (!overlay.rubber.isNull())
        painter.drawLine(overlay.rubber);
    if (overlay.path.size() > 1)
        painter.drawPolyline(overlay.path);
    // A one-pixel pen draws drawRect's right and bottom lines one past the rectangle's size, so
    // the size is cut by one to stay inside the outline.
    if (!overlay.outline.isNull())
        painter.drawRect(overlay.outline.adjusted(0, 0, -1, -1));
}

// The outline of box, every pixel of it inverted once, as QPainter::drawRect draws it with a
// cosmetic pen. Qt hands a fill of more than 96 rows to its thread pool, which costs far more
// than inverting a one-pixel edge, so the sides go in pieces of at most 64 rows.
void DrawBandRectangle(QPainter &painter, const QRect &box) {
    // In a box one pixel high, top() and bottom() are the same row, and filling it twice would
    // undo the inversion.
    if (box.width() < 3 || box.height() < 3) {
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        return;
    }
    constexpr int kPieceRows = 64;
    const QColor ink(Qt::black);
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), ink);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), ink);
    // The sides leave out the top and bottom rows, so no corner is inverted twice. With top 0 and
    // bottom 150 the pieces are rows 1 to 64, 65 to 128 and 129 to 149.
    for (int y = box.top() + 1; y < box.bottom(); y += kPieceRows) {
        const int rows = std::min(kPieceRows, box.bottom() - y);
        painter.fillRect(QRect(box.left(), y, 1, rows), ink);
        painter.fillRect(QRect(box.right(), y, 1, rows), ink);
    }
}

// The inverted figures on a painter whose composition and pen are set for them.
void InvertBandFigures(QPainter &painter, const ToolOverlay &overlay) {
    const QRect box = QRect(overlay.from, overlay.to).normalized();
    switch (overlay.figure) {
    case BandFigure::Line:
        painter.drawLine(overlay.from, overlay.to);
        break;
    case BandFigure::Rectangle:
        DrawBandRectangle(painter, box);
        break;
    case BandFigure::Ellipse:
        painter.drawEllipse(box.adjusted(0, 0, -1, -1));
        break;
    case BandFigure::None:
        break;
    }
    DrawSelectionFigures(painter, overlay);
}

void InvertFiguresOnPainter(QPainter &painter, const ToolOverlay &overlay) {
    painter.save();
    // Without antialiasing a pixel is either inverted or left alone. The zero-width pen is
    // cosmetic and stays one pixel wide under any scaling.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    InvertBandFigures(painter, overlay);
    painter.restore();
}

// The pixels of rect within the picture inverted as RasterOp_NotDestination inverts them.
void InvertBandPixels(QImage &picture, const QRect &rect) {
    // Clipping keeps the writes inside the picture; if nothing overlaps, the loops don't run.
    const QRect on = rect & picture.rect();
    for (int y = on.top(); y <= on.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = on.left(); x <= on.right(); ++x)
            line[x] = ~line[x] | 0xFF000000u;
    }
}

} // namespace

void DrawToolOverlay(QPainter &painter, const ToolOverlay &overlay) {
    // The image goes first, so the figures invert it as well where they cross it.
    if (overlay.HasImage())
        painter.drawImage(overlay.imageAt, overlay.image);
    if (overlay.HasBand() || overlay.HasSelectionFigures())
        InvertFiguresOnPainter(painter, overlay);
}

void InvertToolFigures(QImage &picture, const ToolOverlay &overlay) {
    const QRect box = QRect(overlay.from, overlay.to).normalized();
    // The direct way treats each pixel as 32 bits, hence the format test; everything else it can't
    // draw goes through the painter.
    const bool direct = (picture.format() == QImage::Format_RGB32 ||
                         picture.format() == QImage::Format_ARGB32_Premultiplied) &&
                        overlay.figure == BandFigure::Rectangle && !overlay.HasSelectionFigures() &&
                        box.width() >= 3 && box.height() >= 3;
    if (!direct) {
        if (overlay.HasBand() || overlay.HasSelectionFigures()) {
            QPainter painter(&picture);
            InvertFiguresOnPainter(painter, overlay);
        }
        return;
    }
    // The outline as DrawBandRectangle fills it: whole top and bottom rows, the sides between.
    InvertBandPixels(picture, QRect(box.left(), box.top(), box.width(), 1));
    InvertBandPixels(picture, QRect(box.left(), box.bottom(), box.width(), 1));
    // Two rows fewer than the box, as the corners are already done: rows 10 to 19 leave 11 to 18.
    InvertBandPixels(picture, QRect(box.left(), box.top() + 1, 1, box.height() - 2));
    InvertBandPixels(picture, QRect(box.right(), box.top() + 1, 1, box.height() - 2));
}

} // namespace lacewyn
