// The formats the Qt converters serve; each module is built for one of them.
#include "qtconv.h"

#include <cstring>

namespace {

constexpr uint32_t kQtFormatReads = kConvReader | kConvProbe;
constexpr uint32_t kQtFormatWrites = kConvWriter;

// Writers declare only the layouts they store without loss of depth.
constexpr QtFormat kFormats[] = {
    {"bmp", "bmp", "Windows Bitmap", "Windows Bitmaps", "*.BMP;*.DIB", kQtFormatReads | kQtFormatWrites,
     0x20 | 0x200},
    {"webp", "webp", "WebP", "WebP Files", "*.WEBP", kQtFormatReads | kQtFormatWrites, 0x200 | 0x800},
    {"pnm", "ppm", "Portable Anymap", "Portable Anymaps", "*.PNM;*.PBM;*.PGM;*.PPM",
     kQtFormatReads | kQtFormatWrites, 0x1 | 0x4 | 0x200},
    {"gif", "gif", "GIF", "GIF Files", "*.GIF", kQtFormatReads, 0},
    {"tif", "tiff", "TIFF (export)", "TIFF Files", "*.TIF;*.TIFF", kQtFormatWrites,
     0x4 | 0x20 | 0x200 | 0x800},
};

} // namespace

const QtFormat &ThisFormat() {
    for (const QtFormat &format : kFormats)
        if (std::strcmp(format.key, QTCONV_FORMAT) == 0)
            return format;
    return kFormats[0];
}
