#pragma once
// Renders page routines onto white 96-dpi images and reads their pixels back.
#include <lacewyn/appcontext.h>

#include <QImage>
#include <QPainter>

#include <functional>

namespace lacewyn::print::testing_support {

inline QImage RenderPage(int width, int height, const std::function<void(QPainter &)> &draw) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

inline bool IsDark(const QImage &image, int x, int y) {
    return qGray(image.pixel(x, y)) < 100;
}

// Only the chart: no header lines, no numbers.
inline void ChartOnlyOptions(AppOptions &o) {
    o.printPageNum = 0;
    o.printOriginalImgInfo = 0;
    o.printName = 0;
    o.printCopyrights = 0;
    o.printMarksDigits = 0;
}

} // namespace lacewyn::print::testing_support
