#include "qtconv.h"

#include <cstdio>
#include <cstring>
#include <string>

#define QTCONV_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr uint32_t kReads = kConvReader | kConvProbe;
constexpr uint32_t kWrites = kConvWriter;

// Writers declare only the layouts they store without loss of depth.
constexpr QtFormat kFormats[] = {
    {"bmp", "bmp", "Windows Bitmap", "Windows Bitmaps", "*.BMP;*.DIB", kReads | kWrites, 0x20 | 0x200},
    {"webp", "webp", "WebP", "WebP Files", "*.WEBP", kReads | kWrites, 0x200 | 0x800},
    {"pnm", "ppm", "Portable Anymap", "Portable Anymaps", "*.PNM;*.PBM;*.PGM;*.PPM", kReads | kWrites,
     0x1 | 0x4 | 0x200},
    {"gif", "gif", "GIF", "GIF Files", "*.GIF", kReads, 0},
    {"tif", "tiff", "TIFF (export)", "TIFF Files", "*.TIF;*.TIFF", kWrites, 0x4 | 0x20 | 0x200 | 0x800},
};

} // namespace

const QtFormat &ThisFormat() {
    for (const QtFormat &format : kFormats)
        if (std::strcmp(format.key, QTCONV_FORMAT) == 0)
            return format;
    return kFormats[0];
}

QTCONV_API uint32_t ConvGetVersion() {
    const QtFormat &f = ThisFormat();
    return 0x0300 | ((f.capabilities & kConvReader) ? kConvVersionReads : 0) |
           ((f.capabilities & kConvWriter) ? kConvVersionWrites : 0);
}

QTCONV_API void ConvGetDllInfo(ConvDllInfo *info, const char *) {
    const QtFormat &f = ThisFormat();
    info->capabilities = f.capabilities;
    info->writerFormats = f.writerFormats;
    info->writerResolution = kWrResInch;
    std::snprintf(info->description, sizeof info->description, "%s", f.description);
    std::snprintf(info->filterName, sizeof info->filterName, "%s", f.filterName);
    std::snprintf(info->extensionMask, sizeof info->extensionMask, "%s", f.mask);
}

QTCONV_API int ConvGetErrorString(int code, const char *fileTitle, const char *, char *text) {
    const char *what = code == kQtWriteFailed ? "Cannot write %s file %s" : "Cannot decode %s file %s";
    int length =
        std::snprintf(text, kConvErrorTextSize, what, ThisFormat().description, fileTitle ? fileTitle : "");
    return length < kConvErrorTextSize ? length : kConvErrorTextSize - 1;
}
