#pragma once
// What the editing tools show on top of the rendered chart while they drag: one inverted rubber
// band (line, rectangle or ellipse between two client points) and one drag image at a client
// point. The view holds it and draws it last in its paint; the tools only change it and ask the
// view to repaint the areas that changed.
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>

class QPainter;

namespace lacewyn {

enum class BandFigure { None, Line, Rectangle, Ellipse };

struct ToolOverlay {
    BandFigure figure = BandFigure::None;
    QPoint from{0, 0};
    QPoint to{0, 0};
    QImage image;
    QPoint imageAt{0, 0};
    // The selection tool's figures beside the band, inverted like it: the polygon's sides and
    // rubber line, the lasso's path and the moving outline. Empty or null means not shown.
    QPolygon sides;
    QLine rubber;
    QPolygon path;
    QRect outline;

    bool HasBand() const { return figure != BandFigure::None; }
    bool HasImage() const { return !image.isNull(); }
    bool HasSelectionFigures() const {
        return sides.size() > 1 || !rubber.isNull() || path.size() > 1 || !outline.isNull();
    }
    bool IsEmpty() const { return !HasBand() && !HasImage() && !HasSelectionFigures(); }
    // The client pixels the selection figures cover, one pixel round.
    QRect SelectionFiguresRect() const;
    // The client pixels the band and the image cover; empty without them. A rectangle's region
    // is its outline only.
    QRect BandRect() const;
    QRegion BandRegion() const;
    QRect ImageRect() const;

    // Drawing the same band twice removes it; a different one replaces it. Answers the client
    // area to repaint (the old band and the new one).
    QRegion ToggleBand(BandFigure figure, QPoint from, QPoint to);
    // Shows image with its top-left corner at `at`, or removes it for a null image; answers the
    // area to repaint.
    QRect PlaceImage(const QImage &image, QPoint at);
    // Removes everything; answers the area to repaint.
    QRegion Clear();
};

// Draws the overlay on a painter in client coordinates: the band inverts the pixels under its
// one-pixel outline, the image is drawn over the chart.
void DrawToolOverlay(QPainter &painter, const ToolOverlay &overlay);
// The band and the selection figures alone, inverted on a picture in client coordinates as
// DrawToolOverlay inverts them; drawing them twice leaves the picture as it was. A rectangle
// band on an RGB32 or premultiplied ARGB32 picture is inverted in its pixels, without a painter.
void InvertToolFigures(QImage &picture, const ToolOverlay &overlay);

} // namespace lacewyn
