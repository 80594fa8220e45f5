#pragma once
// What the library-based converters tell imgxio about themselves, and their content probe.
#include <imgxio/convert.h>

#include <cstddef>
#include <cstdint>

namespace converters {

struct ConverterRecord {
    const char *description; // also the format's name in error texts
    const char *filterName;
    const char *extensionMask;
    uint32_t writerFormats;
};

// The version word of a converter that reads and writes.
uint32_t ReaderWriterVersion();
void FillDllInfo(ConvDllInfo *info, const ConverterRecord &record);
// 1 when the source starts with the signature's bytes, else 0 (also when the stream fails).
int StartsWithSignature(IOStream *source, const uint8_t *signature, size_t length);

} // namespace converters
