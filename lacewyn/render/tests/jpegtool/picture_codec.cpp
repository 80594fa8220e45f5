/*
 * Runs whole pictures through the row-based codec in both directions. Encoding feeds packed rows
 * to a coder; decoding opens the stream, checks the claimed size and then pulls rows from top to
 * bottom, either into memory or straight into a Netpbm file. Coder and decoder are held with their
 * own delete functions, so an exception releases them too.
 */
#include "picture_codec.h"

#include <pelcodo/coder.h>
#include <pelcodo/decoder.h>
#include <streams/iss_stream_mem.h>

#include <cstring>
#include <fstream>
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

namespace {

using DecoderPtr = std::unique_ptr<Pelcodo::Decoder, void (*)(Pelcodo::Decoder *)>;

struct OpenedPicture {
    DecoderPtr decoder;
    int width, height, channels;
    std::size_t RowBytes() const { return static_cast<std::size_t>(width) * channels; }
};

// Reads the header and checks its size before anything is allocated for the picture.
OpenedPicture OpenPicture(ISSStreamMem &source) {
    unsigned width = 0, height = 0;
    bool colour = false;
    DecoderPtr decoder(Pelcodo::CreateDecoder(&source, &width, &height, &colour, nullptr, nullptr, nullptr),
                       Pelcodo::DeleteDecoder);
    const int channels = colour ? 3 : 1;
    // The product needs 64 bits: 65535 × 65535 × 3 is 12884508675, which would wrap in 32. Past
    // this check the sizes are small enough for the buffer arithmetic of the callers.
    if (std::uint64_t(width) * height * channels > kMaxDecodedSamples)
        throw PictureTooLarge();
    return {std::move(decoder), static_cast<int>(width), static_cast<int>(height), channels};
}

} // namespace

NetpbmImage DecodePicture(const void *data, std::size_t size) {
    ISSStreamMem source(data, size);
    // The decoder was given the address of source, so source is declared first and destroyed last.
    OpenedPicture picture = OpenPicture(source);
    NetpbmImage image;
    image.width = picture.width;
    image.height = picture.height;
    image.channels = picture.channels;
    const std::size_t rowBytes = picture.RowBytes();
    image.pixels.resize(rowBytes * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.pixels.data() + y * rowBytes, picture.decoder->ReadRow(), rowBytes);
    return image;
}

bool DecodePictureToFile(const void *data, std::size_t size, const std::filesystem::path &output) {
    ISSStreamMem source(data, size);
    OpenedPicture picture = OpenPicture(source);
    std::ofstream out(output, std::ios::binary);
    out << (picture.channels == 3 ? "P6\n" : "P5\n") << picture.width << " " << picture.height << "\n255\n";
    const auto rowBytes = static_cast<std::streamsize>(picture.RowBytes());
    // The loop also ends at the first failed write, so a full disk does not cost decoding the
    // remaining rows.
    for (int y = 0; y < picture.height && out; ++y)
        out.write(static_cast<const char *>(picture.decoder->ReadRow()), rowBytes);
    return static_cast<bool>(out.flush());
}
