// Envelopes of random shape index and source size: every map stays inside its output and source.
#include "arttext/envelopes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 5)
        return 0;
    uint16_t width = 0, height = 0;
    std::memcpy(&width, data + 1, 2);
    std::memcpy(&height, data + 3, 2);
    const int shape = data[0] % 40;
    const VXRect rect{int(data[0]) - 128, -7, width % 3001, height % 3001};
    FRAGMENT source = CreateRectFrg(&rect, 0);
    if (!source)
        return 0;
    const auto envelope = kvapi::arttext::MakeEnvelope(shape);
    FRAGMENT result = nullptr;
    if (envelope)
        envelope->MakeMask(source, &result);
    DeleteFragment(result);
    DeleteFragment(source);
    return 0;
}
