// Reads, refreshes and splices the EXIF block of arbitrary data, and sets IFD0 entries in it.
#include "exif_operations.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    RefreshExifOperations(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    return 0;
}
