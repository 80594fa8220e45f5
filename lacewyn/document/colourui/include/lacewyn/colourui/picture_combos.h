#pragma once
// The owner-drawn combos of stitch kinds and canvas kinds: each item shows its 16 x 16 picture,
// tinted with the combo's colour, as a 2 x 2 block before its text. Every item, and the
// selection field, is one fixed height.
#include <lacewyn/dialogkit/colour_controls.h>

#include <QComboBox>
#include <QImage>

#include <cstdint>
#include <optional>

namespace lacewyn {

// The picture of a cell bitmap tinted with a colour: pixel value i shows the colour's hue and
// saturation at value i x v div 256. Empty when the program holds no bitmap of that id.
std::optional<QImage> TintedCellPicture(int bitmapId, uint8_t red, uint8_t green, uint8_t blue);

class __attribute__((visibility("default"))) CPictureCmb : public QComboBox, public OwnerDrawnItems {
    Q_OBJECT
public:
    static constexpr int kDefaultItemHeight = 32;
    static constexpr int kPictureTextGap = 6;

    // The bitmap id an item shows, or 0 for none.
    virtual int PictureId(int index) const = 0;
    // Sets the tint and repaints.
    void SetTint(uint8_t red, uint8_t green, uint8_t blue);
    uint8_t TintRed() const { return tint_[0]; }
    uint8_t TintGreen() const { return tint_[1]; }
    uint8_t TintBlue() const { return tint_[2]; }
    void SetItemHeight(int height);
    int ItemHeight() const { return itemHeight_; }

    // The item's tinted picture; empty when it has none or its bitmap is missing.
    std::optional<QImage> ItemPicture(int index) const;
    // The x of an item's text: after the 2 x 2 picture block, or at the gap without a picture.
    int TextX(int index) const;
    // Draws item index into rect as the list and the selection field show it.
    void DrawItem(QPainter &painter, const QRect &rect, int index, bool selected) const override;
    QSize ItemSize(QSize textSize, int index) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    CPictureCmb(uint8_t red, uint8_t green, uint8_t blue, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;

private:
    uint8_t tint_[3];
    int itemHeight_ = kDefaultItemHeight;
};

// The stitch kinds 0-24; items outside the table show the full cross.
class __attribute__((visibility("default"))) CStitchCmb : public CPictureCmb {
    Q_OBJECT
public:
    explicit CStitchCmb(QWidget *parent = nullptr);
    int PictureId(int index) const override;
};

// The canvas kinds 0-5; other items show no picture.
class __attribute__((visibility("default"))) CCanvasCmb : public CPictureCmb {
    Q_OBJECT
public:
    explicit CCanvasCmb(QWidget *parent = nullptr);
    int PictureId(int index) const override;
};

} // namespace lacewyn
