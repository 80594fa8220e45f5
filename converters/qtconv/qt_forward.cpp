// The reading and writing entry points of the converter the list loads: each hands its call on
// to the Qt module beside it ("qtconv_<format>.so"), which is loaded at the first such call, so
// describing the converter maps none of Qt's GUI libraries.
#include "qtconv.h"

#include <companion_module.h>

#include <string>

#define QTCONV_API extern "C" __attribute__((visibility("default")))

namespace {

converters::CompanionModule &QtModule() {
    static converters::CompanionModule module(std::string("qtconv_") + QTCONV_FORMAT + ".so");
    return module;
}

// The Qt module's answer, or `unavailable` when it cannot be loaded.
template <typename Fn, typename... Args> int HandOn(int unavailable, const char *name, Args... args) {
    const Fn fn = QtModule().Find<Fn>(name);
    return fn ? fn(args...) : unavailable;
}

template <typename Fn, typename... Args> void HandOnQuietly(const char *name, Args... args) {
    if (const Fn fn = QtModule().Find<Fn>(name))
        fn(args...);
}

} // namespace

QTCONV_API int RDCheckFile(IOStream *source, const char *iniPath) {
    return HandOn<RDCheckFileFn>(0, "RDCheckFile", source, iniPath);
}

QTCONV_API int RDReadHeader(ConvImageParams *p, char **passThrough, int passThroughValue) {
    return HandOn<RDReadHeaderFn>(kConvGeneral, "RDReadHeader", p, passThrough, passThroughValue);
}

QTCONV_API int RDSetupReading(ConvImageParams *p) {
    return HandOn<RDSetupReadingFn>(kConvGeneral, "RDSetupReading", p);
}

QTCONV_API int RDReadBand(ConvImageParams *p, void *buffer) {
    return HandOn<RDReadBandFn>(kConvGeneral, "RDReadBand", p, buffer);
}

QTCONV_API void RDCleanUp(ConvImageParams *p) {
    HandOnQuietly<RDCleanUpFn>("RDCleanUp", p);
}

QTCONV_API int RDGetImageInfo(IOStream *source, int image, const char *iniPath, ConvImageInfo *info) {
    return HandOn<RDGetImageInfoFn>(kConvGeneral, "RDGetImageInfo", source, image, iniPath, info);
}

QTCONV_API int WRSetupWriting(ConvWriteParams *p, char **passThrough, int passThroughValue) {
    return HandOn<WRSetupWritingFn>(kConvGeneral, "WRSetupWriting", p, passThrough, passThroughValue);
}

QTCONV_API int WRWriteHeader(ConvWriteParams *p) {
    return HandOn<WRWriteHeaderFn>(kConvGeneral, "WRWriteHeader", p);
}

QTCONV_API int WRWriteBand(ConvWriteParams *p, void *band) {
    return HandOn<WRWriteBandFn>(kConvGeneral, "WRWriteBand", p, band);
}

QTCONV_API int WREndWriting(ConvWriteParams *p) {
    return HandOn<WREndWritingFn>(kConvGeneral, "WREndWriting", p);
}

QTCONV_API void WRCleanUp(ConvWriteParams *p) {
    HandOnQuietly<WRCleanUpFn>("WRCleanUp", p);
}
