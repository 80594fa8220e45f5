#include "picture_codec.h"

#include <pelcodo/coder.h>
#include <pelcodo/decoder.h>
#include <streams/iss_stream_mem.h>

#include <cstring>
#include <memory>

void EncodePicture(Pelcodo::OStream &sink, const NetpbmImage &image, const CoderSettings &s) {
    std::unique_ptr<Pelcodo::Coder, void (*)(Pelcodo::Coder *)> coder(
        Pelcodo::CreateCoder(&sink, image.width, image.height, image.channels == 3, s.quality,
                             s.singleRowLuma, s.oneQuantSegment, s.densityUnit, s.xDensity, s.yDensity),
        Pelcodo::DeleteCoder);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.channels;
    for (int y = 0; y < image.height; ++y)
        coder->WriteRow(image.pixels.data() + y * rowBytes);
}

NetpbmImage DecodePicture(const void *data, std::size_t size) {
    ISSStreamMem source(data, size);
    unsigned width = 0, height = 0;
    bool colour = false;
    std::unique_ptr<Pelcodo::Decoder, void (*)(Pelcodo::Decoder *)> decoder(
        Pelcodo::CreateDecoder(&source, &width, &height, &colour, nullptr, nullptr, nullptr),
        Pelcodo::DeleteDecoder);
    NetpbmImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.channels = colour ? 3 : 1;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * image.channels;
    image.pixels.resize(rowBytes * height);
    for (unsigned y = 0; y < height; ++y)
        std::memcpy(image.pixels.data() + y * rowBytes, decoder->ReadRow(), rowBytes);
    return image;
}
