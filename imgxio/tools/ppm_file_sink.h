#pragma once
// A sink that writes 24-bit rows straight into a binary P6 file as imgxio hands them over, so the
// picture is never held whole: every row has its fixed place in the file. The file replaces its
// target only once every row is in.
#include <imgxio/imgxio.h>

#include <platform/atomicfile/atomic_file.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <sys/types.h>

class PpmFileSink final : public CAbstractReadWA {
public:
    explicit PpmFileSink(std::string target);
    int SetSize(int, int, int width, int height) override;
    int SetFormat(int, int, int format) override;
    int SetPalette(int, int, const uint8_t *, int) override { return 0; }
    int SetResolution(int, int, int, int) override { return 0; }
    int PutRow(int, int, int row, const uint8_t *data) override;
    int PutAlphaRow(int, int, int, const uint8_t *) override { return 0; }
    int SetAlpha(int, int, int) override { return 0; }

    // Puts the file in place; false when a row is missing or a write failed.
    bool Finish();

private:
    std::string target_;
    std::optional<platform::AtomicFile> file_;
    int width_ = 0, height_ = 0, rowsPut_ = 0;
    // About as much as a disk takes in one request; rows are far smaller.
    static constexpr size_t kGatheredBytes = 256 * 1024;
    // Writes the gathered rows at their place; false when the write failed.
    bool Flush();

    int64_t headerBytes_ = 0;
    std::unique_ptr<uint8_t[]> pending_;
    size_t pendingCapacity_ = 0;
    size_t pendingBytes_ = 0;
    off_t pendingOffset_ = 0;
    bool failed_ = false;
};
