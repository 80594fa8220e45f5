#pragma once
// One layer of a chart: its own pair of stitch grids, back stitches and knots, a position and a
// scale on the chart, and for a text layer the text it was rendered from. Grid rows count up from
// the bottom; back-stitch and knot y count down from the layer's top.
#include <lacewyn/document/archive/work_area_stream.h>
#include <lacewyn/document/model/stitch_elements.h>

#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QFont;
class QPainter;

namespace lacewyn {

class CStitchParams;

inline constexpr int kThumbnailSize = 64;
inline constexpr int kThumbnailBufferBytes = 64 * 67 * 3;

// Rows of the layers palette: the last layer at the top, the base layer (index 0) at the bottom,
// rows 64 pixels apart and 65 high, shifted up by the list's scroll position.
struct LayerListMetrics {
    int layerCount = 0;
    int clientWidth = 0;
    int scrollY = 0;

    QRect RowRect(int index) const;
    // The 22-pixel square of the visibility switch, centred in the row's first 50 pixels.
    QRect VisibilityBox(int index) const;
};

// What stamping, borders and blackwork take from another pattern: its stitch image and second
// plane (type 16, the same size) and its back stitches. A document hands out its own.
struct PatternParts {
    const KvWA2000::ReadWA *stitchImage = nullptr;
    const KvWA2000::ReadWA *secondPlane = nullptr;
    const CBSObArray *backStitches = nullptr;
};

// The view's conversion of a client point to a chart half-cell (knot position).
using ClientToHalfCell = std::function<QPoint(QPoint client)>;

// A selection: a one-byte-per-cell mask (type 8 work area) covering rect (x, y, width, height) in
// chart cells, mask row 0 at rect.y(); pixels not 0 are selected, or 0 ones when inverted.
struct ChartSelection {
    QRect rect;
    const KvWA2000::ReadWA *mask = nullptr;
    bool inverted = false;
    // Whether the chart cell (x, y) is selected; outside the mask reads as 0.
    bool Selected(int x, int y) const;
};

class CLayer {
public:
    CLayer() = default;
    // Grids of width x height, every cell empty.
    CLayer(int width, int height);
    CLayer(const CLayer &other);
    CLayer &operator=(const CLayer &other);

    // The document's stitch image and second plane become the grids (sharing their pages until
    // either side writes), its back stitches and knots are copied, and the thumbnail rendered.
    void SetFromDocument(const WAPtr &stitchImage, const WAPtr &secondPlane, const CBSObArray &stitches,
                         const CFKObArray &documentKnots, const CStitchParams &params);

    static constexpr char kClassName[] = "CLayer";
    void Serialize(Archive &archive);
    void SetFlossArray(const FlossArray *flosses);

    int GridWidth() const { return first ? first->GetW() : 0; }
    int GridHeight() const { return first ? first->GetH() : 0; }
    QPoint ChartToLayerCell(QPoint chart) const;
    QPoint ChartToLayerHalfCell(QPoint chartHalfCell, int chartHeight) const;
    // The layer's rectangle on the chart, in cells.
    QRect GetRect() const;

    // Makes this a text layer showing text in font (line breaks start new lines); floss 0 or more
    // becomes the text floss. Cells and outline take the parameters' flosses.
    void SetText(const CStitchParams &params, const QString &text, const QFont &font, int floss, int filled,
                 int smooth, int stitchKind, int backstitch);
    void RemapToFlosses(const CStitchParams &old, const CStitchParams &now);
    // Sizes of 0 leave the layer unchanged.
    void Resize(int oldWidth, int oldHeight, int newWidth, int newHeight, bool keepPosition);
    void ResizeToContent(int width, int height) { Resize(GridWidth(), GridHeight(), width, height, true); }
    void Rotate(double degrees);
    void ApplyScale();

    int FillSelection(const ChartSelection &selection, int floss, int kind);
    void ClearSelection(const ChartSelection &selection);
    int ReplaceColorInMask(const ChartSelection &selection, int newFloss, int oldFloss);

    // Tiles the pattern's back stitches over the selection, each kept when both its ends are
    // selected; colourMode chooses the floss per tile (2-7), other modes use floss.
    void FillSelectionWithBlackwork(const ChartSelection &selection, const PatternParts &pattern, int floss,
                                    const FlossArray *flosses, int colourMode);
    // Copies the source's non-empty cells with their bottom-left cell at layer cell (x, y); floss
    // 0 or more recolours them.
    void StampDocument(const PatternParts &source, int x, int y, int floss);
    // Makes the layer a border around area: the pattern stamped along the four edges. Colour
    // modes: 0 the pattern's own, 1 floss, 2 cycling, 5 random over colourCount flosses.
    // Answers 0 when the pattern has no stitch image.
    int AddBorder(const PatternParts &pattern, QRect area, int exact, int colourMode, int floss,
                  int colourCount);

    int HitTestBackStitch(QPoint chartCell) const;
    int FindBackStitchEnd(int x, int y, int *whichEnd) const;
    // The first knot at the client point's place, or -1.
    int FindKnotAt(QPoint client, const ClientToHalfCell &toHalfCell, int chartHeight) const;
    // The layer offers no resize handles, so the view never starts ResizeByHandle.
    int HitTestHandle() const { return 0; }
    // Handles 1-8 clockwise from the top-left corner move that corner or edge of the layer's
    // rectangle to the chart cell; a result smaller than 2 x 2 cells is ignored.
    void ResizeByHandle(int handle, QPoint chartCell);

    // Renders the first grid into the thumbnail within 64 x 60 pixels.
    void UpdateThumbnail(const CStitchParams &params);
    // The layer's row of the layers palette; index 0 is the base layer.
    void DrawListRow(QPainter &painter, const LayerListMetrics &list, int index) const;
    static bool HitVisibilityBox(const LayerListMetrics &list, int index, QPoint point);

    int32_t visible = 1;
    QPoint position{0, 0};
    int32_t scaleX = 1000;
    int32_t scaleY = 1000;
    int32_t current = 0;
    QString text;
    int32_t textLayer = 0;
    int32_t textFloss = -1;
    double angle = 0.0;
    int32_t textColorMode = 0;
    int32_t startIndex = 0;
    int32_t flossCount = 0;
    int32_t randomSeed = 0;
    int32_t cycleCounter = 0;
    CBSObArray backStitches;
    CFKObArray knots;
    WAPtr first;
    WAPtr second;
    QSize thumbnailExtent{0, 0};
    std::vector<uint8_t> thumbnail = std::vector<uint8_t>(kThumbnailBufferBytes, 0);

private:
    // The selected grid cells, row by row in runs of neighbouring cells; 0 when the area is empty.
    template <typename VisitRun> int ForEachSelectedRun(const ChartSelection &selection, VisitRun visitRun);
    template <typename Visit> int ForEachSelectedCell(const ChartSelection &selection, Visit visit);
    QPoint PointCell(int x, int y) const;
    // Grids sharing the given ones' pages, and copies of the back stitches and knots.
    void ShareContent(const WAPtr &grid, const WAPtr &quarters, const CBSObArray &stitches,
                      const CFKObArray &otherKnots);
};

// Chart grids are kept in small bands: an undo snapshot shares every band an edit leaves alone,
// so a few cells changed cost a few rows, not a quarter-thousand.
inline constexpr KvWA2000::BandRows kGridBandRows{16};

// Pair of new grids: the first empty, the second zero.
std::pair<WAPtr, WAPtr> NewStitchGrids(int width, int height);

// Renders a grid's flosses into bottom-up 24-bit rows (rows padded to 4 bytes): the rectangle is
// first shrunk to the largest one of the grid's aspect ratio that fits, then sampled by nearest
// cell; empty cells take the canvas colour. Throws InvalidArgument for a floss outside the array.
void RenderChartColors(const CStitchParams &params, const KvWA2000::ReadWA &grid, QRect *rect,
                       uint8_t *pixels);

} // namespace lacewyn
