/*
 * Collects a picture sent row by row into a new work area. Size, type and palette are stored until
 * the first PutRow creates the picture and its pixel accessor; later rows are copied straight in,
 * and TakePicture hands the result over. Until then the sink holds the reference from creation,
 * which takerReferenceHeld_ records, and Reset releases it if nobody took the picture.
 */
#include <lacewyn/input/sinks.h>

#include <kvwa/prepare_fill.h>
#include <wahelpers/wa_helpers.h>

#include <algorithm>
#include <cstring>

CReadFileWA::~CReadFileWA() {
    Reset();
}

void CReadFileWA::Reset() {
    // The accessor goes first, before the picture whose pixels it addresses.
    WAPixDelete(pixels_);
    pixels_ = nullptr;
    // A picture nobody took goes with the sink.
    if (takerReferenceHeld_)
        picture_->Release();
    takerReferenceHeld_ = false;
    picture_ = nullptr;
}

int CReadFileWA::SetSize(int, int, int width, int height) {
    width_ = width;
    height_ = height;
    return 0;
}

int CReadFileWA::SetFormat(int, int, int format) {
    type_ = format;
    // The size came first: the picture's memory is readied while the reader works to its rows.
    if (!picture_ && width_ > 0 && height_ > 0)
        KvWA2000::PrepareToFill(type_, width_, height_);
    return 0;
}

int CReadFileWA::SetPalette(int, int, const uint8_t *entries, int count) {
    paletteCount_ = entries ? std::clamp(count, 0, 256) : 0;
    // Cleared first, so that a shorter palette does not keep entries of an earlier, longer one.
    palette_.fill(0);
    if (paletteCount_ > 0)
        std::memcpy(palette_.data(), entries, static_cast<size_t>(paletteCount_) * 4);
    return 0;
}

int CReadFileWA::SetResolution(int, int, int xDpi, int yDpi) {
    xDpi_ = xDpi;
    yDpi_ = yDpi;
    return 0;
}

bool CReadFileWA::CreatePicture() {
    rowBytes_ = lacewyn::input::SinkRowBytes(type_, width_);
    if (rowBytes_ == 0 || height_ < 1)
        return false;
    std::array<char, 768> planes{};
    const bool indexed = type_ == WA_1BIT || type_ == WA_4BIT || type_ == WA_8BIT;
    // Four-byte entries are split into three planes of 256: the second component of entry 5 moves
    // from palette_[21] to planes[261].
    for (int i = 0; indexed && i < paletteCount_; ++i)
        for (int c = 0; c < 3; ++c)
            planes[static_cast<size_t>(c * 256 + i)] =
                static_cast<char>(palette_[static_cast<size_t>(i * 4 + c)]);
    KvWA2000::ReadWriteWA *created = WACreate(type_, width_, height_, indexed ? planes.data() : nullptr);
    if (!created)
        return false;
    picture_ = created;
    // Set before the accessor is made, so that a failure there still lets Reset release the
    // picture.
    takerReferenceHeld_ = true;
    pixels_ = WAPixCreate(created, 1);
    return pixels_ != nullptr;
}

int CReadFileWA::PutRow(int, int, int row, const uint8_t *data) {
    if (creationFailed_ || !data)
        return 1;
    if (!picture_ && !CreatePicture()) {
        // Remembered so that later rows are refused at once instead of trying the creation again.
        creationFailed_ = true;
        Reset();
        return 1;
    }
    if (row < 0 || row >= height_)
        return 1;
    uint8_t *target = WAPixRowAddress(row, pixels_);
    if (!target)
        return 1;
    std::memcpy(target, data, static_cast<size_t>(rowBytes_));
    return 0;
}

KvWA2000::Ptr<KvWA2000::ReadWriteWA> CReadFileWA::TakePicture() {
    // The copy is made before the release, so that the picture keeps a holder. A repeated call
    // returns the same picture and releases nothing more.
    KvWA2000::Ptr<KvWA2000::ReadWriteWA> taken = picture_;
    if (takerReferenceHeld_) {
        takerReferenceHeld_ = false;
        picture_->Release();
    }
    return taken;
}
