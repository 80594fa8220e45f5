// Takes the embedded thumbnail (IFD1 or maker-note preview) of arbitrary data.
#include "exif_operations.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ThumbnailExifOperations(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    return 0;
}
