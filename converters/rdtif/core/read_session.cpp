/*
 * Opens a picture in one step and then hands out its bands. Construction reads the directory
 * through a short-lived TiffFile and keeps only the resulting Picture and the source. setup() must
 * come before readBand(), because it creates the BandReader that does the decoding.
 */
#include "read_session.h"

#include "failure.h"
#include "tiff_file.h"

namespace rdtif {

namespace {

Picture readFrom(ByteSource &source, int image, uint8_t *palette) {
    TiffFile file(source);
    return readPicture(file, image, palette);
}

} // namespace

// The initializers run in member order, so source_ must stay declared before picture_, which reads
// through it.
ReadSession::ReadSession(std::unique_ptr<ByteSource> source, int image, uint8_t *palette)
    : source_(std::move(source)), picture_(readFrom(*source_, image, palette)) {}

void ReadSession::setup(uint32_t rowsPerBand) {
    // A band of zero rows is refused before a reader is built.
    if (rowsPerBand == 0)
        fail(kUnknownError);
    bands_ = std::make_unique<BandReader>(picture_, *source_, rowsPerBand);
}

void ReadSession::readBand(uint32_t firstRow, uint32_t rows, uint8_t *band) {
    if (!bands_)
        fail(kUnknownError);
    bands_->readBand(firstRow, rows, band);
}

int countImages(ByteSource &source) {
    TiffFile file(source);
    return int(file.directoryChain().size());
}

} // namespace rdtif
