/*
 * Converts between client pixels, chart cells and document image pixels, and changes the zoom,
 * which is numerator / denominator. Adding the scroll to a client point gives a canvas point; cell
 * rows and image heights count from the bottom, so most conversions flip the vertical axis. Cell
 * conversions use a cell size rounded down to whole pixels, while image conversions scale each
 * coordinate, so the two must not be mixed. Zoom steps store the scroll at 1:1 but leave the
 * scroll itself for the caller to update.
 */
#include <lacewyn/render/view_geometry.h>

#include <algorithm>
#include <utility>

namespace lacewyn {

namespace {

// The product is formed in 64 bits and rounded towards minus infinity, so -1 at 1/2 gives -1 and
// points left of or above the canvas stay outside. The denominator must not be 0.
int Scaled(int64_t value, int64_t numerator, int64_t denominator) {
    return FloorDiv(value * numerator, denominator);
}

} // namespace

EdgeRect EdgeRect::Normalized() const {
    EdgeRect r = *this;
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

int ViewGeometry::CellWidth() const {
    // At least 1, since other methods divide by it: a 16-pixel cell at 50/1000 would come out as
    // 0.
    return std::max(1, Scaled(cellSize.width(), numerator, denominator));
}

int ViewGeometry::CellHeight() const {
    return std::max(1, Scaled(cellSize.height(), numerator, denominator));
}

int ViewGeometry::Columns() const {
    return cellSize.width() > 0 ? documentSize.width() / cellSize.width() : 0;
}

int ViewGeometry::Rows() const {
    return cellSize.height() > 0 ? documentSize.height() / cellSize.height() : 0;
}

// Points off the chart are not clamped. With 10 rows of 8 pixels, canvas y 0 is row 9, 79 is row 0
// and 80 is row -1.
QPoint ViewGeometry::ClientToCell(QPoint client) const {
    return {FloorDiv(int64_t{client.x()} + scroll.x(), CellWidth()),
            Rows() - 1 - FloorDiv(int64_t{client.y()} + scroll.y(), CellHeight())};
}

// Adding half a cell picks the nearest grid corner: at width 8, x = 3 gives 0 and x = 4 gives 1.
// Corner row 0 is the chart's bottom edge.
QPoint ViewGeometry::ClientToCellCorner(QPoint client) const {
    const int cw = CellWidth(), ch = CellHeight();
    return {FloorDiv(int64_t{client.x()} + scroll.x() + cw / 2, cw),
            Rows() - FloorDiv(int64_t{client.y()} + scroll.y() + ch / 2, ch)};
}

QPoint ViewGeometry::ClientToCellQuadrant(QPoint client, int *quadrant) const {
    const int cw = CellWidth(), ch = CellHeight();
    const int64_t x = int64_t{client.x()} + scroll.x();
    const int64_t y = int64_t{client.y()} + scroll.y();
    // An odd size splits as in QuarterRect: of 9 pixels the first 4 are left. In a 1-pixel cell
    // the quadrant is always 3.
    const bool left = FloorMod(x, cw) < cw / 2;
    const bool top = FloorMod(y, ch) < ch / 2;
    if (quadrant)
        *quadrant = (top ? 0 : 2) + (left ? 0 : 1);
    return {FloorDiv(x, cw), Rows() - 1 - FloorDiv(y, ch)};
}

// Rounds to the nearest half cell: at size 8, remainders 0 and 1 give 0, 2 to 5 give 1, and 6 and
// 7 give 2, the next cell's start. Rows here count from the top.
QPoint ViewGeometry::ClientToHalfCell(QPoint client) const {
    auto half = [](int64_t v, int size) {
        const int rest = 4 * FloorMod(v, size);
        return FloorDiv(v, size) * 2 + (rest < size ? 0 : rest < 3 * size ? 1 : 2);
    };
    return {half(int64_t{client.x()} + scroll.x(), CellWidth()),
            half(int64_t{client.y()} + scroll.y(), CellHeight())};
}

// The client's bottom left comes first, so the result's top holds the lower row number.
EdgeRect ViewGeometry::ClientRectToCells(const EdgeRect &c) const {
    const QPoint a = ClientToCell({c.left, c.bottom});
    const QPoint b = ClientToCell({c.right, c.top});
    return {a.x(), a.y(), b.x(), b.y()};
}

QPoint ViewGeometry::CellToClient(int column, int row) const {
    return {column * CellWidth() - scroll.x(), (Rows() - row) * CellHeight() - scroll.y()};
}

// Top and bottom trade places: with 10 rows of 8 pixels and no scroll, rows 2 to 5 span y 40 to
// 64.
EdgeRect ViewGeometry::CellRectToClient(const EdgeRect &cells) const {
    const int cw = CellWidth(), ch = CellHeight(), rows = Rows();
    return {cells.left * cw - scroll.x(), (rows - cells.bottom) * ch - scroll.y(),
            cells.right * cw - scroll.x(), (rows - cells.top) * ch - scroll.y()};
}

// Inverts the zoom by swapping its parts: at 1000/2000, canvas x 10 is image x 20.
QPoint ViewGeometry::ClientToImage(QPoint client) const {
    const int num = std::max(1, numerator);
    return {Scaled(int64_t{client.x()} + scroll.x(), denominator, num),
            documentSize.height() - Scaled(int64_t{client.y()} + scroll.y(), denominator, num)};
}

EdgeRect ViewGeometry::ClientRectToImage(const EdgeRect &c) const {
    const QPoint a = ClientToImage({c.left, c.bottom});
    const QPoint b = ClientToImage({c.right, c.top});
    return {a.x(), a.y(), b.x(), b.y()};
}

QPoint ViewGeometry::ImageToClient(QPoint image) const {
    return {Scaled(image.x(), numerator, denominator) - scroll.x(),
            Scaled(int64_t{documentSize.height()} - image.y(), numerator, denominator) - scroll.y()};
}

EdgeRect ViewGeometry::ImageRectToClient(const EdgeRect &image) const {
    const QPoint a = ImageToClient({image.left, image.bottom});
    const QPoint b = ImageToClient({image.right, image.top});
    return {a.x(), a.y(), b.x(), b.y()};
}

// In chart mode the total follows the rounded cells: 100 columns of 16 at 300/1000 take 400
// pixels, where the plain picture takes 480.
QSize ViewGeometry::ScrollTotal() const {
    if (chartMode)
        return {Columns() * CellWidth(), Rows() * CellHeight()};
    return {Scaled(documentSize.width(), numerator, denominator),
            Scaled(documentSize.height(), numerator, denominator)};
}

// Must run before the zoom changes, as it divides by the current one: scroll 100 at 1000/2000 is
// saved as 200.
void ViewGeometry::SaveScrollPosition() {
    const int num = std::max(1, numerator);
    savedScroll = {Scaled(scroll.x(), denominator, num), Scaled(scroll.y(), denominator, num)};
}

QPoint ViewGeometry::SavedScrollAtZoom() const {
    return {Scaled(savedScroll.x(), numerator, denominator), Scaled(savedScroll.y(), numerator, denominator)};
}

// Returns false with the zoom unchanged if either side would reach the limit; the scroll is saved
// even then.
bool ViewGeometry::ZoomIn() {
    SaveScrollPosition();
    const int64_t twice = int64_t{numerator} * 2;
    if (twice * documentSize.width() / denominator >= kLargestCanvasSide ||
        twice * documentSize.height() / denominator >= kLargestCanvasSide)
        return false;
    numerator = static_cast<int>(twice);
    return true;
}

void ViewGeometry::ZoomOut() {
    SaveScrollPosition();
    // From 1000/2000 the numerator goes 500, 250, 125, 62 and stops there, as 2000 / 62 is 31 or
    // more and exceeds 16.
    if (denominator / std::max(1, numerator) <= 16)
        numerator = std::max(1, numerator / 2);
}

void ViewGeometry::ActualSize() {
    SaveScrollPosition();
    numerator = denominator = 1000;
}

void ViewGeometry::InitialZoom() {
    numerator = 1000;
    denominator = 2000;
}

void ViewGeometry::FitInWindow(QSize client) {
    const int64_t w = documentSize.width(), h = documentSize.height();
    if (w <= 0 || h <= 0)
        return;
    // Cross products compare the proportions without fractions, and the tighter side sets the
    // zoom. A 1000 x 500 picture in 800 x 600 over 2000 is limited by width: 1600/2000, or 800 x
    // 400.
    const int64_t fitted = int64_t{client.width()} * h > int64_t{client.height()} * w
                               ? int64_t{denominator} * client.height() / h
                               : int64_t{denominator} * client.width() / w;
    // A picture far larger than the window would otherwise give a zoom of 0.
    numerator = static_cast<int>(std::clamp<int64_t>(fitted, 1, INT32_MAX));
}

} // namespace lacewyn
