#pragma once
// Drives a reader converter's entry points over bytes in memory as imgxio's read pipeline does:
// probe, header, setup, every band in imgxio-chosen bands, clean-up. The converter's sources are
// compiled into the fuzz target, so its RD entry points are the ones declared here.
#include "memory_stream.h"

#include <imgxio/convert.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

extern "C" {
int RDCheckFile(IOStream *source, const char *iniPath);
int RDReadHeader(ConvImageParams *params, char **passThrough, int passThroughValue);
int RDSetupReading(ConvImageParams *params);
int RDReadBand(ConvImageParams *params, void *buffer);
void RDCleanUp(ConvImageParams *params);
int ConvGetErrorString(int code, const char *fileTitle, const char *iniPath, char *text);
}

namespace converter_fuzz {

// Large pictures only cost time: the size checks before any allocation have run by then.
inline constexpr int64_t kFuzzPixelLimit = 4'000'000;

inline void ReadAllBands(ConvImageParams &params) {
    if (int64_t(params.width) * params.height > kFuzzPixelLimit || params.maxBandRows < 1)
        return;
    params.effectiveBandMode = 1;
    params.rowsPerBand = params.maxBandRows;
    if (RDSetupReading(&params) != kConvOk)
        return;
    const bool alpha = params.colorType == kColorGreyAlpha || params.colorType == kColorRgbAlpha;
    std::vector<uint8_t> band(size_t(params.rowsPerBand) * size_t(params.bytesPerLine) * (alpha ? 2 : 1));
    for (int row = 0; row < params.height; row += params.bandRows) {
        params.bandFirstRow = row;
        params.bandRows = std::min(params.rowsPerBand, params.height - row);
        if (RDReadBand(&params, band.data()) != kConvOk)
            return;
    }
}

// `reduce`, when given, runs between the header and the setup as imgxio's reduced reads do.
inline void DriveReader(const uint8_t *data, size_t size,
                        const std::function<int(ConvImageParams &)> &reduce = {}) {
    imgxio::test::MemoryStream stream(std::vector<uint8_t>(data, data + size));
    if (!RDCheckFile(&stream, ""))
        return;
    ConvImageParams params{};
    params.fileName = "input";
    params.iniPath = "";
    params.stream = &stream;
    params.fixedOne = 1;
    params.palette = params.palettePlanes;
    int code = RDReadHeader(&params, nullptr, 0);
    if (code == kConvOk && reduce)
        code = reduce(params);
    if (code == kConvOk) {
        // What the converter announces must describe its rows.
        if (params.width <= 0 || params.height <= 0 || params.bytesPerLine <= 0 ||
            int64_t(params.bytesPerLine) * 8 < int64_t(params.bitsPerPixel) * params.width)
            std::abort();
        ReadAllBands(params);
    }
    RDCleanUp(&params);
    if (params.converterState)
        std::abort();
    char text[kConvErrorTextSize];
    ConvGetErrorString(kConvFirstCustom, "input", "", text);
}

} // namespace converter_fuzz
