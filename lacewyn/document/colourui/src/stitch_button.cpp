/*
 * Turns 16 by 16 cell bitmaps with a 256-colour palette into images and tints them for a button.
 * Tinting rewrites the palette alone, so the pixels keep their indices and the shape stays. The
 * button owns one bitmap, which a stitch kind replaces and a colour tints, and converts it anew at
 * each paint.
 */
#include <lacewyn/colourui/stitch_button.h>

#include <lacewyn/dialogkit/colour_controls.h>
#include <lacewyn/picture/hue_models.h>

#include <QPainter>

namespace lacewyn {
namespace {

constexpr int kSide = 16;
constexpr size_t kPaletteOffset = 40;
// The pixels start at 40 + 1024 = 1064, and 256 of them follow, so a bitmap needs at least 1320
// bytes.
constexpr size_t kPixelOffset = kPaletteOffset + 256 * 4;

} // namespace

QImage CellBitmapImage(const CellBitmap &bitmap) {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
        // Rows are stored bottom up: y = 0 reads stored row 15, at 1064 + 15 * 16 = 1304.
        const uint8_t *row = bitmap.data() + kPixelOffset + static_cast<size_t>(kSide - 1 - y) * kSide;
        for (int x = 0; x < kSide; ++x) {
            const uint8_t *entry = bitmap.data() + kPaletteOffset + static_cast<size_t>(row[x]) * 4;
            // A palette entry holds blue, green, red and a fourth byte that is not read here.
            image.setPixel(x, y, qRgb(entry[2], entry[1], entry[0]));
        }
    }
    return image;
}

QImage StitchKindPicture(int kind) {
    const std::optional<CellBitmap> bitmap = LoadCellBitmap(StitchKindBitmap(kind));
    return bitmap ? CellBitmapImage(*bitmap) : QImage();
}

void TintCellBitmap(CellBitmap &bitmap, uint8_t red, uint8_t green, uint8_t blue) {
    HueTriple triple = RgbToHueTriple(red, green, blue);
    for (int i = 0; i < 256; ++i) {
        // The first two components stay those of the given colour and the third becomes the
        // entry's index, so the old palette does not matter and tints do not add up.
        triple.third = i;
        int r = 0, g = 0, b = 0;
        HueTripleToRgb(triple, &r, &g, &b);
        uint8_t *entry = bitmap.data() + kPaletteOffset + static_cast<size_t>(i) * 4;
        entry[0] = static_cast<uint8_t>(b);
        entry[1] = static_cast<uint8_t>(g);
        entry[2] = static_cast<uint8_t>(r);
        entry[3] = 0;
    }
}

CStitchButton::CStitchButton(QWidget *parent)
    : CurrentFlossButton(parent), image_(std::make_unique<CellBitmap>()) {
    SetStitchKind(0);
}

CStitchButton::~CStitchButton() = default;

void CStitchButton::SetStitchKind(int kind) {
    kind_ = kind;
    if (const std::optional<CellBitmap> bitmap = LoadCellBitmap(StitchKindBitmap(kind)))
        *image_ = *bitmap; // a missing resource keeps the previous picture
    update();
}

void CStitchButton::SetColor(uint8_t red, uint8_t green, uint8_t blue) {
    TintCellBitmap(*image_, red, green, blue);
    update();
}

void CStitchButton::SetFloss(const CurrentFloss &floss) {
    // The kind has to come first, because loading its bitmap also replaces the palette and would
    // wipe out the tint.
    SetStitchKind(floss.stitchKind);
    SetColor(static_cast<uint8_t>(floss.colour.red()), static_cast<uint8_t>(floss.colour.green()),
             static_cast<uint8_t>(floss.colour.blue()));
}

void CStitchButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (isEnabled())
        painter.drawImage(inner, CellBitmapImage(*image_));
    else
        painter.fillRect(inner, QColor(128, 128, 128));
    DrawSunkenOuterEdge(painter, rect());
}

} // namespace lacewyn
