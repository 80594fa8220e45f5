// Feeds arbitrary bytes to the JPEG decoder: every input must decode or throw Pelcodo::Error.
#include <pelcodo/decoder.h>
#include <streams/iss_stream_mem.h>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ISSStreamMem source(data, size);
    try {
        unsigned width = 0, height = 0;
        bool colour = false;
        std::unique_ptr<Pelcodo::Decoder, void (*)(Pelcodo::Decoder *)> decoder(
            Pelcodo::CreateDecoder(&source, &width, &height, &colour, nullptr, nullptr, nullptr),
            Pelcodo::DeleteDecoder);
        // Large frames only cost time: the decoder holds one MCU row whatever the height.
        const unsigned rows = height < 4096 ? height : 4096;
        for (unsigned y = 0; y < rows; ++y)
            decoder->ReadRow();
    } catch (const Pelcodo::Error &) {
    }
    return 0;
}
