// Reads tags, GPS, flash and the rating from arbitrary data as from a JPEG or TIFF file.
#include "exif_operations.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ReadExifOperations(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    return 0;
}
