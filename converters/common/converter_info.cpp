/*
 * Gives imgxio a converter's fixed facts and compares a file's first bytes with a signature,
 * keeping nothing between calls.
 */
#include "converter_info.h"

#include <cstdio>
#include <cstring>

namespace converters {

uint32_t ReaderWriterVersion() {
    return 0x0300 | kConvVersionReads | kConvVersionWrites;
}

void FillDllInfo(ConvDllInfo *info, const ConverterRecord &record) {
    if (!info)
        return;
    info->capabilities = kConvReader | kConvProbe | kConvWriter;
    info->writerFormats = record.writerFormats;
    info->writerResolution = kWrResInch;
    // snprintf cuts a text too long for its field and still ends it with a zero.
    std::snprintf(info->description, sizeof info->description, "%s", record.description);
    std::snprintf(info->filterName, sizeof info->filterName, "%s", record.filterName);
    std::snprintf(info->extensionMask, sizeof info->extensionMask, "%s", record.extensionMask);
}

int StartsWithSignature(IOStream *source, const uint8_t *signature, size_t length) {
    if (!source || length > 16)
        return 0;
    try {
        uint8_t start[16] = {};
        // A file shorter than the signature gives a short read, so it answers 0 before memcmp
        // could compare the zero padding.
        return source->Seek(0, 0, nullptr) && source->Read(start, uint32_t(length)) == length &&
                       std::memcmp(start, signature, length) == 0
                   ? 1
                   : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace converters
