// The reader: libjpeg decodes scanline by scanline straight into imgxio's band buffer, as blue,
// green, red (or grey); CMYK rows are turned into colour one row at a time.
#include "jpeg_coefficients.h"
#include "jpeg_errors.h"
#include "jpeg_stream.h"

#include <converter_api.h>
#include <entry_points.h>
#include <failure_text.h>
#include <picture_limits.h>
#include <stream_reader.h>

#include <imgxio/convert.h>

#include <jerror.h>

#include <new>
#include <vector>

namespace {

// Rows a band holds, so it stays in cache while imgxio converts it.
constexpr int kJpegBandRows = 16;

struct JpegReadState {
    explicit JpegReadState(IOStream &stream) : reader(stream) {}
    ~JpegReadState() {
        if (created)
            jpeg_destroy_decompress(&decoder);
    }
    cvjpg::JpegErrors errors;
    cvjpg::JpegSource source;
    cvjpg::JpegCoefficients coefficients;
    jpeg_decompress_struct decoder{};
    converters::StreamReader reader;
    std::vector<uint8_t> cmykRow;
    bool created = false;
};

// The code for what went wrong in the last library call, or 0 when nothing did.
int FailureCode(JpegReadState &state) {
    if (state.source.endOfFile || state.reader.Failed())
        return kConvEndOfFile;
    if (!state.errors.failed)
        return kConvOk;
    switch (state.errors.failedCode) {
    case JERR_OUT_OF_MEMORY:
        return kConvNoMemory;
    case JERR_NO_BACKING_STORE:
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
        return kConvTooBig;
    default:
        converters::RememberReason(converters::kDecodeFailed, state.errors.reason);
        return converters::kDecodeFailed;
    }
}

// The code after a library call that answered ok (when it did not, the failure's code).
int Settle(JpegReadState &state, bool ok) {
    const int code = FailureCode(state);
    return code != kConvOk ? code : ok ? kConvOk : kConvGeneral;
}

// Inverted CMYK, as Adobe writes it, the way the program has always turned it into colour.
void CmykToBgr(const uint8_t *cmyk, uint8_t *bgr, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const int k = cmyk[3];
        bgr[0] = static_cast<uint8_t>(k * cmyk[2] / 255);
        bgr[1] = static_cast<uint8_t>(k * cmyk[1] / 255);
        bgr[2] = static_cast<uint8_t>(k * cmyk[0] / 255);
    }
}

void Describe(const jpeg_decompress_struct &d, ConvImageParams *p) {
    const bool grey = d.out_color_space == JCS_GRAYSCALE;
    p->width = static_cast<int32_t>(d.output_width);
    p->height = static_cast<int32_t>(d.output_height);
    p->colorType = grey ? kColorGrey : kColorRgb;
    p->bitsPerPixel = p->totalBits = grey ? 8 : 24;
    p->planes = 1;
    p->bytesPerLine = static_cast<int32_t>(d.output_width * (grey ? 1 : 3));
    p->packed = 1;
    p->invertedGrey = 0;
    p->bgrOrder = 1;
    if (d.density_unit == 1 || d.density_unit == 2) {
        p->resolutionUnit = d.density_unit == 1 ? 2 : 3;
        p->xResolution = d.X_density;
        p->yResolution = d.Y_density;
    }
    converters::AskForBands(*p, kJpegBandRows);
}

int ReadHeader(JpegReadState &state, ConvImageParams *p) {
    jpeg_decompress_struct &d = state.decoder;
    cvjpg::InstallErrors(*reinterpret_cast<jpeg_common_struct *>(&d), state.errors);
    if (!state.reader.Rewind())
        return kConvEndOfFile;
    bool ok = cvjpg::JpegCall(state.errors, [&] {
        jpeg_create_decompress(&d);
        state.created = true;
        state.coefficients.Install(d);
        cvjpg::AttachSource(d, state.source, state.reader);
        jpeg_read_header(&d, TRUE);
    });
    if (const int code = Settle(state, ok))
        return code;
    const bool cmyk = d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK;
    d.out_color_space = d.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    d.dct_method = JDCT_ISLOW;
    d.do_fancy_upsampling = TRUE;
    ok = cvjpg::JpegCall(state.errors, [&] { jpeg_calc_output_dimensions(&d); });
    if (const int code = Settle(state, ok))
        return code;
    // Checked before libjpeg sets up its buffers; progressive pictures keep every coefficient,
    // so the library's own memory is bounded the same way.
    if (!converters::DecodedSizeFits(d.output_width, d.output_height, cmyk ? 4 : 3))
        return kConvTooBig;
    d.mem->max_memory_to_use = static_cast<long>(converters::kMaxDecodedBytes);
    Describe(d, p);
    return kConvOk;
}

// The most reduced of libjpeg's scales (eighths) whose picture is still at least width x height:
// the library then skips the detail a smaller picture cannot show.
int Reduce(JpegReadState &state, ConvImageParams *p, int width, int height) {
    jpeg_decompress_struct &d = state.decoder;
    if (width <= 0 || height <= 0)
        return kConvOk;
    for (unsigned eighths = 1; eighths <= 8; ++eighths) {
        d.scale_num = eighths;
        d.scale_denom = 8;
        const bool ok = cvjpg::JpegCall(state.errors, [&] { jpeg_calc_output_dimensions(&d); });
        if (const int code = Settle(state, ok))
            return code;
        if (d.output_width >= JDIMENSION(width) && d.output_height >= JDIMENSION(height))
            break;
    }
    Describe(d, p);
    return kConvOk;
}

} // namespace

CONVERTER_API int RDReadHeader(ConvImageParams *p, char **, int) {
    return converters::StartWith<JpegReadState>(p,
                                                [&](JpegReadState &state) { return ReadHeader(state, p); });
}

CONVERTER_API int RDRequestReduced(ConvImageParams *p, int width, int height) {
    JpegReadState *state = converters::StateOf<JpegReadState>(p);
    if (!state || !state->created)
        return kConvGeneral;
    return Reduce(*state, p, width, height);
}

CONVERTER_API int RDSetupReading(ConvImageParams *p) {
    JpegReadState *state = converters::StateOf<JpegReadState>(p);
    if (!state || !state->created)
        return kConvGeneral;
    try {
        if (state->decoder.out_color_space == JCS_CMYK)
            state->cmykRow.resize(size_t{state->decoder.output_width} * 4);
    } catch (const std::bad_alloc &) {
        return kConvNoMemory;
    }
    jpeg_decompress_struct &d = state->decoder;
    const bool ok = cvjpg::JpegCall(state->errors, [&] { jpeg_start_decompress(&d); });
    return Settle(*state, ok);
}

CONVERTER_API int RDReadBand(ConvImageParams *p, void *buffer) {
    JpegReadState *state = converters::StateOf<JpegReadState>(p);
    if (!state || !state->created || !buffer ||
        !converters::IsNextBand(*p, int(state->decoder.output_scanline), kJpegBandRows))
        return kConvGeneral;
    jpeg_decompress_struct &d = state->decoder;
    const int first = p->bandFirstRow, rows = p->bandRows;
    auto *out = static_cast<uint8_t *>(buffer);
    const size_t line = static_cast<size_t>(p->bytesPerLine);
    const bool cmyk = d.out_color_space == JCS_CMYK;
    JSAMPROW rowPointers[kJpegBandRows];
    for (int k = 0; k < rows; ++k)
        rowPointers[k] = cmyk ? state->cmykRow.data() : out + k * line;
    bool ok = cvjpg::JpegCall(state->errors, [&] {
        for (int done = 0; done < rows;) {
            if (jpeg_read_scanlines(&d, rowPointers + done, cmyk ? 1 : JDIMENSION(rows - done)) == 0)
                ERREXIT(&d, JERR_INPUT_EMPTY);
            if (cmyk)
                CmykToBgr(state->cmykRow.data(), out + done * line, d.output_width);
            done = int(d.output_scanline) - first;
        }
        // The rest of the file up to its end marker must be there too.
        if (d.output_scanline == d.output_height)
            jpeg_finish_decompress(&d);
    });
    return Settle(*state, ok);
}

CONVERTER_API void RDCleanUp(ConvImageParams *p) {
    converters::CleanUp<JpegReadState>(p);
}
