#pragma once
// One SANE scan read whole on a worker thread: every frame of a three-pass device is put
// together into chunky rows, a hand scanner's open height ends at the end of the data, and 1-bit
// grey is turned into TWAIN's convention (0 is black).
#include <sane/sane.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace twain32 {

struct ScanImage {
    int width = 0;
    int height = 0;
    int samples = 1;     // 1 grey, 3 colour
    int depth = 8;       // bits per sample: 1, 8 or 16
    int bytesPerRow = 0; // rows are packed, top row first
    double dpi = 0;
    std::vector<uint8_t> rows;
};

// Reads one scan from handle; stops early when cancel turns true. SANE_STATUS_GOOD with the
// image, else the status that ended it (SANE_STATUS_CANCELLED after cancel). Every sane_start
// runs under startGuard, which the cancelling thread holds around its sane_cancel: a cancel in
// the middle of a start would find the device's reader not yet made and leave it running.
SANE_Status ReadScan(SANE_Handle handle, const std::atomic<bool> &cancel, std::mutex &startGuard,
                     ScanImage &image);

} // namespace twain32
