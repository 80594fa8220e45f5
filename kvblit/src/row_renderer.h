#pragma once
// Renders the rows of one rectangle: stretches the work area, composites the shown layers and
// the context mask over it, and dithers the result into the output format.
#include "row_source.h"

#include <kvblit/drawcontext.h>
#include <kvdith/dither.h>
#include <memory>
#include <optional>
#include <vector>

namespace kvblit {

class KV_BASECONTEXT;

// What a rectangle is composed as and turned into.
struct RowPlan {
    int mode = kReadRGB;
    KV_CDOPT options;
    bool dither = false;
    int outputBits = 24;
    // The work area's palette is handed to kvdith (palette images shown with layers).
    bool imagePaletteForDither = false;
};

RowPlan PlanRows(int waType, const KV_CDOPT &options, bool withLayers);

struct RowGeometry {
    KVXFORM xf; // row coordinates to work-area coordinates
    int left = 0;
    int right = 0;
    int phaseX = 0;
    int phaseY = 0;
};

class RowRenderer {
public:
    RowRenderer(const KV_BASECONTEXT &context, const KV_CDOPT &options, const RowGeometry &geometry,
                const KvWA2000::ReadWA *mask, const KDLOGPALETTE *optimisedPalette);
    RowRenderer(const RowRenderer &) = delete;
    RowRenderer &operator=(const RowRenderer &) = delete;
    ~RowRenderer();

    int outputBits() const { return plan_.outputBits; }
    // True when a row's output depends on more than the work-area row it shows.
    bool rowDependent() const { return dither_ != nullptr || mask_.has_value() || !layers_.empty(); }
    // The work-area row that window row y shows.
    int WorkAreaRow(int y) const { return image_.MapRow(geometry_.xf.GetYFactor(), y); }
    void RenderRow(int y, BYTE *output);
    // The composed row of window row y read in place from the work area, when composing would
    // only copy it; else null.
    const BYTE *RowInPlace(int y);

private:
    struct LayerSource {
        std::unique_ptr<RowSource> image;
        std::unique_ptr<RowSource> mask;
        XFFACT yFactor;
    };

    void EnableMask(const KvWA2000::ReadWA &mask);
    void Compose(int y, BYTE *row);
    void CompositeLayers(int y, BYTE *row);
    void ApplyMask(int y, BYTE *row);
    void ReduceUndithered(const BYTE *composed, BYTE *output) const;

    const KV_BASECONTEXT &context_;
    RowGeometry geometry_;
    RowPlan plan_;
    int width_;
    RowSource image_;
    std::vector<LayerSource> layers_;
    std::optional<RowSource> mask_;
    KDLOGPALETTE ditherPalette_;
    KDHANDLE dither_ = nullptr;
    bool ditherRefused_ = false;
    std::vector<BYTE> source_;
    std::vector<BYTE> layerRow_;
    std::vector<BYTE> layerMask_;
    std::vector<BYTE> maskRow_;
};

} // namespace kvblit
