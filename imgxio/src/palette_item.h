#pragma once
// CPaletteItem: one thumbnail of the browser's database, the picture's last-write time when it
// was made and a bottom-up 24-bit DIB of at most 120 x 90 pixels (or none).
#include <cstdint>
#include <string>
#include <vector>

class QImage;

namespace lacewyn {
class Archive;
}

namespace imgxio {

inline constexpr int BrowserCellWidth = 140;
inline constexpr int BrowserCellHeight = 120;
inline constexpr int ThumbMaxWidth = 120;
inline constexpr int ThumbMaxHeight = 90;

class CPaletteItem {
public:
    CPaletteItem() = default;
    // Reads the picture and makes its thumbnail; an unreadable one leaves none.
    explicit CPaletteItem(const std::string &path);

    // Stores or loads the time, size and DIB; loading refuses sizes beyond the thumbnail box and
    // a DIB header that does not describe the thumbnail (lacewyn::ArchiveException).
    void Serialize(lacewyn::Archive &archive);

    bool HasThumbnail() const { return !dib_.empty(); }
    // The thumbnail as an image (null without one).
    QImage Thumbnail() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t> &Dib() const { return dib_; }

    uint64_t fileTime = 0;
    bool selected = false;

private:
    std::vector<uint8_t> dib_; // 40-byte header and rows
    int width_ = 0, height_ = 0;
};

// The thumbnail size of a w x h picture: 120 wide when it is relatively wider than 120 x 90,
// else 90 high; each side at least 1, so a 1000 x 1 line still gets a thumbnail.
void FitThumbnail(int w, int h, int &thumbWidth, int &thumbHeight);

} // namespace imgxio
