#pragma once
// The processed-row writer: one output, one rectangle, one selection with its feathered edge.
#include "blend_routines.h"

#include <kvapi_exec.h>
#include <kvfrg/kvfrg.h>
#include <kvwa/work_area.h>

#include <memory>
#include <vector>

namespace kvapi::exec {

// Owns a smoothed-edge accessor.
struct EdgeAccessorDeleter {
    void operator()(SmoothEdgeAccessor *accessor) const { FreeAccessToSmoothedEdge(accessor); }
};
using EdgeAccessorPtr = std::unique_ptr<SmoothEdgeAccessor, EdgeAccessorDeleter>;

struct WriterSettings {
    KvWA2000::WA *output = nullptr;
    FRAGMENT selection = nullptr; // null or empty: no edge
    RECT rect{};
    FRAGMENT maskFragment = nullptr; // its mask receives each pixel's coverage
    int smoothing = 0;               // pixels
    FRAGMENT second = nullptr;
    bool direct = false;
    bool replace = false;
    KvWA2000::WA *coverage = nullptr; // 8-bit, the output's size
};

} // namespace kvapi::exec

struct KV_ROWWRITER {
    // Null with *error 256 (bad arguments) or 16 (memory).
    static std::unique_ptr<KV_ROWWRITER> Create(const kvapi::exec::WriterSettings &settings, int &error);

    // False when an edge row or an output row cannot be had; the row is then not written.
    bool Write(int y, const void *values);
    SmoothEdgeAccessor *Edge() const { return edge_.get(); }
    const RECT &Rect() const { return rect_; }
    bool Hard() const { return hard_; }

private:
    KV_ROWWRITER() = default;
    void WriteMask(int y, const void *values, const uint8_t *edge);

    RECT rect_{};
    RECT maskRect_{};
    KvWA2000::Ptr<KvWA2000::WA> output_;
    WAINFO info_{};
    KvWA2000::Ptr<KvWA2000::ReadWA::Access> outputAccess_;
    KvWA2000::Ptr<KvWA2000::WA> mask_;
    KvWA2000::Ptr<KvWA2000::ReadWA::Access> maskAccess_;
    bool hard_ = true;
    kvapi::exec::EdgeAccessorPtr edge_;
    std::vector<uint8_t> edgeRow_;
    bool direct_ = true;
    KvWA2000::Ptr<KvWA2000::WA> coverage_;
    KvWA2000::Ptr<KvWA2000::ReadWA::Access> coverageAccess_;
    kvapi::exec::EdgeAccessorPtr edge2_;
    std::vector<uint8_t> edge2Row_;
    int valueSize_ = 4;
    // The written columns: the rectangle within the output.
    int firstColumn_ = 0;
    int endColumn_ = 0;
    kvapi::exec::BlendRoutine routine_ = nullptr;
};
