#pragma once
// Renders page routines onto white 96-dpi images, or onto 300-dpi PDF pages rendered back by
// pdftoppm, and reads their pixels back.
#include <lacewyn/appcontext.h>

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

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

// A 300-dpi PDF page of at least width x height device pixels without margins, drawn, then rendered back
// at 300 dpi without smoothing, so a device pixel is an image pixel. Null when a tool failed.
inline QImage RenderPdfPage(int width, int height, const std::function<void(QPainter &)> &draw) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    printer.setResolution(300);
    printer.setFullPage(true);
    // PDF pages measure whole points: the page is a little larger than asked.
    const QSize points((width * 72 + 299) / 300 + 1, (height * 72 + 299) / 300 + 1);
    printer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, {}, QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&printer);
    draw(painter);
    painter.end();
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {"-r", "300", "-aa", "no", "-aaVector", "no", "-singlefile", "-png",
                       dir.filePath(QStringLiteral("page.pdf")), dir.filePath(QStringLiteral("page"))});
    const QImage image =
        QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    if (image.width() < width || image.height() < height)
        ADD_FAILURE() << "pdftoppm gave a page of " << image.width() << " x " << image.height();
    return image;
}

// Where a pixel test draws: a 96-dpi image, or a 300-dpi PDF printer's page.
enum class Surface { Image96, Pdf300 };

inline std::ostream &operator<<(std::ostream &out, Surface surface) {
    return out << (surface == Surface::Image96 ? "Image96" : "Pdf300");
}

inline QImage RenderOn(Surface surface, int width, int height, const std::function<void(QPainter &)> &draw) {
    return surface == Surface::Image96 ? RenderPage(width, height, draw) : RenderPdfPage(width, height, draw);
}

inline bool IsDark(const QImage &image, int x, int y) {
    return qGray(image.pixel(x, y)) < 100;
}

// Whether the pixel at (x, y) or one of its eight neighbours has the colour: a line's pixels
// may fall one pixel aside on a printer.
inline bool ColourNear(const QImage &image, int x, int y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == colour)
                return true;
    return false;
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
