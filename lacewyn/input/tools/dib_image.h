#pragma once
// A native transfer's packed DIB read through Qt's BMP reader, for the dev tool and the tests.
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstring>

namespace lacewyn::twaintool {

inline QImage DibImage(const QByteArray &dib) {
    if (dib.size() < 40)
        return {};
    uint32_t headerSize = 0, colours = 0;
    uint16_t bits = 0;
    std::memcpy(&headerSize, dib.constData(), 4);
    std::memcpy(&bits, dib.constData() + 14, 2);
    std::memcpy(&colours, dib.constData() + 32, 4);
    if (colours == 0 && bits <= 8)
        colours = 1u << bits;
    const uint32_t offset = 14 + headerSize + colours * 4;
    const uint32_t fileSize = uint32_t(14 + dib.size());
    const uint32_t zero = 0;
    QByteArray file("BM");
    file.append(reinterpret_cast<const char *>(&fileSize), 4);
    file.append(reinterpret_cast<const char *>(&zero), 4);
    file.append(reinterpret_cast<const char *>(&offset), 4);
    file.append(dib);
    return QImage::fromData(file, "BMP");
}

} // namespace lacewyn::twaintool
