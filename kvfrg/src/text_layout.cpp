/*
 * Measures a string in a logical font and draws it into mask rows through a temporary Qt image.
 * Both steps build the same layout, so the box and the glyphs agree on font and size. Each returns
 * false unless it runs on the thread of a QGuiApplication. The text lies in the rows from y minus
 * its height to y - 1, with its top on the highest of them, because mask rows run bottom-up.
 */
#include "text_layout.h"

#include <platform/gdi/logfont.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace kvfrg {

namespace {

// The rotation uses this value of pi, so bounds agree with the program's own measurements.
constexpr double kPi = 3.14159;

struct Layout {
    QFont font;
    QString text;
    QSize size;
    int averageWidth;
};

Layout LayoutOf(const LOGFONTA &lf, const char *text) {
    Layout layout{platform::FontFromLogFont(lf), QString::fromUtf8(text ? text : ""), {}, 0};
    const QFontMetrics metrics(layout.font);
    layout.size = metrics.size(0, layout.text);
    layout.averageWidth = metrics.averageCharWidth();
    return layout;
}

} // namespace

bool TextAvailable() {
    // The cast gives null when there is no application, which stops the test before thread() is
    // called on it.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool MeasureText(const LOGFONTA &lf, const char *text, int x, int y, VXRect *box) {
    if (!TextAvailable())
        return false;
    const Layout layout = LayoutOf(lf, text);
    // An average width of 9 pads by 3 on either side, making the box 6 wider than the text.
    const int pad = layout.averageWidth / 3;
    const int cx = layout.size.width(), cy = layout.size.height();
    const VXRect plain{x - pad, y - cy, cx + 2 * pad, cy};
    if (lf.lfEscapement == 0) {
        *box = plain;
        return true;
    }
    // The escapement counts tenths of a degree, so 900 becomes half of kPi.
    const double angle = lf.lfEscapement / 1800.0 * kPi;
    const double px = plain.x, py = double(plain.y) + plain.height;
    const double hx = plain.height * std::sin(angle), hy = -plain.height * std::cos(angle);
    const double wx = plain.width * std::cos(angle), wy = plain.width * std::sin(angle);
    const double xs[] = {px, px + hx, px + wx, px + hx + wx};
    const double ys[] = {py, py + hy, py + wy, py + hy + wy};
    const double left = *std::min_element(xs, xs + 4);
    // The top and right edges also take in the unturned box. At 90 degrees, a 60 by 20 box at (0,
    // 80) turns into x 0 to 20 and y 100 to 160, and the result is 60 by 80 at (0, 80).
    const double top = std::min(*std::min_element(ys, ys + 4), double(plain.y));
    const double right = std::max(*std::max_element(xs, xs + 4), double(plain.x) + plain.width);
    const double bottom = *std::max_element(ys, ys + 4);
    *box = {int(left), int(top), int(right - left + 0.5), int(bottom - top + 0.5)};
    return true;
}

bool DrawText(MaskRows &rows, const LOGFONTA &lf, const char *text, int x, int y, const VXRect &box,
              uint8_t value) {
    if (!TextAvailable())
        return false;
    // The part of the box inside the mask, in mask rows and columns.
    const VXRect maskRect{0, 0, rows.Width(), rows.Height()};
    VXRect local{box.x - rows.OriginX(), box.y - rows.OriginY(), box.width, box.height};
    // A box wholly outside the mask counts as success with nothing to draw.
    if (!IntersectVXRect(&local, &local, &maskRect))
        return true;
    const Layout layout = LayoutOf(lf, text);
    QImage image(local.width, local.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return false;
    image.fill(Qt::transparent);
    {
        // The mask stands for a bottom-up picture: device row d is mask row H - 1 - d, and the
        // text's top sits on device row H - (y - oy). The image holds the clipped device rows.
        const int h = rows.Height();
        // The inner block ends the painter before the image's rows are read below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // With h = 100, local.y = 20 and local.height = 10, image row 0 is device row 70, which is
        // mask row 29; the copy loop below gets the same 20 + 10 - 1 - 0.
        painter.translate(-local.x, -(h - local.y - local.height));
        painter.translate(x - rows.OriginX(), h - (y - rows.OriginY()));
        painter.rotate(-lf.lfEscapement / 10.0);
        painter.setFont(layout.font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(QPoint(0, 0), layout.size), Qt::AlignLeft | Qt::AlignTop, layout.text);
    }
    for (int r = 0; r < local.height; ++r) {
        const auto *glyphs = reinterpret_cast<const QRgb *>(image.constScanLine(r));
        uint8_t *row = rows.WriteRow(local.y + local.height - 1 - r) + local.x;
        for (int c = 0; c < local.width; ++c) {
            // Only alpha counts, so the pen colour does not matter. Adding 127 rounds to nearest:
            // value 255 at coverage 128 over 0 gives 128, and full coverage gives exactly value.
            const int coverage = qAlpha(glyphs[c]);
            if (coverage)
                row[c] = uint8_t((row[c] * (255 - coverage) + value * coverage + 127) / 255);
        }
    }
    return true;
}

} // namespace kvfrg
