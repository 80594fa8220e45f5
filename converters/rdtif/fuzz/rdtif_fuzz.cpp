// Every entry point of the TIFF reader, and the tag listing, over one input held in memory.
#include "byte_source.h"
#include "entry_points.h"
#include "memory_stream.h"
#include "tag_listing.h"

#include <algorithm>
#include <vector>

namespace {

// Bands larger than this are not read, nor rows beyond the first few dozen: the fuzzer looks
// for faults, and huge pictures with little data only make it slow.
constexpr size_t kBandBudget = size_t(16) << 20;
constexpr int kRowsRead = 96;

void readPicture(const std::vector<uint8_t> &bytes, int image) {
    rdtif::MemoryStream stream(bytes);
    ConvImageParams params{};
    params.stream = &stream;
    params.palette = params.palettePlanes;
    params.imageIndex = uint16_t(image);
    int code = RDReadHeader(&params, nullptr, 0);
    if (code == 0) {
        params.rowsPerBand = std::min(params.maxBandRows, 13);
        const size_t bandBytes = size_t(params.rowsPerBand) * size_t(std::max(params.bytesPerLine, 0));
        const size_t decodedBytes = size_t(params.totalBits) * size_t(params.width) / 8 * size_t(kRowsRead);
        if (bandBytes > 0 && bandBytes <= kBandBudget && decodedBytes <= kBandBudget * 4 &&
            RDSetupReading(&params) == 0) {
            std::vector<uint8_t> band(bandBytes);
            for (int row = 0; row < std::min(params.height, kRowsRead) && code == 0;
                 row += params.rowsPerBand) {
                params.bandFirstRow = row;
                params.bandRows = std::min(params.rowsPerBand, params.height - row);
                code = RDReadBand(&params, band.data());
            }
        }
    }
    RDCleanUp(&params);
    char text[kConvErrorTextSize];
    ConvGetErrorString(code, "fuzz.tif", "", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    rdtif::MemoryStream stream(bytes);
    if (RDCheckFile(&stream, "") == 0)
        return 0;
    int count = 0, firstOnly = 0;
    RDGetImageCount(&stream, "", &count, &firstOnly);
    ConvImageInfo info{};
    for (int image = 0; image < std::min(count, 3); ++image) {
        RDGetImageInfo(&stream, image, "", &info);
        readPicture(bytes, image);
    }
    rdtif::MemorySource source(bytes);
    rdtif::buildTagListing(source, "fuzz.tif");
    RDShowDetails(nullptr, &stream, "", &info);
    return 0;
}
