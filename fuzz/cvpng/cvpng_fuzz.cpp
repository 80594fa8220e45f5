// Arbitrary bytes through the PNG converter's reader: every input is read or refused with a code,
// and nothing leaves libpng's error handling except through the converter's boundary.
#include "../converter_reader/drive_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    converter_fuzz::DriveReader(data, size);
    return 0;
}
