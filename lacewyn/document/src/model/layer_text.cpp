#include <lacewyn/document/model/layer.h>

#include "crt_random.h"

#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/document/model/stitch_params.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace lacewyn {

namespace {

constexpr double kPi = 3.1415926535;
constexpr uint8_t kInk = 255;

// An 8-bit grey bitmap stored bottom-up: row 0 is the bottom row. Outside reads as 0.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    TextBitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    uint8_t At(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : pixels[static_cast<size_t>(y) * width + x];
    }
    bool Ink(int x, int y) const { return At(x, y) == kInk; }
};

// The text drawn white on black from the top-left corner, without antialiasing so that ink is
// exactly 255; the bitmap is one trailing space wider and two pixels larger than the text.
TextBitmap DrawText(const QString &text, const QFont &font) {
    QFont plain(font);
    plain.setStyleStrategy(QFont::NoAntialias);
    const QRect measured = QFontMetrics(plain).boundingRect(QRect(0, 0, 0, 0), 0, text + u' ');
    TextBitmap bitmap(measured.width() + 2, measured.height() + 2);
    QImage image(bitmap.width, bitmap.height, QImage::Format_Grayscale8);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(plain);
        painter.setPen(QColor(255, 255, 255));
        painter.drawText(QRect(0, 0, bitmap.width, bitmap.height), 0, text);
    }
    // The image runs top-down, the bitmap bottom-up.
    for (int y = 0; y < bitmap.height; ++y)
        std::copy_n(image.constScanLine(bitmap.height - 1 - y), bitmap.width,
                    bitmap.pixels.begin() + static_cast<ptrdiff_t>(y) * bitmap.width);
    return bitmap;
}

TextBitmap RotateText(const TextBitmap &source, double degrees) {
    const double a = degrees * kPi / 180;
    const double c = std::cos(a), s = std::sin(a);
    const int w = source.width, h = source.height;
    const int rotatedWidth = (static_cast<int>(h * std::fabs(s) + w * std::fabs(c)) + 3) & ~3;
    const int rotatedHeight = static_cast<int>(h * std::fabs(c) + w * std::fabs(s));
    TextBitmap rotated(rotatedWidth, rotatedHeight);
    for (int i = 0; i < rotatedHeight; ++i) {
        for (int j = 0; j < rotatedWidth; ++j) {
            const double dj = j - rotatedWidth / 2.0, di = i - rotatedHeight / 2.0;
            const double sx = dj * c + di * s + w / 2.0 + 0.5;
            const double sy = di * c - dj * s + h / 2.0 + 0.5;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                rotated.pixels[static_cast<size_t>(i) * rotatedWidth + j] =
                    source.At(static_cast<int>(sx), static_cast<int>(sy));
        }
    }
    return rotated;
}

// The three-quarter kind that fills the inner corner a blank pixel sits in, or -1. Side
// neighbours weigh 8 and corners 1; a corner needs both its sides inked to reach 16.
int ClassifyTextEdge(const TextBitmap &bitmap, int x, int y) {
    if (bitmap.At(x, y) != 0)
        return -1;
    auto side = [&](int dx, int dy) { return bitmap.Ink(x + dx, y + dy) ? 8 : 0; };
    auto corner = [&](int dx, int dy) { return bitmap.Ink(x + dx, y + dy) ? 1 : 0; };
    struct Corner {
        int sum;
        int kind;
    };
    // In tie order: below-right, above-left, above-right, below-left ("below" is the row before).
    const Corner corners[] = {
        {corner(1, -1) + side(0, -1) + side(1, 0), 12},
        {corner(-1, 1) + side(0, 1) + side(-1, 0), 14},
        {corner(1, 1) + side(0, 1) + side(1, 0), 11},
        {corner(-1, -1) + side(0, -1) + side(-1, 0), 13},
    };
    const Corner *best = &corners[0];
    for (const Corner &candidate : corners)
        if (candidate.sum > best->sum)
            best = &candidate;
    return best->sum >= 16 ? best->kind : -1;
}

struct InkBox {
    int left = 0, bottom = 0, width = 0, height = 0;
};

InkBox FindInkBox(const TextBitmap &bitmap) {
    int left = bitmap.width, right = -1, bottom = bitmap.height, top = -1;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            if (bitmap.Ink(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    return right < 0 ? InkBox{} : InkBox{left, bottom, right - left + 1, top - bottom + 1};
}

// The text cells over the ink box: which are ink, and (with smoothing) the three-quarter kind of
// each blank cell that fills an inner corner.
struct TextCells {
    InkBox box;
    std::vector<uint8_t> ink;
    std::vector<int> edge; // -1: no three-quarter stitch

    int Index(int c, int r) const { return r * box.width + c; }
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < box.width && r < box.height; }
    bool Ink(int c, int r) const { return Inside(c, r) && ink[static_cast<size_t>(Index(c, r))]; }
    int Edge(int c, int r) const { return Inside(c, r) ? edge[static_cast<size_t>(Index(c, r))] : -1; }
};

TextCells ClassifyCells(const TextBitmap &bitmap, const InkBox &box, bool smooth) {
    const size_t count = static_cast<size_t>(box.width) * box.height;
    TextCells cells{box, std::vector<uint8_t>(count, 0), std::vector<int>(count, -1)};
    for (int r = 0; r < box.height; ++r) {
        for (int c = 0; c < box.width; ++c) {
            const int x = box.left + c, y = box.bottom + r;
            const auto i = static_cast<size_t>(cells.Index(c, r));
            cells.ink[i] = bitmap.Ink(x, y);
            if (smooth)
                cells.edge[i] = ClassifyTextEdge(bitmap, x, y);
        }
    }
    return cells;
}

// The floss of text cell (column, row) under the layer's colour mode; with no flosses to cycle
// through, every mode gives the text floss.
int TextCellFloss(CLayer &layer, int column, int row, const std::vector<int> &randomTable,
                  CrtRandom &random) {
    const int n = layer.flossCount;
    const int fixed = std::max(layer.textFloss, 0);
    if (n <= 0)
        return fixed;
    switch (layer.textColorMode) {
    case 0:
        return fixed;
    case 1:
        return random.Next() % n;
    case 2:
        return randomTable[static_cast<size_t>(column)];
    case 3:
        return randomTable[static_cast<size_t>(row)];
    case 4:
        return (row + layer.startIndex) % n;
    case 5:
        return (column + layer.startIndex) % n;
    case 6:
        return (layer.cycleCounter++ + layer.startIndex) % n;
    default:
        return 0;
    }
}

// Black back stitches around the letters: the diagonal of every three-quarter stitch, and each
// side of an ink cell whose neighbour is neither ink nor a three-quarter stitch closed towards it.
void OutlineText(const TextCells &cells, CBSObArray &stitches) {
    const int g = cells.box.height;
    auto add = [&](int x1, int y1, int x2, int y2) {
        stitches.AddUnique(std::make_unique<CBackStitch>(x1, y1, x2, y2, -1, 1, nullptr));
    };
    auto open = [&](int c, int r, int openKind1, int openKind2) {
        if (cells.Ink(c, r))
            return false;
        const int edge = cells.Edge(c, r);
        return edge < 0 || edge == openKind1 || edge == openKind2;
    };
    for (int r = 0; r < g; ++r) {
        const int y = g - r; // the cell's bottom edge in back-stitch rows, which count down
        for (int x = 0; x < cells.box.width; ++x) {
            const int edge = cells.Edge(x, r);
            if (edge == 11 || edge == 13)
                add(x, y - 1, x + 1, y);
            else if (edge == 12 || edge == 14)
                add(x + 1, y - 1, x, y);
            if (!cells.Ink(x, r))
                continue;
            if (open(x - 1, r, 13, 14))
                add(x, y - 1, x, y);
            if (open(x + 1, r, 11, 12))
                add(x + 1, y - 1, x + 1, y);
            if (open(x, r + 1, 11, 14))
                add(x, y - 1, x + 1, y - 1);
            if (open(x, r - 1, 12, 13))
                add(x, y, x + 1, y);
        }
    }
}

} // namespace

void CLayer::SetText(const CStitchParams &params, const QString &newText, const QFont &font, int floss,
                     int filled, int smooth, int stitchKind, int backstitch) {
    randomSeed = static_cast<int32_t>(TickSeed());
    if (floss >= 0)
        textFloss = floss;
    flossCount = params.FlossCount();
    text = newText;
    textLayer = 1;
    first = second = nullptr;
    backStitches.RemoveAll();

    TextBitmap bitmap = DrawText(newText, font);
    if (angle != 0.0)
        bitmap = RotateText(bitmap, angle);
    const InkBox box = FindInkBox(bitmap);
    if (box.width < 2 || box.height < 2) {
        UpdateThumbnail(params);
        return;
    }
    CrtRandom random(static_cast<uint32_t>(randomSeed));
    std::vector<int> randomTable(static_cast<size_t>(std::max(box.width, box.height)), 0);
    for (int &entry : randomTable)
        entry = flossCount > 0 ? random.Next() % flossCount : 0;

    const TextCells cells = ClassifyCells(bitmap, box, smooth != 0);
    std::tie(first, second) = NewStitchGrids(box.width, box.height);
    if (filled) {
        auto access = first->GetAccess();
        for (int r = 0; r < box.height; ++r) {
            uint8_t *row = access->GetWriteRow(r);
            for (int c = 0; c < box.width; ++c) {
                const int kind = cells.Ink(c, r) ? (smooth ? 0 : stitchKind) : cells.Edge(c, r);
                if (kind < 0)
                    continue;
                const StitchCell cell =
                    StitchCell::Stitch(TextCellFloss(*this, c, r, randomTable, random), kind);
                row[3 * c] = cell.floss;
                row[3 * c + 1] = cell.kindByte;
                row[3 * c + 2] = cell.spare;
            }
        }
    }
    if (backstitch)
        OutlineText(cells, backStitches);
    UpdateThumbnail(params);
}

} // namespace lacewyn
