// Walks the markers of arbitrary data as the picture reader does before decoding a JPEG.
#include <lacewyn/input/jpeg_completeness.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    lacewyn::input::JpegDataComplete({data, size});
    return 0;
}
