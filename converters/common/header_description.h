#pragma once
// A picture's description for imgxio's file information (RDGetImageInfo), taken from the
// converter's own header read: the formats these converters serve hold one image and no fields
// beyond size, colour and resolution.
#include <imgxio/convert.h>

#include <cstring>

namespace converters {

// compression: the file's compression as the dialog names it, "" for none.
template <class ReadHeader, class CleanUp>
int DescribeByHeader(IOStream *source, int image, ConvImageInfo *info, const char *formatName,
                     const char *compression, ReadHeader readHeader, CleanUp cleanUp) {
    if (!source || !info)
        return kConvGeneral;
    if (image > 0)
        return kConvWrongImage;
    ConvImageParams params{};
    params.fileName = "";
    params.iniPath = "";
    params.stream = source;
    params.fixedOne = 1;
    params.palette = params.palettePlanes;
    const int rc = readHeader(&params, nullptr, 0);
    cleanUp(&params);
    if (rc != kConvOk)
        return rc;
    std::memset(info->formatName, 0, sizeof info->formatName);
    std::strncpy(info->formatName, formatName, sizeof info->formatName - 1);
    std::memset(info->compression, 0, sizeof info->compression);
    std::strncpy(info->compression, compression, sizeof info->compression - 1);
    info->width = params.width;
    info->height = params.height;
    info->colorKind = params.colorType;
    info->bitsPerPixel = params.bitsPerPixel;
    info->resolutionUnit = params.resolutionUnit;
    info->xResolution = params.xResolution;
    info->yResolution = params.yResolution;
    return kConvOk;
}

} // namespace converters
