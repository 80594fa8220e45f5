// Arbitrary bytes through the JPEG converter's reader: every input is read or refused with a code,
// and nothing leaves libjpeg's error handling except through the converter's boundary.
#include "../converter_reader/drive_reader.h"

extern "C" int RDRequestReduced(ConvImageParams *params, int width, int height);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    converter_fuzz::DriveReader(data, size);
    // Again as a thumbnail: reduced towards a size of 0 to 8 eighths that the last byte picks.
    const int eighths = size ? data[size - 1] % 9 : 8;
    converter_fuzz::DriveReader(data, size, [&](ConvImageParams &params) {
        return RDRequestReduced(&params, int(int64_t(params.width) * eighths / 8),
                                int(int64_t(params.height) * eighths / 8));
    });
    return 0;
}
