#pragma once
// The feathering state of one fragment. While the worker runs, only the worker touches it
// (apart from the abort flag); callers join the worker before reading or replacing anything.
#include "record.h"

#include <kvwa/work_area.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace kvfrg {

// The worker's scratch buffer; accessors hold a reference, so a later feathering that finds
// the buffer still in use makes a fresh one instead of changing it under them. Its bytes are
// not zeroed when allocated: the worker writes every one before anything reads them.
struct FeatherBuffer {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::size_t capacity = 0;
    std::unique_ptr<uint8_t[]> bytes;

    uint8_t *Row(int y) const { return bytes.get() + std::size_t(y) * stride; }
};

struct FeatherState {
    KvWA2000::Ptr<KvWA2000::WA> source;
    VXRect sourceRect{};
    VXRect maskRect{};
    // Where the source's pixel (0, 0) lies in picture coordinates.
    POINT sourceOrigin{};
    KvWA2000::Ptr<KvWA2000::WA> result;
    bool inPlace = false;
    bool moved = false;
    std::atomic<bool> abort{false};
    std::atomic<bool> running{false};
    std::thread worker;
    std::shared_ptr<FeatherBuffer> buffer;
    // What the last finished result was made from; a request for the same needs no new blur.
    struct Finished {
        const KvWA2000::WA *source = nullptr;
        int width = 0;
        int flags = -1;
    } finished;
};

// The fragment's state, made on first use.
FeatherState &StateOf(FRAGMENT f);

// Waits for a running worker.
void WaitForWorker(FeatherState &s);

// Edge margin: width / 10, or 0 when the flags ask for a flat edge.
inline int Margin(int width, int flags) {
    return (flags & kFrgEdgeFlat) ? 0 : width / 10;
}

} // namespace kvfrg
