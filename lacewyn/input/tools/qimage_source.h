#pragma once
// A 24-bit write source over a picture Qt has read, for the dev tool and the tests. Like the
// program's sources it answers 0 for success.
#include <imgxio/imgxio.h>

#include <QImage>

#include <cstring>

namespace lacewyn::exiftool {

class QImageSource final : public CAbstractWriteWA {
public:
    explicit QImageSource(const QImage &image) : image_(image.convertToFormat(QImage::Format_RGB888)) {}
    // Rows at or beyond failFrom (counted from the bottom) fail, as a broken source does.
    void FailFrom(int row) { failFrom_ = row; }

    int GetSize(int, int, int *width, int *height) const override {
        *width = image_.width();
        *height = image_.height();
        return image_.isNull() ? 1 : 0;
    }
    int GetFormat(int, int, int *format) const override {
        *format = 16;
        return 0;
    }
    int GetPalette(int, int, uint8_t *) const override { return 1; }
    int GetResolution(int, int, int *xDpi, int *yDpi) const override {
        *xDpi = *yDpi = 300;
        return 0;
    }
    int GetRow(int, int, int row, uint8_t *buffer) const override {
        if (row < 0 || row >= image_.height() || row >= failFrom_)
            return 1;
        const uchar *rgb = image_.constScanLine(image_.height() - 1 - row);
        for (int x = 0; x < image_.width(); ++x) {
            buffer[3 * x] = rgb[3 * x + 2];
            buffer[3 * x + 1] = rgb[3 * x + 1];
            buffer[3 * x + 2] = rgb[3 * x];
        }
        return 0;
    }
    int GetAlphaRow(int, int, int, uint8_t *) const override { return 1; }
    int HasAlpha(int, int) const override { return 0; }

private:
    QImage image_;
    int failFrom_ = 1 << 30;
};

} // namespace lacewyn::exiftool
