#pragma once
// A small button showing one stitch kind in shades of one floss colour.
#include <lacewyn/dialogkit/floss_buttons.h>
#include <lacewyn/document/model/cell_bitmaps.h>

#include <QImage>
#include <QPushButton>

#include <memory>

namespace lacewyn {

// The 16 x 16 picture of a stored cell bitmap, rows top-down, each pixel its palette entry.
QImage CellBitmapImage(const CellBitmap &bitmap);
// The kind's cell picture with its own palette, as the chart draws it; null when the resource is
// missing.
QImage StitchKindPicture(int kind);
// Replaces the bitmap's palette by a ramp of the colour: entry i takes the colour's hue and
// saturation at value (or lightness) i, converted back with the colour's own hue model.
void TintCellBitmap(CellBitmap &bitmap, uint8_t red, uint8_t green, uint8_t blue);

class __attribute__((visibility("default"))) CStitchButton : public CurrentFlossButton {
    Q_OBJECT
public:
    explicit CStitchButton(QWidget *parent = nullptr);
    ~CStitchButton() override;

    // Loads the kind's bitmap (the full cross for kinds outside 1-24) with its own palette.
    void SetStitchKind(int kind);
    int GetStitchKind() const { return kind_; }
    // Tints the loaded bitmap; set the kind first.
    void SetColor(uint8_t red, uint8_t green, uint8_t blue);
    const CellBitmap &Image() const { return *image_; }
    // The current floss's kind in its colour.
    void SetFloss(const CurrentFloss &floss) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<CellBitmap> image_;
    int kind_ = 0;
};

} // namespace lacewyn
