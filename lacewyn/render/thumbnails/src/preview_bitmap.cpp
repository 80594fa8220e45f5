#include "chart_sampling.h"

#include <lacewyn/render/thumbnails/preview_bitmaps.h>
#include <lacewyn/render/thumbnails/thumbnail_box.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <new>

namespace lacewyn {

namespace {

// Larger drag images are refused as an allocation failure: memory promised lazily by the system
// would only fail once the whole image is cleared.
constexpr int64_t kMaxPreviewBytes = int64_t(256) << 20;

// Fills a new transparent bitmap of the box's size from grid; box (in, out) is fitted.
std::unique_ptr<QImage> PreviewOfGrid(const CStitchParams &params, const KvWA2000::ReadWA &grid, RECT &box) {
    const int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    if (boxWidth <= 0 || boxHeight <= 0 || int64_t(boxWidth) * boxHeight * 4 > kMaxPreviewBytes)
        return nullptr;
    try {
        auto bitmap = std::make_unique<QImage>(boxWidth, boxHeight, QImage::Format_ARGB32);
        if (bitmap->isNull())
            return nullptr;
        // New image memory is not cleared; unwritten pixels must be transparent.
        bitmap->fill(Qt::transparent);
        RECT fitted = box;
        FitThumbnailBox(fitted, grid.GetW(), grid.GetH());
        const int width = fitted.right - fitted.left, height = fitted.bottom - fitted.top;
        SampleChart(params, grid, width, height, [&](int i, int j, const CellColour &colour) {
            // Image lines run from the top; grid rows from the bottom.
            auto *line = reinterpret_cast<QRgb *>(bitmap->scanLine(height - 1 - i));
            line[j] = qRgba(colour.bgr[2], colour.bgr[1], colour.bgr[0], colour.stitched ? 255 : 0);
        });
        box = fitted;
        return bitmap;
    } catch (const std::bad_alloc &) {
        return nullptr;
    } catch (const std::invalid_argument &) {
        return nullptr;
    }
}

} // namespace

std::unique_ptr<QImage> CreateChartPreviewBitmap(const CLacewyn40Doc &doc, RECT &box) {
    if (!doc.StitchImage())
        return nullptr;
    return PreviewOfGrid(doc.Params(), *doc.StitchImage(), box);
}

std::unique_ptr<QImage> CreateMoveDragBitmap(const CLacewyn40Doc &doc, const CellRectToClient &toClient) {
    const CLayer *layer = doc.m_pEditedLayer;
    if (!layer || !layer->first || !toClient)
        return nullptr;
    const QRect client = toClient(layer->GetRect());
    RECT box{0, 0, client.width(), client.height()};
    return PreviewOfGrid(doc.Params(), *layer->first, box);
}

} // namespace lacewyn
