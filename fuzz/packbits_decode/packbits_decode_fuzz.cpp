// PackBits from outside data: the first byte picks the destination size, the rest is the coded
// source. Decoding must stay inside both spans, and what it decodes must encode within the bound.
#include <platform/packbits/packbits.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    std::vector<uint8_t> out(static_cast<size_t>(data[0]) * 4);
    const std::span<const uint8_t> in(data + 1, size - 1);
    const platform::PackBitsDecoded decoded = platform::PackBitsDecode(in, out);
    if (decoded.read > in.size() || decoded.written > out.size())
        std::abort();
    std::vector<uint8_t> coded(platform::PackBitsMaxEncodedSize(decoded.written));
    const size_t length = platform::PackBitsEncode(std::span(out.data(), decoded.written), coded);
    if (decoded.written && !length)
        std::abort();
    std::vector<uint8_t> back(decoded.written);
    if (platform::PackBitsDecode(std::span(coded.data(), length), back).truncated ||
        back != std::vector(out.begin(), out.begin() + static_cast<long>(decoded.written)))
        std::abort();
    return 0;
}
