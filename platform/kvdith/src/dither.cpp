/*
 * Reduces image rows to few colours or fewer bits per channel, one row per call.
 * KDInitRowDithering checks the format, settles the palette and allocates the state;
 * KDDitherNextRow adds a pattern offset or carried error to each pixel, has quantise choose the
 * output, and passes the remainder on. The state carries the pattern row and the error buffers
 * from call to call, so rows must come in image order and each image needs its own handle.
 * KDEndRowDithering frees it.
 */
#include "dither_palettes.h"

#include <platform/kvdith/fault_injection.h>
#include <platform/kvdith/nearest_grid.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace kvdith;

namespace {

constexpr int kBayer8[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                               {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                               {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                               {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

bool IsDirectCount(unsigned long colours) {
    return colours == 32768 || colours == 65536 || colours == 16777216;
}

int Clamp255(int v) {
    return std::clamp(v, 0, 255);
}

} // namespace

int KDCheckRowFormat(int model, unsigned long colours, unsigned long flags) {
    // The low three bits give the kind and the rest the method: flags 13 is kind 5, uniform, with
    // method 1, error diffusion.
    const int method = int(flags >> 3);
    if (method > KD_DITHER_BAYER)
        return 0;
    switch (int(flags & 7)) {
    case KD_KIND_GREY_LEVELS:
        return (model == 0 || model == 1) && colours >= 2 && colours <= 256;
    case KD_KIND_GREY_PALETTE:
        return model == 0 && colours >= 2 && colours <= 256;
    case KD_KIND_DIRECT:
        return model == 1 && IsDirectCount(colours);
    case KD_KIND_IMAGE_PALETTE:
        return model == 1 && colours >= 2 && colours <= 256;
    case KD_KIND_UNIFORM:
        return model == 1 && (colours == 8 || colours == 16 || colours == 216);
    case KD_KIND_OPTIMISED:
        return model == 1 && colours >= 16 && colours <= 256;
    default:
        return 0;
    }
}

struct KDDITHER {
    int channels = 3; // 1 for grey rows
    // Grey levels from colour rows: each row is made grey here first.
    bool greyFromColour = false;
    std::vector<BYTE> greyRow;
    int kind = 0;
    int method = 0;
    unsigned long colours = 0;
    int phaseX = 0;
    int row = 0;
    int width = 0;
    KDLOGPALETTE palette;
    std::unique_ptr<NearestGrid> nearest;
    // Floyd-Steinberg errors of this row and the next, per channel, with a guard column each side.
    std::vector<int> errorThis;
    std::vector<int> errorNext;

    // Quantises one pixel in place (values may be out of range) and answers its output index.
    int quantise(int *c) {
        if (kind == KD_KIND_DIRECT) {
            const int greenBits = colours == 65536 ? 6 : 5;
            for (int i = 0; i < 3; ++i) {
                const int bits = colours == 16777216 ? 8 : (i == 1 ? greenBits : 5);
                const int v = Clamp255(c[i]) >> (8 - bits);
                // The top bits are repeated in the emptied low bits so the full range survives:
                // 5-bit 31 becomes 248 | 7 = 255, where a plain shift would stop at 248.
                c[i] = bits == 8 ? v : (v << (8 - bits)) | (v >> (2 * bits - 8));
            }
            return 0;
        }
        if (channels == 1) {
            const int levels = int(colours);
            // Adding 127 rounds to the nearest level: with 4 levels, 100 gives (300 + 127) / 255 =
            // 1.
            const int index = (Clamp255(c[0]) * (levels - 1) + 127) / 255;
            c[0] = palette.palPalEntry[index].peRed;
            return index;
        }
        // Rows are B, G, R.
        const int b = Clamp255(c[0]), g = Clamp255(c[1]), r = Clamp255(c[2]);
        // The 216-colour index has base-6 digits, red first: 200 becomes (1000 + 127) / 255 = 4.
        // These two formats compute the index directly; the others search the palette.
        int index;
        if (kind == KD_KIND_UNIFORM && colours == 216)
            index = (r * 5 + 127) / 255 * 36 + (g * 5 + 127) / 255 * 6 + (b * 5 + 127) / 255;
        else if (kind == KD_KIND_UNIFORM && colours == 8)
            index = (r >= 128) * 4 + (g >= 128) * 2 + (b >= 128);
        else
            index = nearest->Find(BYTE(r), BYTE(g), BYTE(b));
        const PALETTEENTRY &e = palette.palPalEntry[index];
        // The caller's values become the colour really shown, from which the error is then
        // measured.
        c[0] = e.peBlue, c[1] = e.peGreen, c[2] = e.peRed;
        return index;
    }

    // Half the distance between neighbouring output levels, for the ordered pattern.
    int patternAmplitude() const {
        if (kind == KD_KIND_DIRECT)
            return colours == 16777216 ? 0 : 8;
        if (channels == 1)
            return 255 / (int(colours) - 1);
        if (kind == KD_KIND_UNIFORM)
            return colours == 216 ? 51 : colours == 8 ? 255 : 128;
        return 32;
    }
};

KDHANDLE KDInitRowDithering(int model, unsigned long colours, unsigned long flags, const void * /*histogram*/,
                            KDLOGPALETTE *palette, int phaseX, int phaseY, int first, int last,
                            int /*reserved*/) {
    if (!KDCheckRowFormat(model, colours, flags) || last < first ||
        kvdith::FaultActive(kvdith::Fault::DitheringStart))
        return nullptr;
    // Held by a unique_ptr so that refusing the palette below frees it; release at the end passes
    // ownership to the caller.
    auto d = std::make_unique<KDDITHER>();
    d->greyFromColour = model == 1 && int(flags & 7) == KD_KIND_GREY_LEVELS;
    d->channels = model == 0 || d->greyFromColour ? 1 : 3;
    d->kind = int(flags & 7);
    d->method = int(flags >> 3);
    d->colours = colours;
    // Masking keeps the phase within the 8 x 8 pattern, negative values included: -1 becomes 7.
    d->phaseX = phaseX & 7;
    d->row = phaseY & 7;
    // Both end columns count, so first 0 and last 0 is a row of one pixel.
    d->width = last - first + 1;
    switch (d->kind) {
    case KD_KIND_IMAGE_PALETTE:
    case KD_KIND_OPTIMISED:
        // Dithering to the caller's palette needs one.
        if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > 256)
            return nullptr;
        // A copy, so the caller may change or free its palette while rows are being dithered.
        d->palette = *palette;
        break;
    case KD_KIND_GREY_LEVELS:
    case KD_KIND_GREY_PALETTE:
        FillGreyRamp(d->palette, int(colours));
        break;
    case KD_KIND_UNIFORM:
        if (colours == 216)
            FillUniform216(d->palette);
        else if (colours == 8)
            FillCorners8(d->palette);
        else
            FillVga16(d->palette);
        break;
    default:
        break;
    }
    if (palette && d->kind != KD_KIND_IMAGE_PALETTE && d->kind != KD_KIND_OPTIMISED &&
        d->kind != KD_KIND_DIRECT)
        *palette = d->palette;
    // Has to follow the palette setup. The span points into the heap object, whose address stays
    // the same after release.
    if (d->channels == 3 && d->kind != KD_KIND_DIRECT)
        d->nearest =
            std::make_unique<NearestGrid>(std::span(d->palette.palPalEntry, d->palette.palNumEntries));
    if (d->method == KD_DITHER_ERROR_DIFFUSION) {
        d->errorThis.assign(size_t(d->width + 2) * d->channels, 0);
        d->errorNext.assign(size_t(d->width + 2) * d->channels, 0);
    }
    if (d->greyFromColour)
        d->greyRow.resize(size_t(d->width));
    return d.release();
}

void KDDitherNextRow(const BYTE *source, BYTE *output, KDHANDLE d) {
    if (!d)
        return;
    if (d->greyFromColour) {
        for (int x = 0; x < d->width; ++x, source += 3)
            d->greyRow[size_t(x)] = BYTE((source[0] + source[1] + source[2] + 1) / 3);
        // From here the row is ordinary one-channel input, which is why channels was set to 1.
        source = d->greyRow.data();
    }
    const int ch = d->channels;
    const bool wide = d->colours > 256;
    const int amplitude = d->method == KD_DITHER_BAYER ? d->patternAmplitude() : 0;
    const int *pattern = kBayer8[d->row & 7];
    int c[3];
    for (int x = 0; x < d->width; ++x) {
        int offset = 0;
        // Pattern values 0-63 become -63 to 63, centred on zero so the mean brightness holds.
        // Amplitude 51 gives offsets from -25 to 25.
        if (amplitude)
            offset = (pattern[(d->phaseX + x) & 7] * 2 - 63) * amplitude / 128;
        // Column 0 is the left guard, so pixel x keeps its errors at x + 1.
        int *error = d->method == KD_DITHER_ERROR_DIFFUSION ? &d->errorThis[size_t(x + 1) * ch] : nullptr;
        int wanted[3];
        for (int i = 0; i < ch; ++i) {
            // Errors are stored in sixteenths and divided only here, so the weights 7, 3, 5 and 1
            // need no rounding of their own.
            wanted[i] = source[x * ch + i] + offset + (error ? error[i] / 16 : 0);
            c[i] = wanted[i];
        }
        const int index = d->quantise(c);
        // Only direct formats have more than 256 colours, so quantise has left three finished
        // channel bytes in c.
        if (wide) {
            for (int i = 0; i < 3; ++i)
                output[x * 3 + i] = BYTE(c[i]);
        } else {
            output[x] = BYTE(index);
        }
        if (error) {
            int *next = &d->errorNext[size_t(x + 1) * ch];
            for (int i = 0; i < ch; ++i) {
                // The limit keeps error from piling up where the palette cannot reach the wanted
                // colour: 400 shown as 255 passes on 319 - 255 = 64, not 145.
                const int e = std::clamp(wanted[i], -64, 319) - c[i];
                // The shares go right, below left, below and below right. An error of 100 adds
                // 700, 300, 500 and 100 sixteenths, 1600 in all, so nothing is lost inside the
                // row. At the row's ends the guard columns take the outer shares, which no pixel
                // reads.
                error[ch + i] += e * 7;
                next[i - ch] += e * 3;
                next[i] += e * 5;
                next[ch + i] += e;
            }
        }
    }
    if (d->method == KD_DITHER_ERROR_DIFFUSION) {
        d->errorThis.swap(d->errorNext);
        // The buffer swapped in holds the finished row's errors and must be cleared, since the
        // next row adds to it.
        std::fill(d->errorNext.begin(), d->errorNext.end(), 0);
    }
    ++d->row;
}

// A null handle is accepted, as delete ignores it.
void KDEndRowDithering(KDHANDLE handle) {
    delete handle;
}
