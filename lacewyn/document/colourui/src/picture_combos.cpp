/*
 * Combo boxes whose items show a small picture, tiled and tinted, beside their text. CPictureCmb
 * does the loading, tinting and drawing, while the stitch and canvas combos supply a starting tint
 * and a mapping from item index to bitmap id, with 0 for no picture. Pictures are rebuilt on each
 * request, so a new tint shows at the next paint.
 */
#include <lacewyn/colourui/picture_combos.h>

#include <lacewyn/colourui/stitch_button.h>
#include <lacewyn/dialogkit/colour_controls.h>
#include <lacewyn/document/model/cell_bitmaps.h>
#include <lacewyn/picture/hue_models.h>

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace lacewyn {
namespace {

constexpr int kPictureSide = 16;
constexpr size_t kPaletteOffset = 40;

} // namespace

// Replaces the bitmap's 256 palette entries with a ramp of the tint: hue and saturation stay,
// brightness rises with the entry number. For a tint whose value is 255, entry 0 gets 0, entry 128
// gets 127 and entry 255 gets 254. The pixels are untouched and act as shades.
std::optional<QImage> TintedCellPicture(int bitmapId, uint8_t red, uint8_t green, uint8_t blue) {
    std::optional<CellBitmap> bitmap = LoadCellBitmap(bitmapId);
    if (!bitmap)
        return std::nullopt;
    int hue = 0, sat = 0, value = 0;
    RgbToHsv(red, green, blue, &hue, &sat, &value);
    for (int i = 0; i < 256; ++i) {
        uint16_t r = 0, g = 0, b = 0;
        HsvToRgb(hue, sat, i * value / 256, &r, &g, &b);
        uint8_t *entry = bitmap->data() + kPaletteOffset + static_cast<size_t>(i) * 4;
        // Palette entries are stored blue first, so red and blue must not be swapped here.
        entry[0] = static_cast<uint8_t>(b);
        entry[1] = static_cast<uint8_t>(g);
        entry[2] = static_cast<uint8_t>(r);
        entry[3] = 0;
    }
    return CellBitmapImage(*bitmap);
}

CPictureCmb::CPictureCmb(uint8_t red, uint8_t green, uint8_t blue, QWidget *parent)
    : QComboBox(parent), tint_{red, green, blue} {
    SetOwnerDrawnDelegate(*this, *this);
}

QSize CPictureCmb::ItemSize(QSize textSize, int index) const {
    return {textSize.width() + TextX(index), itemHeight_};
}

void CPictureCmb::SetTint(uint8_t red, uint8_t green, uint8_t blue) {
    tint_[0] = red;
    tint_[1] = green;
    tint_[2] = blue;
    update();
}

void CPictureCmb::SetItemHeight(int height) {
    itemHeight_ = height;
    // The size hints depend on the item height, so the layout has to be told as well.
    updateGeometry();
    update();
}

std::optional<QImage> CPictureCmb::ItemPicture(int index) const {
    const int id = PictureId(index);
    return id == 0 ? std::nullopt : TintedCellPicture(id, tint_[0], tint_[1], tint_[2]);
}

int CPictureCmb::TextX(int index) const {
    // A missing bitmap has no size, so its item starts the text at the gap.
    return ItemPicture(index) ? 2 * kPictureSide + kPictureTextGap : kPictureTextGap;
}

void CPictureCmb::DrawItem(QPainter &painter, const QRect &rect, int index, bool selected) const {
    // The closed field passes currentIndex(), which is -1 when nothing is chosen.
    if (index < 0)
        return;
    const std::optional<QImage> picture = ItemPicture(index);
    // Four copies of the 16-pixel picture form a 32-pixel square, which is why the text starts at
    // 32 plus the gap.
    if (picture)
        for (const QPoint offset : {QPoint(0, 0), QPoint(kPictureSide, 0), QPoint(0, kPictureSide),
                                    QPoint(kPictureSide, kPictureSide)})
            painter.drawImage(rect.topLeft() + offset, *picture);
    const int textX = picture ? 2 * kPictureSide + kPictureTextGap : kPictureTextGap;
    const QFontMetrics metrics(painter.font());
    // Centres the text: a rectangle from 0 to 39 with 16-pixel text gives (0 + 39 + 1 - 16) / 2 =
    // 12. The ascent is added because drawText expects the baseline.
    const int top = (rect.top() + rect.bottom() + 1 - metrics.height()) / 2;
    painter.drawText(rect.left() + textX, top + metrics.ascent(), itemText(index));
    // The focus frame surrounds the picture only, so an item without one gets no frame.
    if (selected && picture) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = QRect(rect.topLeft(), QSize(2 * kPictureSide, 2 * kPictureSide));
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

QSize CPictureCmb::sizeHint() const {
    // The zero width leaves the base width alone; only the height is raised.
    return QComboBox::sizeHint().expandedTo(QSize(0, itemHeight_ + 4));
}

QSize CPictureCmb::minimumSizeHint() const {
    return QComboBox::minimumSizeHint().expandedTo(QSize(0, itemHeight_ + 4));
}

void CPictureCmb::paintEvent(QPaintEvent *) {
    PaintOwnerDrawnCombo(*this, [this](QPainter &painter, const QRect &field) {
        DrawItem(painter, field, currentIndex(), false);
    });
}

CStitchCmb::CStitchCmb(QWidget *parent) : CPictureCmb(0, 255, 255, parent) {}

int CStitchCmb::PictureId(int index) const {
    return StitchKindBitmap(index);
}

CCanvasCmb::CCanvasCmb(QWidget *parent) : CPictureCmb(0, 0, 255, parent) {}

int CCanvasCmb::PictureId(int index) const {
    // Indexes outside 0 to 5, including -1 for no choice, draw as text alone.
    return index >= 0 && index <= 5 ? CanvasTextureBitmap(index) : 0;
}

} // namespace lacewyn
