#include "ppm_file_sink.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

// One row's blue, green, red pixels as red, green, blue; wider registers where the processor has
// them, for the compiler's shuffles of three-byte pixels.
// Not under ThreadSanitizer: the loader runs the clones' resolver before the sanitizer is ready.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void RedFirst(const uint8_t *__restrict bgr, uint8_t *__restrict rgb, size_t bytes) {
    for (size_t x = 0; x < bytes; x += 3) {
        rgb[x] = bgr[x + 2];
        rgb[x + 1] = bgr[x + 1];
        rgb[x + 2] = bgr[x];
    }
}

} // namespace

PpmFileSink::PpmFileSink(std::string target) : target_(std::move(target)) {}

int PpmFileSink::SetSize(int, int, int width, int height) {
    if (width <= 0 || height <= 0 || file_)
        return 1;
    width_ = width;
    height_ = height;
    try {
        file_.emplace(target_);
        char header[64];
        const int length = std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", width, height);
        file_->Write(std::string_view(header, static_cast<size_t>(length)));
        headerBytes_ = length;
        // Consecutive rows are gathered and written together, a whole row at the least.
        // Left unfilled: only the part rows reach is ever touched.
        pendingCapacity_ = std::max(kGatheredBytes, static_cast<size_t>(width) * 3);
        pending_ = std::make_unique_for_overwrite<uint8_t[]>(pendingCapacity_);
    } catch (...) {
        failed_ = true;
        return 1;
    }
    return 0;
}

int PpmFileSink::SetFormat(int, int, int format) {
    failed_ = failed_ || format != kImExp24Bit;
    return 0;
}

int PpmFileSink::PutRow(int, int, int row, const uint8_t *bgr) {
    if (failed_ || !file_ || row < 0 || row >= height_)
        return failed_ = true, 1;
    const size_t line = static_cast<size_t>(width_) * 3;
    // Row 0 is the bottom row, the last in the file.
    const off_t offset = headerBytes_ + off_t(height_ - 1 - row) * off_t(line);
    if ((pendingBytes_ > 0 && offset != pendingOffset_ + off_t(pendingBytes_)) ||
        pendingBytes_ + line > pendingCapacity_)
        if (!Flush())
            return failed_ = true, 1;
    if (pendingBytes_ == 0)
        pendingOffset_ = offset;
    const size_t at = pendingBytes_;
    pendingBytes_ += line;
    RedFirst(bgr, pending_.get() + at, line);
    ++rowsPut_;
    return 0;
}

bool PpmFileSink::Flush() {
    const uint8_t *bytes = pending_.get();
    size_t left = pendingBytes_;
    off_t offset = pendingOffset_;
    while (left > 0) {
        const ssize_t written = ::pwrite(file_->Descriptor(), bytes, left, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        left -= static_cast<size_t>(written);
        offset += written;
    }
    pendingBytes_ = 0;
    return true;
}

bool PpmFileSink::Finish() {
    if (failed_ || !file_ || rowsPut_ != height_ || !Flush())
        return false;
    try {
        file_->Commit();
    } catch (...) {
        return false;
    }
    return true;
}
