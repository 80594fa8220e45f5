// The reader: libpng hands rows straight into imgxio's band buffer, in the layouts the program has
// always received (palette, grey, 16-bit grey, colour, colour with alpha, 48/64-bit). Interlaced
// pictures need every pass before any row is whole, so they alone are decoded into one buffer.
#include "png_errors.h"

#include <converter_api.h>
#include <entry_points.h>
#include <failure_text.h>
#include <picture_limits.h>
#include <stream_reader.h>

#include <imgxio/convert.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Also the size of the row pointer array in RDReadBand, so no band may hold more rows.
constexpr int kPngBandRows = 16;

// errors.reader points at the reader in this same object, so a state must stay where it was built;
// a copy or move would leave libpng reading through the old one.
struct PngReadState {
    explicit PngReadState(IOStream &stream) : reader(stream) { errors.reader = &reader; }
    ~PngReadState() {
        // The info structure may be missing when its creation failed, and libpng accepts null for
        // it.
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    cvpng::PngErrors errors;
    converters::StreamReader reader;
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool interlaced = false;
    std::vector<uint8_t> wholePicture; // interlaced pictures only
    // The first row the next band must start with.
    png_uint_32 rowsRead = 0;
};

// An early end also reaches libpng as an error, so it is told apart here before the library's text
// is kept as the reason.
int Settle(PngReadState &state, bool ok) {
    if (ok)
        return kConvOk;
    if (state.errors.endOfFile || state.reader.Failed())
        return kConvEndOfFile;
    converters::RememberReason(converters::kDecodeFailed, state.errors.reason);
    return converters::kDecodeFailed;
}

struct PngLayout {
    // The defaults describe 8-bit colour without alpha.
    uint16_t colorType = kColorRgb;
    uint16_t bits = 24;
    int bytesPerPixel = 3; // whole bytes of one pixel, alpha included
    bool bgr = false;
};

// Sets libpng's transformations for the layout the picture is handed on in.
PngLayout ChooseLayout(png_structp png, png_infop info) {
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    // A tRNS chunk counts as alpha, so a palette picture with transparent entries is handed on as
    // colour with alpha and not as palette.
    const bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    const bool deep = depth == 16;
    // PNG stores 16-bit samples high byte first.
    if (deep && std::endian::native == std::endian::little)
        png_set_swap(png);
    PngLayout layout;
    if (alpha) {
        png_set_expand(png);
        png_set_gray_to_rgb(png);
        png_set_tRNS_to_alpha(png);
        layout.colorType = kColorRgbAlpha;
        // The bit count leaves alpha out while the byte count includes it: 8-bit grey with alpha
        // becomes four samples, so 24 bits but 4 bytes a pixel; 16-bit gives 48 and 8.
        layout.bits = deep ? 48 : 24;
        layout.bytesPerPixel = deep ? 8 : 4;
        layout.bgr = !deep;
    } else if (type == PNG_COLOR_TYPE_PALETTE) {
        // Spreads 1, 2 and 4-bit indexes to one byte each without changing their values, so they
        // still point into the palette.
        png_set_packing(png);
        layout.colorType = kColorPalette;
        layout.bits = 8;
        layout.bytesPerPixel = 1;
    } else if (type == PNG_COLOR_TYPE_GRAY) {
        // Unlike packing, this scales the values to the full range: a 2-bit sample of 2 becomes
        // 170. 8 and 16-bit grey pass unchanged.
        png_set_expand_gray_1_2_4_to_8(png);
        layout.colorType = kColorGrey;
        layout.bits = deep ? 16 : 8;
        layout.bytesPerPixel = deep ? 2 : 1;
    } else {
        layout.bits = deep ? 48 : 24;
        layout.bytesPerPixel = deep ? 6 : 3;
        layout.bgr = !deep;
    }
    // Only 8-bit colour is turned to blue, green, red; 48 and 64-bit pixels stay red first, and
    // Describe passes the difference on in bgrOrder.
    if (layout.bgr)
        png_set_bgr(png);
    return layout;
}

// The palette is three planes of 256 bytes, red, then green, then blue: entry 5 lies at 5, 261 and
// 517. Entries the file does not define are left as they were.
void FillPalette(png_structp png, png_infop info, uint8_t *planes) {
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) != PNG_INFO_PLTE)
        return;
    for (int i = 0; i < std::min(count, 256); ++i) {
        planes[i] = colours[i].red;
        planes[256 + i] = colours[i].green;
        planes[512 + i] = colours[i].blue;
    }
}

void Describe(PngReadState &state, const PngLayout &layout, ConvImageParams *p) {
    png_structp png = state.png;
    png_infop info = state.info;
    p->width = static_cast<int32_t>(png_get_image_width(png, info));
    p->height = static_cast<int32_t>(png_get_image_height(png, info));
    p->colorType = layout.colorType;
    p->bitsPerPixel = p->totalBits = layout.bits;
    p->planes = 1;
    // Lines carry no padding; ReadHeader compares this length with libpng's own.
    p->bytesPerLine = p->width * layout.bytesPerPixel;
    p->packed = 1;
    p->invertedGrey = 0;
    p->bgrOrder = layout.bgr ? 1 : 0;
    if (layout.colorType == kColorPalette)
        FillPalette(png, info, p->palette);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    // Dots per metre, as the program has always handed them on: in whole dots per centimetre.
    if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER && x > 0 && y > 0 &&
        x <= 0x7FFFFFFF - 50 && y <= 0x7FFFFFFF - 50) {
        p->resolutionUnit = 3;
        p->xResolution = static_cast<int32_t>((x + 50) / 100);
        p->yResolution = static_cast<int32_t>((y + 50) / 100);
    }
    converters::AskForBands(*p, kPngBandRows);
}

int ReadHeader(PngReadState &state, ConvImageParams *p) {
    if (!state.reader.Rewind())
        return kConvEndOfFile;
    uint8_t signature[8] = {};
    if (state.reader.Read(signature, sizeof signature) != sizeof signature)
        return kConvEndOfFile;
    // Tested before libpng is involved, so a file of another kind is answered as invalid and not
    // as a failed decode.
    if (png_sig_cmp(signature, 0, sizeof signature) != 0)
        return kConvInvalidFile;
    PngLayout layout;
    bool fits = false;
    bool ok = cvpng::PngCall(state.errors, [&] {
        state.png = cvpng::CreateReader(state.errors);
        // Leaving the lambda this way counts as success, so the missing structure is looked for
        // after the call.
        if (!state.png)
            return;
        state.info = png_create_info_struct(state.png);
        if (!state.info)
            return;
        // The eight signature bytes are already consumed; without this libpng would look for them
        // in the bytes that follow.
        png_set_sig_bytes(state.png, sizeof signature);
        png_read_info(state.png, state.info);
        // The order matters: the layout needs the header just read, and the transformations and
        // interlace handling must be set before png_read_update_info fixes the row format.
        layout = ChooseLayout(state.png, state.info);
        // libpng answers with the number of passes, 7 for an interlaced picture and 1 otherwise.
        state.interlaced = png_set_interlace_handling(state.png) > 1;
        fits = converters::DecodedSizeFits(png_get_image_width(state.png, state.info),
                                           png_get_image_height(state.png, state.info),
                                           static_cast<uint64_t>(layout.bytesPerPixel));
        if (fits)
            png_read_update_info(state.png, state.info);
    });
    if (ok && (!state.png || !state.info))
        return kConvNoMemory;
    // Comes before the size answer because a failed call leaves fits false, and a damaged file
    // would then be reported as too big.
    if (const int code = Settle(state, ok))
        return code;
    // Checked before any row buffer exists: libpng's come with the first row.
    if (!fits)
        return kConvTooBig;
    Describe(state, layout, p);
    // libpng writes rows of its own length into buffers laid out by bytesPerLine, so a mismatch
    // would run past a row.
    if (png_get_rowbytes(state.png, state.info) != static_cast<size_t>(p->bytesPerLine))
        return kConvGeneral;
    return kConvOk;
}

} // namespace

CONVERTER_API int RDReadHeader(ConvImageParams *p, char **, int) {
    return converters::StartWith<PngReadState>(p, [&](PngReadState &state) { return ReadHeader(state, p); });
}

CONVERTER_API int RDSetupReading(ConvImageParams *p) {
    PngReadState *state = converters::StateOf<PngReadState>(p);
    if (!state || !state->png || !state->info)
        return kConvGeneral;
    // Other pictures are decoded band by band in RDReadBand.
    if (!state->interlaced)
        return kConvOk;
    const size_t line = static_cast<size_t>(p->bytesPerLine);
    // Declared outside the library call, since a jump out of libpng would skip the destructor of a
    // vector created inside it.
    std::vector<png_bytep> rows;
    try {
        state->wholePicture.resize(line * static_cast<size_t>(p->height));
        rows.resize(static_cast<size_t>(p->height));
    } catch (const std::bad_alloc &) {
        return kConvNoMemory;
    }
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = state->wholePicture.data() + y * line;
    png_bytepp rowArray = rows.data();
    const bool ok = cvpng::PngCall(state->errors, [&] {
        // Runs all passes over the same rows, then reads to the end chunk, so a file cut short
        // after its pixels fails here, before a band is handed out.
        png_read_image(state->png, rowArray);
        png_read_end(state->png, nullptr);
    });
    return Settle(*state, ok);
}

CONVERTER_API int RDReadBand(ConvImageParams *p, void *buffer) {
    PngReadState *state = converters::StateOf<PngReadState>(p);
    if (!state || !state->png || !buffer || !converters::IsNextBand(*p, int(state->rowsRead), kPngBandRows))
        return kConvGeneral;
    const int first = p->bandFirstRow, rows = p->bandRows;
    auto *out = static_cast<uint8_t *>(buffer);
    const size_t line = static_cast<size_t>(p->bytesPerLine);
    if (state->interlaced) {
        // The picture is already complete, so a band is a plain copy: band row 16 of 300-byte
        // lines starts at byte 4800.
        std::memcpy(out, state->wholePicture.data() + size_t(first) * line, size_t(rows) * line);
        state->rowsRead += png_uint_32(rows);
        return kConvOk;
    }
    png_bytep rowPointers[kPngBandRows];
    for (int k = 0; k < rows; ++k)
        rowPointers[k] = out + size_t(k) * line;
    // True for the band that reaches the bottom of the picture, which may be shorter than the
    // others.
    const bool last = first + rows == p->height;
    const bool ok = cvpng::PngCall(state->errors, [&] {
        png_read_rows(state->png, rowPointers, nullptr, png_uint_32(rows));
        // The chunks after the picture must be whole too.
        if (last)
            png_read_end(state->png, nullptr);
    });
    state->rowsRead += png_uint_32(rows);
    return Settle(*state, ok);
}

CONVERTER_API void RDCleanUp(ConvImageParams *p) {
    converters::CleanUp<PngReadState>(p);
}
