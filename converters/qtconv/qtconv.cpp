// What the converter list loads: the record, the version and the error texts, without Qt, and
// every reading and writing entry point handed on to the Qt module beside it, loaded on first use.
#include "qtconv.h"

#include <cstdio>
#include <cstring>
#include <string>

#define QTCONV_API extern "C" __attribute__((visibility("default")))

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
