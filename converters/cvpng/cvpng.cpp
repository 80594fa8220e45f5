// What the PNG converter is: its version, its record in imgxio's list, its probe and its texts.
#include <converter_api.h>
#include <failure_text.h>

#include <imgxio/convert.h>

#include <png.h>

#include <cstdio>

namespace {
constexpr char kPngDescription[] = "PNG";
}

CONVERTER_API uint32_t ConvGetVersion() {
    return 0x0300 | kConvVersionReads | kConvVersionWrites;
}

CONVERTER_API void ConvGetDllInfo(ConvDllInfo *info, const char *) {
    if (!info)
        return;
    info->capabilities = kConvReader | kConvProbe | kConvWriter;
    // Every layout a PNG stores without loss: 1-bit and 8-bit grey, palette, colour, colour with
    // alpha, 16-bit grey and 48/64-bit colour.
    info->writerFormats = 0x1 | 0x4 | 0x20 | 0x200 | 0x800 | 0x8000 | 0x10000 | 0x40000;
    info->writerResolution = kWrResInch;
    std::snprintf(info->description, sizeof info->description, "%s", kPngDescription);
    std::snprintf(info->filterName, sizeof info->filterName, "PNG Files");
    std::snprintf(info->extensionMask, sizeof info->extensionMask, "*.PNG");
}

CONVERTER_API int ConvGetErrorString(int code, const char *fileTitle, const char *, char *text) {
    return converters::FailureText(code, kPngDescription, fileTitle, text);
}

// A PNG starts with its eight-byte signature.
CONVERTER_API int RDCheckFile(IOStream *source, const char *) {
    if (!source)
        return 0;
    try {
        uint8_t signature[8] = {};
        return source->Seek(0, 0, nullptr) && source->Read(signature, sizeof signature) == sizeof signature &&
                       png_sig_cmp(signature, 0, sizeof signature) == 0
                   ? 1
                   : 0;
    } catch (...) {
        return 0;
    }
}
