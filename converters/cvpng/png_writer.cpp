// The writer: imgxio's bands go to libpng row by row as they come, in the layout imgxio settled on.
#include "png_errors.h"

#include <converter_api.h>
#include <entry_points.h>
#include <failure_text.h>
#include <stream_writer.h>

#include <imgxio/convert.h>

#include <bit>
#include <cmath>

namespace {

constexpr int kPngWriteBandRows = 16;

// One write's libpng structs, output and row count, kept between the entry points. errors holds
// the address of this object's own writer, so the state must stay where it was built.
struct PngWriteState {
    explicit PngWriteState(IOStream &stream) : writer(stream) { errors.writer = &writer; }
    ~PngWriteState() {
        // A failed png_create_info_struct leaves png set and info null, so each is tested by
        // itself.
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
    }
    cvpng::PngErrors errors;
    converters::StreamWriter writer;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 rowsWritten = 0;
};

// Turns the outcome of a libpng call into a converter code. The stream is asked first, even when
// ok is true, so a failed write reports kConvDiskFull; only other failures leave libpng's reason
// for the error text.
int Settle(PngWriteState &state, bool ok) {
    if (state.writer.Failed())
        return kConvDiskFull;
    if (ok)
        return kConvOk;
    converters::RememberReason(converters::kEncodeFailed, state.errors.reason);
    return converters::kEncodeFailed;
}

struct PngWriteLayout {
    int pngType = -1; // none: imgxio asked for a layout this writer does not store
    int depth = 8;
    // Rounded up to whole bytes: 10 pixels at 1 bit make (10 + 7) / 8 = 2 bytes, 10 pixels of
    // 16-bit RGB make 60.
    int bytesPerLineOf(int width) const { return (width * channels * depth + 7) / 8; }
    int channels = 1;
};

PngWriteLayout LayoutFor(int colorType, int bits) {
    // Type and depth form one key, so type 3 at 24 bits is 324. The depth leaves alpha out: 524 is
    // four 8-bit channels, 548 four 16-bit ones.
    switch (colorType * 100 + bits) {
    case 1:
        return {PNG_COLOR_TYPE_GRAY, 1, 1};
    case 8:
        return {PNG_COLOR_TYPE_GRAY, 8, 1};
    case 16:
        return {PNG_COLOR_TYPE_GRAY, 16, 1};
    case 208:
        return {PNG_COLOR_TYPE_PALETTE, 8, 1};
    case 324:
        return {PNG_COLOR_TYPE_RGB, 8, 3};
    case 524:
        return {PNG_COLOR_TYPE_RGB_ALPHA, 8, 4};
    case 348:
        return {PNG_COLOR_TYPE_RGB, 16, 3};
    case 548:
        return {PNG_COLOR_TYPE_RGB_ALPHA, 16, 4};
    default:
        return {};
    }
}

} // namespace

CONVERTER_API int WRSetupWriting(ConvWriteParams *p, char **, int) {
    if (!p || !p->stream)
        return kConvGeneral;
    const PngWriteLayout layout = LayoutFor(p->colorType, p->bitsPerPixel);
    if (layout.pngType < 0)
        return kConvUnsupported;
    if (p->width <= 0 || p->height <= 0 || p->width > PNG_USER_WIDTH_MAX || p->height > PNG_USER_HEIGHT_MAX)
        return kConvTooBig;
    return converters::StartPackedWrite<PngWriteState>(p, layout.bytesPerLineOf(p->width), false,
                                                       kPngWriteBandRows);
}

CONVERTER_API int WRWriteHeader(ConvWriteParams *p) {
    PngWriteState *state = converters::StateOf<PngWriteState>(p);
    if (!state)
        return kConvGeneral;
    const PngWriteLayout layout = LayoutFor(p->colorType, p->bitsPerPixel);
    // The palette comes as three planes of 256 while libpng wants triplets: colour 5 is bytes 5,
    // 261 and 517.
    png_color palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = {p->palette[i], p->palette[256 + i], p->palette[512 + i]};
    const bool ok = cvpng::PngCall(state->errors, [&] {
        // Both structs are stored in the state at once, so its destructor can free them whatever
        // fails later.
        state->png = cvpng::CreateWriter(state->errors);
        if (!state->png)
            return;
        state->info = png_create_info_struct(state->png);
        if (!state->info)
            return;
        png_set_IHDR(state->png, state->info, png_uint_32(p->width), png_uint_32(p->height), layout.depth,
                     layout.pngType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (layout.pngType == PNG_COLOR_TYPE_PALETTE)
            png_set_PLTE(state->png, state->info, palette, 256);
        // Dots per inch become dots per metre: 300 / 0.0254 rounds to 11811.
        if (p->resolutionUnit == 2 && p->xResolution > 0 && p->yResolution > 0)
            png_set_pHYs(state->png, state->info, png_uint_32(std::lround(p->xResolution / 0.0254)),
                         png_uint_32(std::lround(p->yResolution / 0.0254)), PNG_RESOLUTION_METER);
        png_write_info(state->png, state->info);
        // PNG keeps the high byte of a 16-bit sample first, so on a little-endian machine libpng
        // has to swap each pair.
        if (layout.depth == 16 && std::endian::native == std::endian::little)
            png_set_swap(state->png);
    });
    // An early return from the lambda is no libpng error, so a struct that could not be created is
    // caught here.
    if (ok && (!state->png || !state->info))
        return kConvNoMemory;
    return Settle(*state, ok);
}

CONVERTER_API int WRWriteBand(ConvWriteParams *p, void *band) {
    PngWriteState *state = converters::StateOf<PngWriteState>(p);
    // Bands must arrive in order because libpng writes rows as a stream; rowsWritten is the row
    // expected next.
    if (!state || !state->png || !band ||
        !converters::IsNextBand(*p, int(state->rowsWritten), kPngWriteBandRows))
        return kConvGeneral;
    const int rows = p->bandRows;
    png_bytep rowPointers[kPngWriteBandRows];
    for (int k = 0; k < rows; ++k)
        rowPointers[k] = static_cast<png_bytep>(band) + size_t(k) * size_t(p->bytesPerLine);
    const bool ok =
        cvpng::PngCall(state->errors, [&] { png_write_rows(state->png, rowPointers, png_uint_32(rows)); });
    state->rowsWritten += png_uint_32(rows);
    return Settle(*state, ok);
}

CONVERTER_API int WREndWriting(ConvWriteParams *p) {
    PngWriteState *state = converters::StateOf<PngWriteState>(p);
    // A picture with rows still missing is refused before png_write_end.
    if (!state || !state->png || state->rowsWritten != png_uint_32(p->height))
        return kConvGeneral;
    const bool ok = cvpng::PngCall(state->errors, [&] { png_write_end(state->png, nullptr); });
    // libpng asks for no flush once the last row is out.
    state->writer.Flush();
    return Settle(*state, ok);
}

CONVERTER_API void WRCleanUp(ConvWriteParams *p) {
    converters::CleanUp<PngWriteState>(p);
}
