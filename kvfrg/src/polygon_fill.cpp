/*
 * Turns polygons into values in mask rows, with PolygonScanner finding the crossings inside the
 * mask's height. The plain fill writes runs of whole pixels; the antialiased one pairs the raw
 * crossings itself, blends the end pixels of each pair and fills the pixels between.
 */
#include "polygon_fill.h"

#include <cmath>

namespace kvfrg {

void FillPolygon(MaskRows &rows, const PointD *points, std::size_t count, int fillMode, uint8_t value) {
    if (count < 3)
        return;
    PolygonScanner scanner(points, count);
    scanner.Spans(0, rows.Height(), fillMode, [&](int64_t y, int64_t x0, int64_t x1) {
        FillSpan(rows.WriteRow(int(y)), x0, x1, rows.Width(), value);
    });
}

namespace {

int Percent(double share) {
    return int(std::trunc(100.0 * share));
}

// Span ends can lie left or right of the mask, hence the range check before the row is indexed.
void BlendAt(uint8_t *row, int width, int64_t x, int coverage, uint8_t value) {
    if (x >= 0 && x < width)
        BlendPixel(row[x], coverage, value);
}

} // namespace

void FillPolygonAntialiased(MaskRows &rows, const PointD *points, std::size_t count, uint8_t value) {
    if (count < 2)
        return;
    PolygonScanner scanner(points, count);
    scanner.Scan(0, rows.Height(), [&](int64_t y, const std::vector<Crossing> &c) {
        uint8_t *row = nullptr;
        for (std::size_t i = 0; i + 1 < c.size(); i += 2) {
            const double a = c[i].x, b = c[i + 1].x;
            const int64_t ca = int64_t(std::floor(a)), cb = int64_t(std::floor(b));
            if (cb < 0 || ca >= rows.Width())
                continue;
            // The row is fetched at the first span that reaches the mask, so a row with nothing to
            // draw never goes through WriteRow.
            if (!row)
                row = rows.WriteRow(int(y));
            if (ca == cb) {
                const int k = (100 - Percent(1 - (b - double(cb)))) * Percent(1 - (a - double(ca))) / 100;
                BlendAt(row, rows.Width(), ca, k, value);
                continue;
            }
            // A span from 2.25 to 5.5 blends pixel 2 at 75 percent and pixel 5 at 100 - 50 = 50,
            // and fills pixels 3 and 4 whole.
            BlendAt(row, rows.Width(), ca, Percent(double(ca) + 1 - a), value);
            BlendAt(row, rows.Width(), cb, 100 - Percent(double(cb) + 1 - b), value);
            FillSpan(row, ca + 1, cb, rows.Width(), value);
        }
    });
}

} // namespace kvfrg
