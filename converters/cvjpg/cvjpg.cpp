// What the JPEG converter is: its version, its record in imgxio's list, its probe and its texts.
#include <converter_api.h>
#include <failure_text.h>

#include <imgxio/convert.h>

#include <cstdio>

namespace {
constexpr char kJpegDescription[] = "JPEG";
}

CONVERTER_API uint32_t ConvGetVersion() {
    return 0x0300 | kConvVersionReads | kConvVersionWrites;
}

CONVERTER_API void ConvGetDllInfo(ConvDllInfo *info, const char *) {
    if (!info)
        return;
    info->capabilities = kConvReader | kConvProbe | kConvWriter;
    // Grey and colour rows: what a JPEG stores.
    info->writerFormats = 0x4 | 0x200;
    info->writerResolution = kWrResInch;
    std::snprintf(info->description, sizeof info->description, "%s", kJpegDescription);
    std::snprintf(info->filterName, sizeof info->filterName, "JPEG Files");
    std::snprintf(info->extensionMask, sizeof info->extensionMask, "*.JPG;*.JPEG;*.JPE");
}

CONVERTER_API int ConvGetErrorString(int code, const char *fileTitle, const char *, char *text) {
    return converters::FailureText(code, kJpegDescription, fileTitle, text);
}

// A JPEG starts with the start-of-image marker.
CONVERTER_API int RDCheckFile(IOStream *source, const char *) {
    if (!source)
        return 0;
    try {
        uint8_t start[2] = {};
        return source->Seek(0, 0, nullptr) && source->Read(start, 2) == 2 && start[0] == 0xFF &&
                       start[1] == 0xD8
                   ? 1
                   : 0;
    } catch (...) {
        return 0;
    }
}
