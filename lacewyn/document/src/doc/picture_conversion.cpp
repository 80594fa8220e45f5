/*
 * Turns the document's picture into a chart of floss cells. ConvertPicture leads: it prepares the
 * picture, has flosses chosen if none are, resamples the picture to the rectangle from
 * ConversionTarget and copies it into a 24-bit grid, which MapPictureToFloss then rewrites in
 * place from colours to cells. The result becomes the base layer, and a rebuild composes any upper
 * layers over it again. The failure returns come before the layers are touched.
 */
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <lacewyn/document/work_area_refs.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/picture/resample.h>
#include <lacewyn/picture/rgb_picture.h>
#include <lacewyn/picture/wa_create.h>
#include <platform/kvdith/nearest_grid.h>

#include <platform/waitcursor/wait_cursor.h>

#include <vector>

namespace lacewyn {

namespace {

constexpr int kResampleMethod = RESAMPLE_BILINEAR;

// Gives the raw pointer from RgbCopyOf an owner; callers test the result for null.
WAPtr RgbCopy(const WAPtr &picture) {
    return Adopt(RgbCopyOf(picture.get()));
}

} // namespace

// Finds the cells the picture will cover: the area inside the margins, which are ordered left,
// top, right, bottom, or with keepProportions the largest centred part of it that has the
// picture's shape. Margins that use up the canvas give a size below 1, which ConvertPicture checks
// for.
QRect ConversionTarget(const CStitchParams &params, QSize cell, QSize picture, bool keepProportions) {
    int left = params.margins[0];
    int top = params.margins[1];
    int right = params.canvasWidth - params.margins[2];
    int bottom = params.canvasHeight - params.margins[3];
    int64_t w = right - left;
    int64_t h = bottom - top;
    if (keepProportions && picture.width() > 0 && picture.height() > 0 && cell.width() > 0 &&
        cell.height() > 0) {
        // Compares the picture's proportions with those of w x h cells as shown on screen.
        const int64_t pw = picture.width(), ph = picture.height(), cw = cell.width(), ch = cell.height();
        // Cross-multiplying in 64 bits avoids fractions. A 400 x 200 picture on 100 x 100 cells of
        // 10 x 10 compares 400000 with 200000, so it is the wider one: w stays 100 and h becomes
        // 50.
        if (pw * ch * h > ph * cw * w)
            h = ph * cw * w / (pw * ch);
        else
            w = pw * ch * h / (ph * cw);
        // The order matters: the offset needs the old bottom, which the next line replaces. In the
        // example top becomes 25 and bottom 75; left and right follow the same pattern.
        top = top + static_cast<int>((bottom - top - h) / 2);
        bottom = top + static_cast<int>(h);
        left = left + static_cast<int>((right - left - w) / 2);
        right = left + static_cast<int>(w);
    }
    // QRect takes inclusive corners, while right and bottom are one past the last cell, hence the
    // - 1.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Picks wantedColors flosses by the picture, or from the brand alone when there is no picture. The
// result tells whether the pattern now has chosen flosses.
bool CLacewyn40Doc::ChooseFlossesFor(const WAPtr &prepared) {
    // Kept because the choice may have changed the list before it throws.
    const FlossArray before = m_params.flosses;
    try {
        if (prepared) {
            // The choice counts 24-bit colours; grey and palette pictures are copied to them.
            const WAPtr rgb = RgbCopy(prepared);
            if (!rgb)
                return false;
            m_params.ChooseColorsForPicture(m_params.wantedColors, rgb.get());
        } else {
            m_params.ChooseColorsForBrand(m_params.wantedColors);
        }
    } catch (const FileException &) {
        // No readable brand: nothing to choose from, and the pattern keeps its flosses.
        m_params.flosses = before;
        return false;
    }
    return m_params.flossesChosen != 0;
}

// Also runs without a picture and then yields a chart of empty cells. `quiet` leaves out only the
// final refresh of colours and current layer.
int CLacewyn40Doc::ConvertPicture(bool quiet) {
    platform::WaitCursor wait;
    WAPtr prepared;
    if (m_pPicture) {
        prepared = PreparePicture();
        if (!prepared) {
            Ui().MessageBoxText(QStringLiteral("The picture could not be prepared for conversion."),
                                MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }
    // Flosses already chosen are kept, so converting again maps to the same list.
    if (!m_params.flossesChosen && !ChooseFlossesFor(prepared))
        return 0;
    const int width = m_params.canvasWidth, height = m_params.canvasHeight;
    if (width <= 0 || height <= 0)
        return 0;
    // Three bytes per pixel serve twice: grid1 first holds the picture's colours and then the
    // cells made from them.
    WAPtr grid1 = Adopt(NewWorkArea(int(WA_RGB), width, height, kGridBandRows));
    WAPtr grid2 = Adopt(NewWorkArea(int(WA_RGB), width, height, kGridBandRows));
    if (!grid1 || !grid2)
        return 0;
    const QSize pictureSize = prepared ? QSize(prepared->GetW(), prepared->GetH()) : QSize();
    const QRect target = ConversionTarget(m_params, GetCellSize(), pictureSize, m_bKeepProportions);
    if (prepared && target.width() >= 1 && target.height() >= 1) {
        WAPtr placed = prepared;
        // At equal size the prepared picture is used as it is, without resampling.
        if (pictureSize != target.size()) {
            placed = Adopt(ResampleWA(prepared.get(), target.width(), target.height(), kResampleMethod, false,
                                      {}, nullptr, nullptr));
            if (!placed)
                return 0;
        }
        const WAPtr rgb = RgbCopy(placed);
        if (!rgb)
            return 0;
        // Fills only the target area. Cells outside it get their contents from MapPictureToFloss.
        KvWA2000::ReadWriteWA::Copy(grid1.get(), POINT{target.left(), target.top()}, rgb.get(), POINT{0, 0},
                                    target.width(), target.height(), 12);
    }
    // Has to follow the copy, since it reads the colours from the same bytes it overwrites.
    MapPictureToFloss(*grid1, target, static_cast<bool>(prepared));
    {
        // The second plane starts as zeros, and its write access ends with this block, before the
        // plane is handed on.
        const auto access = grid2->GetAccess();
        for (int y = 0; y < height; ++y)
            std::fill_n(access->GetWriteRow(y), grid2->GetBPLine(), 0);
    }
    // Nothing below reads the picture, so its reference is dropped before the layer's work areas
    // are made.
    prepared = nullptr;

    const bool newLayer = m_layers.empty();
    std::unique_ptr<CLayer> created;
    // `created` owns a new layer until it is pushed at the end; `base` refers to the object itself
    // and survives that move.
    CLayer &base = newLayer ? *(created = std::make_unique<CLayer>()) : *m_layers.front();
    m_pStitchImage = grid1;
    m_pSecondPlane = grid2;
    base.first = WAPtr(new KvWA2000::WA(*grid1, false));
    base.second = WAPtr(new KvWA2000::WA(*grid2, false));
    // The grid has the canvas's size, so the base lies at the origin at 1:1 and its cells coincide
    // with the chart's.
    base.position = QPoint(0, 0);
    base.scaleX = base.scaleY = 1000;
    if (newLayer) {
        // A reused base keeps its own back stitches and knots; the composed ones also hold the
        // upper layers' and would outlive them.
        base.backStitches = m_backStitches;
        base.knots = m_frenchKnots;
    }
    base.SetFlossArray(&m_params.flosses);
    base.current = 1;
    if (newLayer)
        m_layers.push_back(std::move(created));
    RebuildStitchImage();
    Ui().ShowMarkedPalettes();
    if (!quiet) {
        RefreshColors();
        RefreshCurrentLayer();
    }
    return 1;
}

// Replaces each pixel with a cell: floss index, kind with empty bit, zero. Without a picture or
// flosses `inside` is an empty rectangle and every cell comes out empty.
int CLacewyn40Doc::MapPictureToFloss(KvWA2000::WA &grid, const QRect &target, bool picturePresent) {
    std::vector<PALETTEENTRY> palette;
    // Built in floss order, so that the position of a palette entry is also its floss index.
    for (const CFlossColor &floss : m_params.flosses)
        palette.push_back({floss.red, floss.green, floss.blue, 0});
    NearestGrid nearest(palette);
    // Kind 3 gives 6 for a stitched cell and 7 for an empty one.
    const auto stitched = static_cast<uint8_t>(m_params.stitchKind * 2);
    const auto empty = static_cast<uint8_t>(m_params.stitchKind * 2 + 1);
    const QRect inside = picturePresent && !palette.empty() ? target : QRect();
    const auto access = grid.GetAccess();
    for (int y = 0; y < grid.GetH(); ++y) {
        uint8_t *row = access->GetWriteRow(y);
        const bool rowInside = y >= inside.top() && y <= inside.bottom() && !inside.isEmpty();
        for (int x = 0; x < grid.GetW(); ++x) {
            uint8_t *cell = row + 3 * x;
            if (rowInside && x >= inside.left() && x <= inside.right()) {
                // The pixel is stored blue, green, red. All three are read before the index
                // replaces the first, and the third byte may be cleared only after this.
                cell[0] = static_cast<uint8_t>(nearest.Find(cell[2], cell[1], cell[0]));
                cell[1] = stitched;
            } else {
                cell[0] = 0;
                cell[1] = empty;
            }
            cell[2] = 0;
        }
    }
    return 1;
}

} // namespace lacewyn
