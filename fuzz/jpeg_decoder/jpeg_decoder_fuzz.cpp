// Feeds arbitrary bytes to the JPEG decoder: every input must decode or throw Pelcodo::Error,
// and the fast paths must hand out the plain paths' rows and fail where they fail.
#include "reference_decoder.h"

#include <pelcodo/decoder.h>
#include <streams/iss_stream_mem.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The rows handed out, then whether the decoder ended with Error.
std::string DecodeRows(const uint8_t *data, size_t size, bool plainPaths) {
    ISSStreamMem source(data, size);
    std::string rows;
    try {
        ISSStreamMem probe(data, size);
        unsigned width = 0, height = 0;
        bool colour = false;
        Pelcodo::DeleteDecoder(
            Pelcodo::CreateDecoder(&probe, &width, &height, &colour, nullptr, nullptr, nullptr));
        std::unique_ptr<Pelcodo::Decoder, void (*)(Pelcodo::Decoder *)> decoder(
            plainPaths
                ? Pelcodo::detail::CreateReferenceDecoder(&source)
                : Pelcodo::CreateDecoder(&source, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            Pelcodo::DeleteDecoder);
        // Large frames only cost time: the decoder holds one MCU row whatever the height.
        const std::size_t rowBytes = std::size_t{width} * (colour ? 3 : 1);
        const unsigned count = height < 4096 ? height : 4096;
        for (unsigned y = 0; y < count; ++y) {
            const void *row = decoder->ReadRow();
            if (rows.size() < (1u << 22))
                rows.append(static_cast<const char *>(row), rowBytes);
        }
        rows += "end";
    } catch (const Pelcodo::Error &) {
        rows += "error";
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (DecodeRows(data, size, false) != DecodeRows(data, size, true))
        std::abort();
    return 0;
}
