/*
 * Composes the message for a failure from its code, then adds the file title and cuts the result
 * to the caller's capacity. The two codes that name a tag are formatted separately, because their
 * text depends on the tag and value; the others have fixed text.
 */
#include "error_text.h"

#include "failure.h"
#include "tags.h"

#include <cstdio>

namespace rdtif {

namespace {

// Codes with no case of their own, such as kOutOfMemory and kUnknownFormat, get the default text.
const char *codeText(int code) {
    switch (code) {
    case kUnexpectedEof:
        return "Unexpected EOF reading TIFF file";
    case kBadDirectory:
        return "Invalid Image Directory Structure";
    case kDifferentBits:
        return "Different BitsPerSample unsupported";
    case kBadBitsSamples:
        return "Unsupported BitsPerSample / SamplesPerPixel combination";
    case kBadExtraSamples:
        return "Extra Samples with BitsPerSample other than 8 unsupported";
    case kCcittNeedsBilevel:
        return "CCITT compression requires bilevel image";
    case kLsbFillOrder:
        return "LSB FillOrder supported only for CCITT compression";
    case kCcitt2d:
        return "CCITT 2-D compression mode unsupported";
    case kSubsamplingSize:
        return "Width and Height are not integer multiplies of YCbCrSubSampling factors";
    case kPackBitsError:
        return "PackBits Decompressor Error";
    case kBadLzwCode:
        return "Bad LZW code encountered";
    case kBadCcittCode:
        return "Bad CCITT code encountered";
    case kJpegUnsupported:
        return "JPEG-in-TIFF not yet implemented";
    case kLabUnsupported:
        return "L*a*b* TIFF not yet implemented";
    case kCmykUnsupported:
        return "CMYK TIFF not yet implemented";
    case kSubsampledYCbCr:
        return "Subsampled YCbCr unsupported";
    default:
        return "Unknown TIFF Reader Error";
    }
}

} // namespace

std::string errorText(int code, uint16_t tag, uint32_t value, const char *fileTitle, size_t capacity) {
    // Declared at function level because name may point into it until the message is formatted.
    char tagText[24];
    const char *name = tagName(tag);
    if (!name) {
        // A tag without a known name appears by number, as in "#40000".
        std::snprintf(tagText, sizeof tagText, "#%u", unsigned(tag));
        name = tagText;
    }
    char message[160];
    // The value is shown in decimal and in hexadecimal padded to four digits, so 7 reads "7
    // (0007h)".
    if (code == kBadTag)
        std::snprintf(message, sizeof message, "Bad or Missing TIFF Tag %s", name);
    else if (code == kUnsupportedValue)
        std::snprintf(message, sizeof message, "Unsupported %s value %u (%04Xh)", name, unsigned(value),
                      unsigned(value));
    else
        std::snprintf(message, sizeof message, "%s", codeText(code));
    std::string text = std::string(message) + "\r" + (fileTitle ? fileTitle : "");
    // One place is kept for a terminator, so a capacity of 10 leaves 9 characters. The cut falls
    // on the end of the title first, and a capacity of 0 means no limit.
    if (capacity > 0 && text.size() > capacity - 1)
        text.resize(capacity - 1);
    return text;
}

} // namespace rdtif
