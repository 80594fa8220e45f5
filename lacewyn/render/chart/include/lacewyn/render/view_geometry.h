#pragma once
// The pattern view's arithmetic as a plain value: zoom, cell and canvas size at 1:1, the view's
// own scroll position, and every conversion between client points and cells, half cells, cell
// corners and picture pixels. Rows of cells and pictures count up from the bottom; half cells
// count down from the top. Client to cell uses floor, so points left of or above a centred
// canvas land outside it and a client row belongs to the cell drawn on it.
#include <QPoint>
#include <QSize>

#include <cstdint>

namespace lacewyn {

// A rectangle as its four edges; which of top and bottom is larger depends on the space.
struct EdgeRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const EdgeRect &) const = default;
    // Corners swapped so that left <= right and top <= bottom.
    EdgeRect Normalized() const;
};

// floor(a / b) and the matching non-negative remainder, for b > 0.
inline int FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return static_cast<int>((a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q);
}
inline int FloorMod(int64_t a, int64_t b) {
    return static_cast<int>(a - int64_t{FloorDiv(a, b)} * b);
}

inline constexpr int kLargestCanvasSide = 32000;

struct ViewGeometry {
    int numerator = 1000;
    int denominator = 1000;
    QSize cellSize{16, 16};   // a cell at 1:1
    QSize documentSize{0, 0}; // the canvas at 1:1
    QPoint scroll{0, 0};      // the view's own scroll position; negative while centred
    bool chartMode = true;    // a chart display mode, not a picture
    QPoint savedScroll{0, 0}; // the scroll position at 1:1, kept across zoom changes

    int CellWidth() const;
    int CellHeight() const;
    int Columns() const;
    int Rows() const;

    QPoint ClientToCell(QPoint client) const;
    QPoint ClientToCellCorner(QPoint client) const;
    QPoint ClientToCellQuadrant(QPoint client, int *quadrant) const;
    QPoint ClientToHalfCell(QPoint client) const;
    EdgeRect ClientRectToCells(const EdgeRect &client) const;
    // The cell's lower left corner.
    QPoint CellToClient(int column, int row) const;
    EdgeRect CellRectToClient(const EdgeRect &cells) const;
    QPoint ClientToImage(QPoint client) const;
    EdgeRect ClientRectToImage(const EdgeRect &client) const;
    QPoint ImageToClient(QPoint image) const;
    EdgeRect ImageRectToClient(const EdgeRect &image) const;

    // The canvas size the scroll bars cover: whole zoomed cells in a chart mode, the zoomed
    // picture in a picture mode.
    QSize ScrollTotal() const;

    // Zoom steps. ZoomIn answers false (and changes only the saved position) when the canvas
    // would reach kLargestCanvasSide; ZoomOut stops at about 1:32; FitInWindow never gives 0.
    void SaveScrollPosition();
    QPoint SavedScrollAtZoom() const;
    bool ZoomIn();
    void ZoomOut();
    void ActualSize();
    void InitialZoom();
    void FitInWindow(QSize client);
};

} // namespace lacewyn
