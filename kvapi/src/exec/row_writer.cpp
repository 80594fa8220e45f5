/*
 * Prepares a writer for one output rectangle and then blends rows of processed values into it.
 * Create settles everything that stays the same between rows: accessors, edge sources, visible
 * columns and the blend routine. Write then reads the row's edge weights, updates the optional
 * mask and passes pointers for the visible columns to the routine. Value and edge rows are indexed
 * from the rectangle's left side, even where that lies outside the output.
 */
#include "row_writer.h"

#include "host_calls.h"

#include <algorithm>
#include <new>

using KvWA2000::WA;
using namespace kvapi::exec;

namespace {

// Transparency of a processed value, 0 to 255.
unsigned ValueTransparency(const void *values, int index, int valueSize) {
    // Wide values keep transparency in their top 16 bits, which can exceed 255. The limit makes
    // 256 count as 255, where cutting it to a byte would give 0.
    if (valueSize == 8) {
        const uint64_t v = static_cast<const uint64_t *>(values)[index];
        return std::min<unsigned>(static_cast<unsigned>(v >> 48), 255);
    }
    return static_cast<const uint32_t *>(values)[index] >> 24;
}

bool IsNoResult(const void *values, int index, int valueSize) {
    return valueSize == 8 ? static_cast<const uint64_t *>(values)[index] == kKvNoResult64
                          : static_cast<const uint32_t *>(values)[index] == kKvNoResult32;
}

} // namespace

// The error code is set ahead of each stage, so a plain return reports the right one: bad argument
// during the first checks, then out of memory, which also covers exceptions. It becomes 0 only
// when the writer is complete.
std::unique_ptr<KV_ROWWRITER> KV_ROWWRITER::Create(const WriterSettings &settings, int &error) {
    error = kKvErrBadArgument;
    WA *output = settings.output;
    if (!output)
        return nullptr;
    const WAINFO info = output->GetInfo();
    // One row number and one column range serve both output and coverage, so their sizes must
    // match.
    if (settings.coverage && (settings.coverage->GetW() != info.width ||
                              settings.coverage->GetH() != info.height || settings.coverage->GetType() != 8))
        return nullptr;
    error = kKvErrOutOfMemory;
    std::unique_ptr<KV_ROWWRITER> writer(new (std::nothrow) KV_ROWWRITER);
    if (!writer)
        return nullptr;
    try {
        KV_ROWWRITER &w = *writer;
        w.rect_ = settings.rect;
        w.output_ = output;
        w.info_ = info;
        w.outputAccess_ = output->GetAccess();
        w.direct_ = settings.direct;
        if (settings.coverage) {
            w.coverage_ = settings.coverage;
            w.coverageAccess_ = settings.coverage->GetAccess();
        }
        if (settings.maskFragment) {
            w.mask_ = Adopt(GetMaskWA(settings.maskFragment));
            VXRect maskRect{};
            if (!w.mask_ || !GetMaskRect(settings.maskFragment, &maskRect)) {
                error = kKvErrBadArgument;
                return nullptr;
            }
            w.maskAccess_ = w.mask_->GetAccess();
            VXRectToRect(&w.maskRect_, &maskRect);
        }
        const int width = std::max(0, static_cast<int>(w.rect_.right - w.rect_.left));
        // Without a usable selection the writer stays hard, the direct setting is overridden with
        // true, and a second fragment is ignored.
        if (settings.selection && GetFragmentType(settings.selection) != FRG_EMPTY) {
            w.hard_ = false;
            // Pixels become tenths, so 3 is passed as 30; a negative smoothing counts as 0.
            const int tenths = std::max(0, settings.smoothing) * 10;
            w.edge_.reset(InitAccessToSmoothedEdge(settings.selection, &tenths));
            if (!w.edge_)
                return nullptr;
            // Sized for the whole rectangle rather than its visible part, so that index 0 is the
            // rectangle's left column.
            w.edgeRow_.resize(width);
            if (settings.second) {
                w.edge2_.reset(InitAccessToSmoothedEdge(settings.second, nullptr));
                if (!w.edge2_)
                    return nullptr;
                w.edge2Row_.resize(width);
            }
        } else {
            w.direct_ = true;
        }
        w.valueSize_ = ProcessedValueSize(info.type);
        w.firstColumn_ = std::max(0, static_cast<int>(w.rect_.left));
        w.endColumn_ = std::min(info.width, static_cast<int>(w.rect_.right));
        // Comes after the edges are set up, because the choice depends on edge2_ and on the final
        // direct_.
        w.routine_ =
            ChooseBlendRoutine(info.type, settings.replace, !settings.coverage, !w.edge2_, w.direct_);
        if (!w.routine_) {
            error = kKvErrBadArgument;
            return nullptr;
        }
    } catch (...) {
        return nullptr;
    }
    error = 0;
    return writer;
}

bool KV_ROWWRITER::Write(int y, const void *values) {
    const int width = static_cast<int>(edgeRow_.size());
    if (!hard_ && width > 0) {
        // Edge rows are fetched before anything is written, so a failure here leaves mask and
        // output as they were.
        if (!GetSmoothedEdgeRow(edgeRow_.data(), y, rect_.left, width, edge_.get()))
            return false;
        if (edge2_ && !GetSmoothedEdgeRow(edge2Row_.data(), y, rect_.left, width, edge2_.get()))
            return false;
    }
    const uint8_t *edge = hard_ ? nullptr : edgeRow_.data();
    if (mask_)
        WriteMask(y, values, edge);
    // Stands after the mask step: a rectangle with no columns in the output can still fill the
    // mask.
    if (endColumn_ <= firstColumn_)
        return true;
    uint8_t *out = outputAccess_->GetWriteRow(y);
    uint8_t *coverage = coverageAccess_ ? coverageAccess_->GetWriteRow(y) : nullptr;
    if (!out || (coverageAccess_ && !coverage))
        return false;
    // With left = -5 the first column is 0 and skip is 5, so the values and both edge rows start
    // at their sixth entry.
    const int skip = firstColumn_ - rect_.left;
    const BlendRow row{out,
                       coverage,
                       static_cast<const uint8_t *>(values) + static_cast<ptrdiff_t>(skip) * valueSize_,
                       edge ? edge + skip : nullptr,
                       edge2_ ? edge2Row_.data() + skip : nullptr,
                       firstColumn_,
                       endColumn_ - firstColumn_};
    routine_(row);
    return true;
}

// Each pixel's coverage goes to the mask, except where the edge leaves the pixel alone or the
// value has no result.
void KV_ROWWRITER::WriteMask(int y, const void *values, const uint8_t *edge) {
    if (y < maskRect_.top || y >= maskRect_.bottom)
        return;
    const int maskWidth = mask_->GetW();
    const int first = std::max({int(rect_.left), int(maskRect_.left), 0});
    // Columns are in output coordinates and are limited to the rectangle, the mask's rectangle and
    // the mask's real width. The mask's own rows and columns count from the top left of maskRect_.
    const int end = std::min({int(rect_.right), int(maskRect_.right), int(maskRect_.left) + maskWidth});
    uint8_t *row = first < end ? maskAccess_->GetWriteRow(y - maskRect_.top) : nullptr;
    if (!row)
        return;
    for (int x = first; x < end; ++x) {
        const int i = x - rect_.left;
        const unsigned e = edge ? edge[i] : 0;
        // Skipped pixels keep the mask byte they had.
        if (e == 255 || IsNoResult(values, i, valueSize_))
            continue;
        const unsigned t = ValueTransparency(values, i, valueSize_);
        // Edge 51 with transparency 0 gives 204; with transparency 127 it gives 204 * 128 / 255 =
        // 102.
        row[x - maskRect_.left] = static_cast<uint8_t>((255 - e) * (255 - t) / 255);
    }
}
