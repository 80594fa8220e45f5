/*
 * Serves an in-memory picture to a writer that asks for its size, format, palette, resolution and
 * rows one call at a time. The constructor makes pixels_ from the picture, GetRow copies out of
 * it, and the destructor deletes it. Without a picture the queries return 1 and leave their
 * outputs untouched; on success they return 0.
 */
#include <lacewyn/input/sinks.h>

#include <wahelpers/wa_helpers.h>

#include <cstring>

CWriteFileWA::CWriteFileWA(KvWA2000::ReadWriteWA *picture) : picture_(picture) {
    if (picture_)
        pixels_ = WAPixCreate(picture, 0);
}

CWriteFileWA::~CWriteFileWA() {
    WAPixDelete(pixels_);
}

int CWriteFileWA::Reserved1(int *value) const {
    if (!picture_)
        return 1;
    *value = 1;
    return 0;
}

int CWriteFileWA::Reserved2(int, int *value) const {
    return Reserved1(value);
}

int CWriteFileWA::GetSize(int, int, int *width, int *height) const {
    if (!picture_)
        return 1;
    *width = picture_->GetW();
    *height = picture_->GetH();
    return 0;
}

int CWriteFileWA::GetFormat(int, int, int *format) const {
    if (!picture_)
        return 1;
    *format = picture_->GetType();
    return 0;
}

int CWriteFileWA::GetPalette(int, int, uint8_t *entries) const {
    if (!picture_)
        return 1;
    const int type = picture_->GetType();
    if (type == WA_GRAY) {
        // The grey palette is computed, not read from the picture: entry 100 becomes 100, 100,
        // 100, 0.
        for (int i = 0; i < 256; ++i) {
            uint8_t *entry = entries + i * 4;
            entry[0] = entry[1] = entry[2] = static_cast<uint8_t>(i);
            entry[3] = 0;
        }
    } else if (type < WA_GRAY) {
        // A palette has two to the power of the bit depth entries: 1 bit gives 2, 8 bits give 256,
        // which fills table. Slots past count in the caller's buffer stay as they were.
        const int count = 1 << picture_->GetBPP();
        std::array<PALETTEENTRY, 256> table{};
        picture_->GetPaletteEntries(0, static_cast<unsigned short>(count), table.data());
        for (int i = 0; i < count; ++i) {
            uint8_t *entry = entries + i * 4;
            entry[0] = table[static_cast<size_t>(i)].peRed;
            entry[1] = table[static_cast<size_t>(i)].peGreen;
            entry[2] = table[static_cast<size_t>(i)].peBlue;
            entry[3] = table[static_cast<size_t>(i)].peFlags;
        }
    }
    // Types above WA_GRAY arrive here with entries unchanged and still report success.
    return 0;
}

int CWriteFileWA::GetResolution(int, int, int *xDpi, int *yDpi) const {
    if (!picture_)
        return 1;
    *xDpi = picture_->GetXRes() & 0xFFFF;
    *yDpi = picture_->GetYRes() & 0xFFFF;
    return 0;
}

int CWriteFileWA::GetRow(int, int, int row, uint8_t *buffer) const {
    if (!picture_ || !pixels_ || !buffer || row < 0 || row >= picture_->GetH())
        return 1;
    const uint8_t *source = WAPixRowAddress(row, pixels_);
    if (!source)
        return 1;
    // The caller's buffer must hold GetBPLine() bytes.
    std::memcpy(buffer, source, static_cast<size_t>(picture_->GetBPLine()));
    return 0;
}
