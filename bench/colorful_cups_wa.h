#pragma once
// The benchmarks' photograph (plasma-workspace-wallpapers) as a 24-bit work area of the asked
// size, scaled outside any timing; the program ends with a message when the file is missing.
#include <kvwa/work_area.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>

inline constexpr char kColorfulCupsPhoto[] =
    "/usr/share/wallpapers/ColorfulCups/contents/images/2560x1600.jpg";

inline QImage ColorfulCupsImage() {
    QImage photo(kColorfulCupsPhoto);
    if (photo.isNull()) {
        std::fprintf(stderr, "missing %s (plasma-workspace-wallpapers)\n", kColorfulCupsPhoto);
        std::exit(1);
    }
    return photo;
}

// A benchmark that only needs the photo's kind of content may scale it the fast way.
inline KvWA2000::Ptr<KvWA2000::WA> ColorfulCupsWA(int width, int height,
                                                  Qt::TransformationMode mode = Qt::SmoothTransformation) {
    const QImage photo = ColorfulCupsImage()
                             .scaled(width, height, Qt::IgnoreAspectRatio, mode)
                             .convertToFormat(QImage::Format_RGB888);
    KvWA2000::Ptr<KvWA2000::WA> wa = new KvWA2000::WA(16, width, height, nullptr, false);
    auto access = wa->GetAccess();
    for (int y = 0; y < height; ++y) {
        const uint8_t *in = photo.constScanLine(y);
        uint8_t *out = access->GetWriteRow(y);
        for (int x = 0; x < width; ++x) {
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    return wa;
}
