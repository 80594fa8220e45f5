#pragma once
// The chart's screen renderers. Each draws on a painter already translated by the viewport
// origin (canvas coordinates: the chart's top left corner at (0, 0)) and is given the area to
// paint in client coordinates; only the cells of that area, widened by one cell, are drawn.
#include <lacewyn/render/export.h>
#include <lacewyn/render/view_geometry.h>

#include <QPen>
#include <QRect>

class QFont;
class QPainter;
class QWidget;

namespace lacewyn {

class CLacewyn40Doc;

class PictureDisplay;

struct ChartPaint {
    CLacewyn40Doc &doc;
    const ViewGeometry &view;
    QPainter &painter;
    QRect clip;                // client coordinates
    QWidget *window = nullptr; // the view, for the selection outline
    PictureDisplay *pictures = nullptr;
};

// Display mode 0 and picture editing are drawn by the picture display.
class PictureDisplay {
public:
    virtual ~PictureDisplay() = default;
    virtual void DrawInitialPicture(const ChartPaint &paint) = 0;
    virtual void DrawPictureEditing(const ChartPaint &paint) = 0;
};

// Picks the renderer by picture editing and display mode, then frames the current layer.
LACEWYN_RENDER_API void Draw(const ChartPaint &paint);
LACEWYN_RENDER_API void DrawSymbolChart(const ChartPaint &paint);
LACEWYN_RENDER_API void DrawStitchPattern(const ChartPaint &paint);
LACEWYN_RENDER_API void DrawColorBlocks(const ChartPaint &paint, bool withSymbols);
// The whole chart as colour blocks without symbols, centred in rect (painter coordinates).
LACEWYN_RENDER_API void DrawColorBlocksInRect(CLacewyn40Doc &doc, QPainter &painter, const QRect &rect);
LACEWYN_RENDER_API void DrawBackStitchesInRect(CLacewyn40Doc &doc, QPainter &painter, QPoint origin,
                                               int cellWidth, int cellHeight);

// Overlays drawn after the cells.
LACEWYN_RENDER_API void DrawBackStitches(const ChartPaint &paint);
// mode: the display mode drawn (1-4); font may be null.
LACEWYN_RENDER_API void DrawFrenchKnots(const ChartPaint &paint, int mode, const QFont *font);
// canvasRect: the visible cells in canvas coordinates.
LACEWYN_RENDER_API void DrawSelectionOutline(const ChartPaint &paint, const QRect &canvasRect);
// Inverts a 4-pixel frame around the current layer unless it is the base layer or hidden.
LACEWYN_RENDER_API void DrawLayerFrame(const ChartPaint &paint);

// The light grey pens of the cell marks: the screen's are cosmetic; printed pages pass pens one
// device unit wide.
struct MarkPens {
    QPen line;
    QPen dotted;
};
LACEWYN_RENDER_API const MarkPens &ScreenMarkPens();

// Cell marks of the screen and the printed pages, with GDI's pixel coverage; rectangles as
// (left, top, right, bottom). Each leaves the painter's pen as it found it.
// The line mark of kinds 17 and 20 to 24.
LACEWYN_RENDER_API void DrawStitchKindMark(int kind, QPainter &painter, const EdgeRect &cell,
                                           const MarkPens &pens = ScreenMarkPens());
// The diagonal of quarter q (kinds up to 10), pointing at the cell's centre.
LACEWYN_RENDER_API void DrawQuarterDiagonal(int kind, QPainter &painter, const EdgeRect &quarter, int q,
                                            const MarkPens &pens = ScreenMarkPens());
// Two dotted lines along a half stitch's diagonal.
LACEWYN_RENDER_API void DrawHalfStitchLines(int kind, QPainter &painter, const EdgeRect &cell,
                                            const MarkPens &pens = ScreenMarkPens());
LACEWYN_RENDER_API EdgeRect QuarterRect(const EdgeRect &cell, int q);

} // namespace lacewyn
