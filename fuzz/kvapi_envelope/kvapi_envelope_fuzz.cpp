// Envelopes of random shape index and source size: every map stays inside its output and source.
// Sources of every size are prepared, but only outputs up to kLargestRendered pixels are rendered:
// a ring around a tall source covers millions of pixels, many seconds of sanitized work per
// input that finds nothing a smaller ring would not.
#include "arttext/envelopes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr int64_t kLargestRendered = int64_t{1} << 22;

} // namespace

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
    auto *complex = dynamic_cast<kvapi::arttext::T2M_COMPLEX *>(envelope.get());
    // Prepare wants a source with area, as MakeMask gives it.
    if (complex && rect.width > 0 && rect.height > 0 &&
        complex->Prepare(rect) == kvapi::arttext::kEnvelopeDone) {
        const VXRect out = complex->OutputRect(rect);
        if (int64_t{out.width} * out.height > kLargestRendered) {
            DeleteFragment(source);
            return 0;
        }
    }
    if (envelope)
        envelope->MakeMask(source, &result);
    DeleteFragment(result);
    DeleteFragment(source);
    return 0;
}
