#include "sane_scan.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace twain32 {
namespace {

SANE_Status ReadFrame(SANE_Handle handle, const std::atomic<bool> &cancel, std::vector<uint8_t> &data) {
    uint8_t buffer[65536];
    for (;;) {
        if (cancel)
            return SANE_STATUS_CANCELLED;
        SANE_Int got = 0;
        const SANE_Status status = sane_read(handle, buffer, sizeof buffer, &got);
        if (status == SANE_STATUS_EOF)
            return SANE_STATUS_GOOD;
        if (status != SANE_STATUS_GOOD)
            return status;
        data.insert(data.end(), buffer, buffer + got);
    }
}

// The ids of this process's threads.
std::vector<std::string> ProcessThreads() {
    std::vector<std::string> ids;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/task", error))
        ids.push_back(entry.path().filename().string());
    return ids;
}

// Backends that read through a helper thread end it in sane_cancel with an asynchronous cancel
// (SANE's thread helper). A helper cancelled inside the C library's allocator, as it starts or
// ends, keeps its lock and never ends, and sane_cancel waits for it forever. After a frame's last
// byte the helper ends by itself; after a device error it soon waits on its pipe, where a cancel
// is safe. So it is given the time to (bounded: a helper may wait for the cancel).
void LetHelperThreadsEnd(const std::vector<std::string> &before) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<std::string> now = ProcessThreads();
        if (std::ranges::all_of(now,
                                [&](const std::string &id) { return std::ranges::count(before, id) > 0; }))
            return;
        std::this_thread::sleep_for(1ms);
    }
}

int FrameChannel(SANE_Frame frame) {
    switch (frame) {
    case SANE_FRAME_RED:
        return 0;
    case SANE_FRAME_GREEN:
        return 1;
    case SANE_FRAME_BLUE:
        return 2;
    default:
        return -1;
    }
}

// Puts one single-channel frame's samples into their place of the chunky colour rows.
void InterleaveFrame(const std::vector<uint8_t> &frame, int channel, ScanImage &image, int frameRowBytes) {
    const int sampleBytes = image.depth / 8;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t *from = frame.data() + size_t(y) * frameRowBytes;
        uint8_t *to = image.rows.data() + size_t(y) * image.bytesPerRow;
        if (image.depth == 1) {
            for (int x = 0; x < image.width; ++x) {
                const bool on = from[x / 8] & (0x80 >> (x % 8));
                const int bit = x * 3 + channel;
                if (on)
                    to[bit / 8] |= uint8_t(0x80 >> (bit % 8));
            }
            continue;
        }
        for (int x = 0; x < image.width; ++x)
            std::memcpy(to + (x * 3 + channel) * sampleBytes, from + x * sampleBytes, sampleBytes);
    }
}

int RowBytes(int width, int samples, int depth) {
    return (width * samples * depth + 7) / 8;
}

} // namespace

SANE_Status ReadScan(SANE_Handle handle, const std::atomic<bool> &cancel, std::mutex &startGuard,
                     ScanImage &image) {
    image = {};
    bool three = false;
    for (;;) {
        SANE_Status status = SANE_STATUS_CANCELLED;
        const std::vector<std::string> threadsBefore = ProcessThreads();
        {
            const std::lock_guard started(startGuard);
            if (!cancel)
                status = sane_start(handle);
        }
        if (status != SANE_STATUS_GOOD)
            return status;
        SANE_Parameters params{};
        status = sane_get_parameters(handle, &params);
        if (status != SANE_STATUS_GOOD)
            return status;
        if (params.pixels_per_line <= 0 || params.bytes_per_line <= 0 ||
            (params.depth != 1 && params.depth != 8 && params.depth != 16))
            return SANE_STATUS_INVAL;
        std::vector<uint8_t> frame;
        status = ReadFrame(handle, cancel, frame);
        if (!cancel)
            LetHelperThreadsEnd(threadsBefore);
        if (status != SANE_STATUS_GOOD)
            return status;
        const int height = int(frame.size() / size_t(params.bytes_per_line));
        const int channel = FrameChannel(params.format);
        if (channel < 0) {
            image.width = params.pixels_per_line;
            image.height = height;
            image.depth = params.depth;
            image.samples = params.format == SANE_FRAME_RGB ? 3 : 1;
            image.bytesPerRow = RowBytes(image.width, image.samples, image.depth);
            image.rows.resize(size_t(image.bytesPerRow) * height);
            for (int y = 0; y < height; ++y)
                std::memcpy(image.rows.data() + size_t(y) * image.bytesPerRow,
                            frame.data() + size_t(y) * params.bytes_per_line, image.bytesPerRow);
        } else {
            if (!three) {
                three = true;
                image.width = params.pixels_per_line;
                image.height = height;
                image.depth = params.depth;
                image.samples = 3;
                image.bytesPerRow = RowBytes(image.width, 3, image.depth);
                image.rows.assign(size_t(image.bytesPerRow) * height, 0);
            }
            if (params.pixels_per_line != image.width || height < image.height)
                return SANE_STATUS_INVAL;
            InterleaveFrame(frame, channel, image, params.bytes_per_line);
        }
        if (params.last_frame)
            break;
    }
    if (image.samples == 1 && image.depth == 1)
        for (uint8_t &byte : image.rows)
            byte = uint8_t(~byte);
    return image.height > 0 ? SANE_STATUS_GOOD : SANE_STATUS_INVAL;
}

} // namespace twain32
