/*
 * Summarises one image from a single pass over its directory entries. Raw values are collected
 * first and the derived fields are worked out after the loop, since they combine several tags.
 * Unfamiliar values are described with fallbacks rather than refused here.
 */
#include "image_info.h"

#include "tags.h"
#include "tiff_file.h"

namespace rdtif {

// Uncompressed data has an empty name, which differs from the "UNKNOWN" of an unlisted scheme.
const char *compressionName(uint32_t compression) {
    switch (compression) {
    case 1:
        return "";
    case 2:
        return "CCITT Group 3 1D";
    case 3:
        return "CCITT T.4";
    case 4:
        return "CCITT T.6";
    case 5:
        return "LZW";
    case 6:
        return "JPEG";
    case 32773:
        return "PackBits";
    default:
        return "UNKNOWN";
    }
}

namespace {

// Extra samples change the result only for photometric values 0, 1 and 2; the other cases ignore
// the flag.
uint16_t colourKind(uint32_t photometric, bool extraSamples) {
    switch (photometric) {
    case 0:
    case 1:
        return extraSamples ? 4 : 0;
    case 2:
        return extraSamples ? 5 : 3;
    case 3:
        return 2;
    case 4:
        return 0;
    case 5:
        return 8;
    case 6:
        return 6;
    case 8:
        return 7;
    default:
        return 3;
    }
}

} // namespace

ImageInfo describeImage(TiffFile &file, int image) {
    ImageInfo info;
    // These values stand in for tags that are absent or skipped: one sample of one bit,
    // uncompressed.
    uint32_t photometric = 1, bits = 1, samples = 1, compression = 1, unit = 0;
    bool extraSamples = false, unitGiven = false;
    for (const Entry &e : file.readEntries(file.findDirectory(image))) {
        // An entry with no elements has no value 0 to read, so it is passed over as if absent.
        if (e.type >= 13 || e.count == 0)
            continue;
        switch (e.tag) {
        case kImageWidth:
            info.width = file.value(e, 0);
            break;
        case kImageLength:
            info.height = file.value(e, 0);
            break;
        case kBitsPerSample:
            // Only the first sample's depth is read, and the total below applies it to all
            // samples.
            bits = file.value(e, 0);
            break;
        case kCompression:
            compression = file.value(e, 0);
            break;
        case kPhotometric:
            photometric = file.value(e, 0);
            break;
        case kSamplesPerPixel:
            samples = file.value(e, 0);
            break;
        case kExtraSamples:
            // The tag's presence is enough; its contents are not looked at.
            extraSamples = true;
            break;
        case kXResolution:
            info.xResolution = file.resolution(e);
            break;
        case kYResolution:
            info.yResolution = file.resolution(e);
            break;
        case kResolutionUnit:
            unit = file.value(e, 0);
            unitGiven = true;
            break;
        default:
            break;
        }
    }
    info.colourKind = colourKind(photometric, extraSamples);
    // Exactly one sample is left out when extras are present: 4 samples of 8 bits give 24. The
    // test for 0 samples keeps the subtraction from wrapping.
    info.bits = uint16_t(bits * (extraSamples && samples > 0 ? samples - 1 : samples));
    // A stated unit is kept as it is. Otherwise 2, the TIFF value for inches, is assumed only when
    // both resolutions are nonzero.
    if (unitGiven)
        info.resolutionUnit = uint16_t(unit);
    else
        info.resolutionUnit = info.xResolution != 0 && info.yResolution != 0 ? 2 : 0;
    info.compressionName = compressionName(compression);
    return info;
}

} // namespace rdtif
