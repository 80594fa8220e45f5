/*
 * Draws a chart grid into a bottom-up 24-bit buffer: the box is fitted to the grid, the room
 * checked, and each sampled cell colour stored as three bytes.
 */
#include "chart_sampling.h"

#include <lacewyn/render/thumbnails/thumbnails.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

void RenderChartColors(const CLacewyn40Doc &doc, const KvWA2000::ReadWA &grid, RECT &box,
                       std::span<uint8_t> buffer) {
    // Fitted in a copy, so a grid without area or a short buffer throws before the caller's box
    // changes.
    RECT fitted = box;
    FitThumbnailBox(fitted, grid.GetW(), grid.GetH());
    const int width = fitted.right - fitted.left, height = fitted.bottom - fitted.top;
    CheckThumbnailRoom(buffer, width, height);
    box = fitted;
    const std::size_t stride = ThumbnailStride(width);
    SampleChart(doc.Params(), grid, width, height, [&](int i, int j, const CellColour &colour) {
        // Rows start at padded strides: 5 pixels take 15 bytes but a stride of 16.
        uint8_t *out = buffer.data() + stride * static_cast<std::size_t>(i) + 3 * static_cast<std::size_t>(j);
        out[0] = colour.bgr[0];
        out[1] = colour.bgr[1];
        out[2] = colour.bgr[2];
    });
}

void RenderChartThumbnail(const CLacewyn40Doc &doc, RECT &box, std::span<uint8_t> buffer) {
    if (!doc.StitchImage())
        throw InvalidArgument("document has no chart");
    RenderChartColors(doc, *doc.StitchImage(), box, buffer);
}

} // namespace lacewyn
