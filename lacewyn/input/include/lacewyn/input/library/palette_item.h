#pragma once
// The thumbnails of the stored-piece library: a project item holds a small picture of the
// project's chart and its size as the label; a blackwork item holds the project's back stitches
// scaled into the thumbnail box. Both are stored in the thumbnail cache with their own class
// names, so the record layout here is a file format.
#include <lacewyn/document/model/stitch_elements.h>

#include <platform/win32/records.h>

#include <QByteArray>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QPainter;

namespace lacewyn {

class Archive;

// The thumbnail box every item, DIB buffer and cache record is made for.
inline constexpr int kLibraryThumbWidth = 115;
inline constexpr int kLibraryThumbHeight = 85;
// (3 x 115 + 4) x 85 + 40: the buffer and every stored DIB have exactly this length.
inline constexpr uint32_t kLibraryDibBytes = 29705;
inline constexpr int kDibHeaderBytes = 40;

// Where an item's parts lie, relative to the item's top left corner. The standard layout is
// 127 x 117 with the picture at (6, 6)-(121, 91) and the label in the bottom 20 pixels; the
// two-thirds size shrinks the box, and the compact layout is a 300-pixel row with the label to
// the right of the picture.
struct ItemLayout {
    bool smallItems = false;
    bool compact = false;
    bool shadow = false;

    QSize BoxSize() const;
    QSize ItemSize() const;
    // The grid cell an item takes: 144 x 127 in the standard layout.
    QSize CellSize() const;
    QRect PictureRect() const;
    QRect LabelRect() const;
};

// An item's picture bytes: a buffer of their own for a thumbnail just made, or a slice of the
// cache file's bytes, read once and shared by every item read from them (a few hundred pictures
// are about 9 MB, which copying item by item would read three times over).
class DibBytes {
public:
    DibBytes() = default;
    // The bytes of whole from offset, sharing whole's data, which must be its own (not raw data).
    DibBytes(const QByteArray &whole, qsizetype offset, qsizetype size);

    std::span<const uint8_t> Bytes() const { return bytes_; }
    const uint8_t *data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

private:
    QByteArray owner_;
    std::span<const uint8_t> bytes_;
};

class CPaletteItem {
public:
    static constexpr char kClassName[] = "CPaletteItem";

    CPaletteItem() = default;
    virtual ~CPaletteItem() = default;
    CPaletteItem(const CPaletteItem &) = delete;
    CPaletteItem &operator=(const CPaletteItem &) = delete;

    virtual const char *ClassName() const { return kClassName; }
    // Makes the thumbnail of the project file at path. A project item never fails (an unreadable
    // file gets the grey box and the size 0 x 0); a blackwork item throws for a file it cannot read
    // or a project without a chart.
    virtual void CreateThumbnail(const QString &path);
    // The picture in box, the thumbnail box scaled to the layout's size: a project's picture at its
    // fitted size, centred.
    virtual void DrawPicture(QPainter &painter, const QRect &box) const;

    // The record after the object's class tag; reading checks every size first and throws
    // ArchiveException for a record that cannot be right. source, when given, holds the bytes
    // the archive reads (its device is a QBuffer over them): the picture then shares them.
    void Serialize(Archive &archive, const QByteArray *source = nullptr);

    // "<width>x<height>" for an item with a picture, else empty.
    QString LabelText() const;
    bool HasDib() const { return !dib.empty(); }
    // The fitted size of the stored picture; empty without one.
    QSize DibSize() const;

    QString path;
    // 0, 0, project width, project height once the thumbnail is made.
    RECT size{0, 0, 0, 0};
    // kLibraryDibBytes bytes: the 40-byte header, then bottom-up 24-bit rows; empty without one.
    DibBytes dib;
    CBSObArray backStitches;
    bool selected = false;
    // Where the label was drawn last, in the grid's coordinates.
    QRect labelRect;
};

class CPaletteItemBS : public CPaletteItem {
public:
    static constexpr char kClassName[] = "CPaletteItemBS";

    const char *ClassName() const override { return kClassName; }
    void CreateThumbnail(const QString &path) override;
    // The back stitches as lines in one colour: the cache keeps no flosses.
    void DrawPicture(QPainter &painter, const QRect &box) const override;
};

// The back stitches' box for a chart of width x height stitches: the thumbnail box fitted to its
// aspect and centred; throws InvalidArgument for a chart without area.
RECT FitBlackworkBox(int width, int height);

// A new item of the kind named by className, or null for any other name.
std::unique_ptr<CPaletteItem> MakePaletteItem(const std::string &className);

} // namespace lacewyn
