// Feeds arbitrary bytes to the packed-DIB reader and DIBToWA; every input must come back as a
// work area or null, with no out-of-bounds read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "lacewyn/picture/dib_header.h"
#include "lacewyn/picture/dib_to_wa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Keep the pictures small so the fuzzer spends its time on headers, not on huge allocations.
    if (size >= 12) {
        const int32_t width =
            static_cast<int32_t>(data[4] | data[5] << 8 | data[6] << 16 | uint32_t{data[7]} << 24);
        const int32_t height =
            static_cast<int32_t>(data[8] | data[9] << 8 | data[10] << 16 | uint32_t{data[11]} << 24);
        if (width > 4096 || height > 4096 || height < -4096)
            return 0;
    }
    const std::span<const uint8_t> block(data, size);
    try {
        const lacewyn::DibLayout layout = lacewyn::ReadPackedDib(block);
        (void)lacewyn::ReadDibColourTable(block, layout);
    } catch (const lacewyn::DibError &) {
    }
    (void)lacewyn::DIBToWA(block);
    return 0;
}
