/*
 * Turns a picture into stitches by sampling one pixel for each chart cell and storing the floss
 * nearest to it. The picture is first fitted to the selection's rectangle, then the result is
 * clipped to the chart and the grid, and the selection's mask decides cell by cell what is
 * written. Three origins are in play and must not be mixed: the fitted box for picture pixels, the
 * selection's rectangle for the mask, and the chart for the target cells. Taking a snapshot and
 * rebuilding the stitch image are left to the caller.
 */
#include <lacewyn/commands/settings/insert_picture.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/layer.h>
#include <lacewyn/document/model/stitch_cell.h>
#include <platform/kvdith/nearest_grid.h>

#include <platform/win32/records.h>

#include <cstdint>
#include <vector>

namespace lacewyn {

QRect FitPictureBox(const QRect &box, QSize picture, bool keepProportions) {
    const int64_t pictureWidth = picture.width(), pictureHeight = picture.height();
    if (pictureWidth <= 0 || pictureHeight <= 0 || box.isEmpty())
        return {};
    if (!keepProportions)
        return box;
    const int64_t w = box.width(), h = box.height();
    // Compares the two aspects by cross-multiplying, which avoids rounding. A 100 by 50 box and a
    // 200 by 200 picture give 20000 > 10000, so the box is too wide: 50 columns are used, starting
    // 25 in.
    if (w * pictureHeight > h * pictureWidth) {
        const int64_t used = pictureWidth * h / pictureHeight;
        return {box.x() + static_cast<int>((w - used) / 2), box.y(), static_cast<int>(used), box.height()};
    }
    // The box is too tall, or fits exactly. A 50 by 100 box and a 200 by 100 picture use 25 rows,
    // starting 37 up.
    const int64_t used = pictureHeight * w / pictureWidth;
    return {box.x(), box.y() + static_cast<int>((h - used) / 2), box.width(), static_cast<int>(used)};
}

namespace {

// The flosses as a palette, one entry per floss in floss order.
std::vector<PALETTEENTRY> FlossPalette(const CStitchParams &params) {
    // Four bytes per floss, of which the first three are red, green and blue.
    std::vector<uint8_t> rgb4(static_cast<size_t>(params.FlossCount()) * 4, 0);
    params.GetPaletteRGB(rgb4.data());
    std::vector<PALETTEENTRY> palette(static_cast<size_t>(params.FlossCount()));
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {rgb4[4 * i], rgb4[4 * i + 1], rgb4[4 * i + 2], 0};
    return palette;
}

} // namespace

long long InsertPictureIntoBaseLayer(CLacewyn40Doc &doc, const KvWA2000::ReadWA &picture,
                                     const ChartSelection &selection, bool keepProportions) {
    if (doc.m_layers.empty() || !doc.m_layers.front()->first || picture.GetType() != WA_RGB)
        return 0;
    KvWA2000::WA &grid = *doc.m_layers.front()->first;
    const int pictureWidth = picture.GetW(), pictureHeight = picture.GetH();
    const QRect fitted = FitPictureBox(selection.rect, QSize(pictureWidth, pictureHeight), keepProportions);
    // Only the cells are clipped; pixels are still looked up through the fitted box, so a box
    // reaching past the chart crops the picture instead of squeezing it.
    const QRect cells = fitted & doc.ChartRect() & QRect(0, 0, grid.GetW(), grid.GetH());
    const std::vector<PALETTEENTRY> palette = FlossPalette(doc.m_params);
    // Also guards the divisions by the fitted size: a 1 by 1000 picture kept in proportion in a 10
    // by 10 box rounds to a width of 0.
    if (cells.isEmpty() || palette.empty())
        return 0;

    NearestGrid nearest(palette);
    // The stitch kind sits above the lowest bit, which stays 0; kind 3 is stored as 6.
    const auto kindByte = static_cast<uint8_t>(doc.m_params.drawStitch << 1);
    // Picture columns of the box's columns; 64-bit products, as boxes and pictures can be large.
    std::vector<int> pictureColumn(static_cast<size_t>(cells.width()));
    // With a fitted width of 50 and a picture 200 wide, column 10 reads pixel 40 and the last one,
    // 49, reads 196, so the index stays inside the picture.
    for (int c = cells.left(); c <= cells.right(); ++c)
        pictureColumn[static_cast<size_t>(c - cells.left())] =
            static_cast<int>(int64_t{c - fitted.x()} * pictureWidth / fitted.width());

    const auto pixels = picture.GetReadAccess();
    const auto stitches = grid.GetAccess();
    const auto maskAccess = selection.mask ? selection.mask->GetReadAccess() : decltype(pixels)();
    const int maskWidth = selection.mask ? selection.mask->GetW() : 0;
    const int maskHeight = selection.mask ? selection.mask->GetH() : 0;
    long long written = 0;
    for (int r = cells.top(); r <= cells.bottom(); ++r) {
        // The mask keeps the selection's own origin, not the narrowed box's.
        const int maskRow = r - selection.rect.y();
        const uint8_t *mask =
            maskAccess && maskRow >= 0 && maskRow < maskHeight ? maskAccess->GetReadRow(maskRow) : nullptr;
        const auto pictureRow = static_cast<int>(int64_t{r - fitted.y()} * pictureHeight / fitted.height());
        const uint8_t *source = pixels->GetReadRow(pictureRow);
        uint8_t *target = stitches->GetWriteRow(r);
        for (int c = cells.left(); c <= cells.right(); ++c) {
            const int maskColumn = c - selection.rect.x();
            const bool inShape = mask && maskColumn >= 0 && maskColumn < maskWidth && mask[maskColumn] != 0;
            // Cells beyond the mask count as outside the shape. An inverted selection therefore
            // writes them, and a selection without a mask writes nothing unless it is inverted.
            if (inShape == selection.inverted)
                continue;
            const uint8_t *bgr = source + 3 * pictureColumn[static_cast<size_t>(c - cells.left())];
            uint8_t *cell = target + 3 * c;
            // Pixels are stored blue, green, red, while Find takes red first. The palette is in
            // floss order, so its index is the floss number.
            cell[0] = static_cast<uint8_t>(nearest.Find(bgr[2], bgr[1], bgr[0]));
            cell[1] = kindByte;
            cell[2] = 0;
            ++written;
        }
    }
    return written;
}

} // namespace lacewyn
