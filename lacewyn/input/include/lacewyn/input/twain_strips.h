#pragma once
// A memory transfer's strips turned into a work area: the layout of the image information
// chooses how samples are read and how the work area's rows are written, once per image.
#include <kvwa/kvwa.h>
#include <platform/twain/twain.h>

#include <memory>

namespace lacewyn {

class TwainStripStore {
public:
    // The work area for info (with the source's palette for a palette image); null with the
    // text of the failure in *error when the layout has none.
    static std::unique_ptr<TwainStripStore> Create(const TW_IMAGEINFO &info, const TW_PALETTE8 *palette,
                                                   bool rgb, const char **error);
    ~TwainStripStore();
    TwainStripStore(const TwainStripStore &) = delete;
    TwainStripStore &operator=(const TwainStripStore &) = delete;

    // Stores one strip; null, or the text of a failure. Every field is checked before use.
    const char *Store(const TW_IMAGEMEMXFER &strip);

    // The work area with its reference, for the caller to keep; and the picture message's type
    // code (1 black-and-white, 8 grey, 4 or 2 palette, 16 otherwise).
    KvWA2000::ReadWriteWA *Release();
    int MessageType() const { return messageType_; }
    int WorkAreaType() const { return waType_; }

    enum class Reader;
    enum class Writer;

private:
    TwainStripStore() = default;

    TW_IMAGEINFO info_{};
    KvWA2000::ReadWriteWA *wa_ = nullptr;
    int waType_ = 0;
    int messageType_ = 0;
    Reader reader_{};
    Writer writer_{};
    bool wide_ = false;
    int fieldBits_[3]{};
    unsigned char palette_[768]{};
};

inline constexpr const char *kTwainOutOfMemory = "Out of memory.   ";
inline constexpr const char *kTwainIncompatible = "Incompatible TWAIN Source.   ";
inline constexpr const char *kTwainCompressed = "Can't read compressed data.   ";

} // namespace lacewyn
