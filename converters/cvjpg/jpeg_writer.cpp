// The writer: imgxio's bands go to libjpeg row by row as they come, grey or blue, green, red.
#include "jpeg_errors.h"
#include "jpeg_stream.h"

#include <converter_api.h>
#include <entry_points.h>
#include <failure_text.h>
#include <stream_writer.h>

#include <imgxio/convert.h>

namespace {

constexpr int kJpegWriteBandRows = 16;
// The quality the program has always written JPEG files with.
constexpr int kJpegQuality = 75;

// The destructor body runs before the members go, so the encoder is destroyed while its error
// manager and destination still exist.
struct JpegWriteState {
    explicit JpegWriteState(IOStream &stream) : writer(stream) {}
    ~JpegWriteState() {
        if (created)
            jpeg_destroy_compress(&encoder);
    }
    cvjpg::JpegErrors errors;
    cvjpg::JpegDestination destination;
    jpeg_compress_struct encoder{};
    converters::StreamWriter writer;
    bool created = false;
};

// The writer is asked first because EmptyDestination tells libjpeg that all is well even after a
// failed write, so ok can be true on a full disk.
int Settle(JpegWriteState &state, bool ok) {
    if (state.writer.Failed())
        return kConvDiskFull;
    if (ok)
        return kConvOk;
    converters::RememberReason(converters::kEncodeFailed, state.errors.reason);
    return converters::kEncodeFailed;
}

} // namespace

CONVERTER_API int WRSetupWriting(ConvWriteParams *p, char **, int) {
    if (!p || !p->stream)
        return kConvGeneral;
    const bool grey = p->colorType == kColorGrey && p->bitsPerPixel == 8;
    if (!grey && !(p->colorType == kColorRgb && p->bitsPerPixel == 24))
        return kConvUnsupported;
    // The upper limit is libjpeg's own; it also keeps the line length below, three times the width
    // at most, far inside an int.
    if (p->width <= 0 || p->height <= 0 || p->width > JPEG_MAX_DIMENSION || p->height > JPEG_MAX_DIMENSION)
        return kConvTooBig;
    return converters::StartPackedWrite<JpegWriteState>(p, p->width * (grey ? 1 : 3), true,
                                                        kJpegWriteBandRows);
}

CONVERTER_API int WRWriteHeader(ConvWriteParams *p) {
    JpegWriteState *state = converters::StateOf<JpegWriteState>(p);
    if (!state)
        return kConvGeneral;
    jpeg_compress_struct &e = state->encoder;
    // Must come before jpeg_create_compress, which can already fail and keeps the err pointer
    // while it clears the rest of the structure.
    cvjpg::InstallErrors(*reinterpret_cast<jpeg_common_struct *>(&e), state->errors);
    const bool ok = cvjpg::JpegCall(state->errors, [&] {
        jpeg_create_compress(&e);
        // Set inside the call, right after creation, so the encoder is still destroyed when a
        // later step jumps out.
        state->created = true;
        cvjpg::AttachDestination(e, state->destination, state->writer);
        e.image_width = JDIMENSION(p->width);
        e.image_height = JDIMENSION(p->height);
        const bool grey = p->colorType == kColorGrey;
        e.input_components = grey ? 1 : 3;
        e.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
        // The defaults are derived from in_color_space, so that is set first; quality and density
        // follow because this call would overwrite them.
        jpeg_set_defaults(&e);
        jpeg_set_quality(&e, kJpegQuality, TRUE);
        // Unit 2 is dots per inch, which JPEG writes as density unit 1. The JPEG fields hold 16
        // bits, so larger values, like other units, leave libjpeg's default density in place.
        if (p->resolutionUnit == 2 && p->xResolution > 0 && p->yResolution > 0 && p->xResolution <= 0xFFFF &&
            p->yResolution <= 0xFFFF) {
            e.density_unit = 1;
            e.X_density = UINT16(p->xResolution);
            e.Y_density = UINT16(p->yResolution);
        }
        jpeg_start_compress(&e, TRUE);
    });
    return Settle(*state, ok);
}

CONVERTER_API int WRWriteBand(ConvWriteParams *p, void *band) {
    JpegWriteState *state = converters::StateOf<JpegWriteState>(p);
    // libjpeg's own row counter is the position a band must continue from. The row limit matches
    // the size of rowPointers below.
    if (!state || !state->created || !band ||
        !converters::IsNextBand(*p, int(state->encoder.next_scanline), kJpegWriteBandRows))
        return kConvGeneral;
    jpeg_compress_struct &e = state->encoder;
    const int rows = p->bandRows;
    JSAMPROW rowPointers[kJpegWriteBandRows];
    for (int k = 0; k < rows; ++k)
        rowPointers[k] = static_cast<uint8_t *>(band) + size_t(k) * size_t(p->bytesPerLine);
    const bool ok =
        cvjpg::JpegCall(state->errors, [&] { jpeg_write_scanlines(&e, rowPointers, JDIMENSION(rows)); });
    return Settle(*state, ok);
}

CONVERTER_API int WREndWriting(ConvWriteParams *p) {
    JpegWriteState *state = converters::StateOf<JpegWriteState>(p);
    if (!state || !state->created)
        return kConvGeneral;
    // libjpeg raises an error when finished early; a picture with missing rows is turned away here
    // before it gets that far.
    if (state->encoder.next_scanline != state->encoder.image_height)
        return kConvGeneral;
    // Finishing writes out the last partly filled buffer through EndDestination, so a write that
    // fails only now still shows in Settle.
    const bool ok = cvjpg::JpegCall(state->errors, [&] { jpeg_finish_compress(&state->encoder); });
    return Settle(*state, ok);
}

CONVERTER_API void WRCleanUp(ConvWriteParams *p) {
    converters::CleanUp<JpegWriteState>(p);
}
