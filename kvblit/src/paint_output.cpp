/*
 * Moves finished strips onto a device by one of two routes. A device with a painter gets the strip
 * drawn by Qt; otherwise the pixels are written as table indices into the display image, after the
 * strip's colours have been matched to the display's colour table. Separately, DeviceWindow
 * exposes the device's own pixels so that rows can be rendered there without a strip.
 */
#include "paint_output.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace kvblit {

int NearestInTable(const QVector<QRgb> &table, QRgb colour) {
    // The start distance lies above the largest possible one, 3 * 255 * 255 = 195075, so the first
    // entry is always taken. An empty table gives 0.
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < table.size(); ++i) {
        const int dr = qRed(colour) - qRed(table[i]), dg = qGreen(colour) - qGreen(table[i]),
                  db = qBlue(colour) - qBlue(table[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance)
            bestDistance = d, best = i;
    }
    return best;
}

std::vector<uint8_t> RealizeOnDisplay(QImage &display, int reserved, const std::vector<QRgb> &colours,
                                      bool foreground) {
    QVector<QRgb> table = display.colorTable();
    table.resize(256);
    std::vector<uint8_t> map(colours.size());
    // Half of the reserved entries sit at each end of the table: with 20 reserved, entries 10 to
    // 245 are free.
    const int firstFree = reserved / 2, endFree = 256 - reserved / 2;
    int next = firstFree;
    for (size_t i = 0; i < colours.size(); ++i) {
        const QRgb c = colours[i] | 0xFF000000u;
        if (foreground && next < endFree) {
            // Static entries that already hold the colour are shared instead of claiming a slot.
            const int existing = table.indexOf(c);
            // A free entry at or beyond next still holds a colour from an earlier realisation and
            // may be overwritten later in this loop, so it can't be shared. Those below next were
            // claimed in this call and stay put.
            if (existing >= 0 && (existing < firstFree || existing >= endFree || existing < next)) {
                map[i] = uint8_t(existing);
                continue;
            }
            table[next] = c;
            map[i] = uint8_t(next++);
            continue;
        }
        map[i] = uint8_t(NearestInTable(table, c));
    }
    display.setColorTable(table);
    return map;
}

namespace {

// Writes a strip into an indexed display image, each pixel through the realised entry map.
void WriteIndexed(QImage &display, const QImage &strip, const QPoint &at, int reserved, bool foreground) {
    // A negative reserved count marks a display whose table must not be changed; its colours are
    // only matched.
    const bool paletteDisplay = display.format() == QImage::Format_Indexed8 && reserved >= 0;
    QImage source =
        strip.format() == QImage::Format_Indexed8 ? strip : strip.convertToFormat(QImage::Format_RGB32);
    std::vector<uint8_t> indexMap;
    if (source.format() == QImage::Format_Indexed8) {
        const QVector<QRgb> t = source.colorTable();
        const std::vector<QRgb> colours(t.begin(), t.end());
        if (paletteDisplay) {
            indexMap = RealizeOnDisplay(display, reserved, colours, foreground);
        } else {
            const QVector<QRgb> table = display.colorTable();
            for (QRgb c : colours)
                indexMap.push_back(uint8_t(NearestInTable(table, c)));
        }
    }
    // Read after RealizeOnDisplay, which may have replaced the table.
    const QVector<QRgb> table = display.colorTable();
    // A small direct-mapped memo of nearest answers for true-colour strips.
    std::vector<QRgb> memoKeys(4096, 0);
    // An answer of -1 marks an unused slot. Colours that fall on the same slot overwrite each
    // other, which costs a new search but can't give a wrong index because the full key is
    // compared.
    std::vector<int> memoAnswers(4096, -1);
    const QRect clip = QRect(at, source.size()) & display.rect();
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        for (int x = clip.left(); x <= clip.right(); ++x) {
            const int sx = x - at.x(), sy = y - at.y();
            int index;
            if (!indexMap.empty()) {
                index = indexMap[source.constScanLine(sy)[sx]];
            } else {
                const QRgb c = reinterpret_cast<const QRgb *>(source.constScanLine(sy))[sx] | 0xFF000000u;
                // The 32-bit product is shifted down to its top 12 bits, which gives a slot from 0
                // to 4095.
                const size_t slot = (c * 2654435761u) >> 20 & 4095;
                if (memoAnswers[slot] < 0 || memoKeys[slot] != c)
                    memoKeys[slot] = c, memoAnswers[slot] = NearestInTable(table, c);
                index = memoAnswers[slot];
            }
            display.setPixel(x, y, uint(index));
        }
    }
}

} // namespace

QImage DeviceWindow(const KvDC &dc, const QRect &target) {
    QPainter *p = dc.painter();
    if (!p || !p->isActive() || !p->device() || p->device()->devType() != QInternal::Image ||
        p->opacity() != 1.0)
        return {};
    auto *image = static_cast<QImage *>(p->device());
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return {};
    const QTransform t = p->deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return {};
    // Any part of target left over after removing the clip region would be hidden by the painter,
    // so direct writing is refused.
    if (p->hasClipping() && !(QRegion(target) - p->clipRegion()).isEmpty())
        return {};
    const QRect onImage = target.translated(int(t.dx()), int(t.dy()));
    if (!image->rect().contains(onImage))
        return {};
    // The painter's raster buffer is the image's own, detached memory (QPainter::begin detaches it).
    uchar *first = image->bits() + qsizetype(onImage.top()) * image->bytesPerLine() + onImage.left() * 4;
    // The window owns no pixels, so it must not outlive the device image. It is labelled RGB32
    // even over ARGB32 memory, so rows written through it need an alpha of 0xFF.
    return QImage(first, onImage.width(), onImage.height(), image->bytesPerLine(), QImage::Format_RGB32);
}

void DrawStrip(KvDC &dc, const QImage &strip, int width, int height, const QRect &target,
               int forceBackground) {
    if (QPainter *p = dc.painter()) {
        p->save();
        // Source mode replaces the device pixels instead of blending with them; save and restore
        // keep the caller's painter state.
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(target.topLeft(), strip, QRect(0, 0, width, height));
        p->restore();
        return;
    }
    // The indexed route draws the whole image it is given, so a larger strip is cropped first.
    const QImage shown =
        strip.width() == width && strip.height() == height ? strip : strip.copy(0, 0, width, height);
    WriteIndexed(*dc.image(), shown, target.topLeft(), dc.isPaletteDevice() ? dc.reserved() : -1,
                 forceBackground == 0);
}

} // namespace kvblit
