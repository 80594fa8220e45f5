/*
 * Collects a picture sent row by row into a QImage. The Set calls only store size, type, palette
 * and resolution; the first usable PutRow builds the image from them, so they have to come before
 * it. Deeper or packed types are converted on the way in: 4-bit indexes become bytes, and 16-bit
 * channels become 8-bit. A return of 0 means go on, 1 means the row was refused.
 */
#include <lacewyn/input/sinks.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Rounded and kept within int: a file may announce any count per inch.
int ClampedDotsPerMetre(int dotsPerInch) {
    // 300 dots per inch gives 300 * 10000 / 254 = 11811.02, so 11811; a negative count becomes 0.
    const double perMetre = std::round(dotsPerInch * 10000.0 / 254.0);
    return static_cast<int>(std::clamp(perMetre, 0.0, double(std::numeric_limits<int>::max())));
}

} // namespace

int CReadFilePlus::SetSize(int, int, int width, int height) {
    width_ = width;
    height_ = height;
    return 0;
}

int CReadFilePlus::SetFormat(int, int, int format) {
    type_ = format;
    return 0;
}

int CReadFilePlus::SetPalette(int, int, const uint8_t *entries, int count) {
    colours_.clear();
    // Entries are four bytes each: red, green, blue and one that is ignored. A null pointer leaves
    // the palette empty.
    for (int i = 0; entries && i < std::clamp(count, 0, 256); ++i)
        colours_.push_back(qRgb(entries[i * 4], entries[i * 4 + 1], entries[i * 4 + 2]));
    return 0;
}

int CReadFilePlus::SetResolution(int, int, int xDpi, int yDpi) {
    xDpi_ = xDpi;
    yDpi_ = yDpi;
    return 0;
}

bool CReadFilePlus::CreateImage() {
    if (lacewyn::input::SinkRowBytes(type_, width_) == 0 || height_ < 1)
        return false;
    const QImage::Format format = type_ == WA_1BIT                       ? QImage::Format_Mono
                                  : type_ == WA_RGB || type_ == WA_48RGB ? QImage::Format_BGR888
                                                                         : QImage::Format_Indexed8;
    image_ = QImage(width_, height_, format);
    if (image_.isNull())
        return false;
    if (format != QImage::Format_BGR888) {
        QList<QRgb> table = colours_;
        if (type_ == WA_GRAY || type_ == WA_16GRAY) {
            table.clear();
            for (int i = 0; i < 256; ++i)
                table.push_back(qRgb(i, i, i));
        }
        // Missing entries become black, so that each possible index has a colour; for 1-bit
        // pictures a longer table is cut to two.
        table.resize(format == QImage::Format_Mono ? 2 : 256, qRgb(0, 0, 0));
        image_.setColorTable(table);
    }
    image_.setDotsPerMeterX(ClampedDotsPerMetre(xDpi_));
    image_.setDotsPerMeterY(ClampedDotsPerMetre(yDpi_));
    return true;
}

int CReadFilePlus::PutRow(int, int, int row, const uint8_t *data) {
    if (!data || (image_.isNull() && !CreateImage()) || row < 0 || row >= height_)
        return 1;
    uint8_t *target = image_.scanLine(height_ - 1 - row);
    switch (type_) {
    case WA_4BIT:
        // The left pixel is in the high half of the byte: 0xA3 gives indexes 10 and 3.
        for (int x = 0; x < width_; ++x)
            target[x] = static_cast<uint8_t>(x % 2 ? data[x / 2] & 0x0F : data[x / 2] >> 4);
        break;
    case WA_16GRAY:
        // Samples come low byte first, so keeping the second byte turns 0x1234 into 0x12.
        for (int x = 0; x < width_; ++x)
            target[x] = data[x * 2 + 1];
        break;
    case WA_48RGB:
        for (int i = 0; i < 3 * width_; ++i)
            target[i] = data[i * 2 + 1];
        break;
    default:
        // The lengths agree because QImage also pads its own lines to four bytes, as SinkRowBytes
        // does for these types.
        std::memcpy(target, data, static_cast<size_t>(lacewyn::input::SinkRowBytes(type_, width_)));
        break;
    }
    return 0;
}
