// The run's window: kh source rows and the output row, each (2 kw + w) pixels of 6 bytes, rotated
// by one row per output row; rows outside the image repeat the edge rows and columns.
#include <linflt/filter_run.h>

#include "kernel_layouts.h"

#include <kvapi_selection.h>
#include <kvwa/work_area.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace linflt {

// The window comes from calloc, so it must go back through free, not delete.
struct FreeBlock {
    void operator()(uint8_t *block) const { std::free(block); }
};

namespace {

// The four types the filters take; 0 for the others.
int BytesPerPixel(int type) {
    return type == 8 || type == 16 || type == 32 || type == 64 ? WATypeBitsPerPixel(type) / 8 : 0;
}

// Grey types have no hue, so no mode counts as HSV for them. The range test needs the HSV modes to
// be consecutive.
bool IsHsvMode(int type, int32_t mode) {
    return (type == 16 || type == 64) && mode >= kHue && mode <= kSaturation;
}

Variant ChooseVariant(int type, int32_t mode) {
    // An unknown mode falls back to composite, which also keeps the index inside the seven-entry
    // tables below.
    if (mode < kComposite || mode > kSaturation)
        mode = kComposite;
    switch (type) {
    case 8:
        return Variant::kGrey8;
    case 32:
        return Variant::kGrey16;
    // HSV modes share the word variants with RGB here, because FetchRow has already replaced the
    // words in place; State::hsv tells the two apart later.
    case 64: {
        // Red and Saturation sit in the third word, Green and Value in the second, Blue and Hue in the first.
        constexpr Variant kByMode[] = {Variant::kRgb48,      Variant::kRgb48Word2, Variant::kRgb48Word1,
                                       Variant::kRgb48Word0, Variant::kRgb48Word0, Variant::kRgb48Word1,
                                       Variant::kRgb48Word2};
        return kByMode[mode];
    }
    default: {
        constexpr Variant kByMode[] = {Variant::kRgb24,          Variant::kRgb24Red, Variant::kRgb24Green,
                                       Variant::kRgb24Blue,      Variant::kHsv24Hue, Variant::kHsv24Value,
                                       Variant::kHsv24Saturation};
        return kByMode[mode];
    }
    }
}

// The element of a pixel the single-channel variants filter; -1 for the whole-pixel ones.
int FilteredElement(Variant variant) {
    // PreprocessRow takes this element from the output row and the other two from the centre
    // pixel. Grey variants give -1 as well, but their types are handled before the value is looked
    // at.
    switch (variant) {
    case Variant::kRgb48Word2:
    case Variant::kRgb24Red:
    case Variant::kHsv24Saturation:
        return 2;
    case Variant::kRgb48Word1:
    case Variant::kRgb24Green:
    case Variant::kHsv24Value:
        return 1;
    case Variant::kRgb48Word0:
    case Variant::kRgb24Blue:
    case Variant::kHsv24Hue:
        return 0;
    default:
        return -1;
    }
}

RowKernel ChooseKernel(int32_t code, Variant variant) {
    // The families are asked in turn and the first kernel found wins. A code unknown to all four
    // gives null, which Start turns into kRunBadArgument.
    for (RowKernel (*family)(int32_t, Variant) :
         {StatisticsKernel, RankKernel, DisplacementKernel, ReliefKernel})
        if (RowKernel kernel = family(code, variant))
            return kernel;
    return nullptr;
}

// Red is the low byte of background, but base follows the element order of a pixel: blue, green,
// red, or hue, value, saturation.
void EmbossBase(uint32_t background, int type, Variant variant, int32_t (&base)[3]) {
    const int32_t red = background & 0xFF, green = background >> 8 & 0xFF, blue = background >> 16 & 0xFF;
    if (type == 8 || type == 32) {
        // The sum is divided before it is scaled: 10, 20 and 31 give 61 / 3 = 20, then 5120 for
        // type 32.
        base[0] = base[1] = base[2] = (red + green + blue) / 3 * (type == 32 ? 256 : 1);
    } else if (variant == Variant::kHsv24Hue || variant == Variant::kHsv24Value ||
               variant == Variant::kHsv24Saturation) {
        int hue, saturation, value;
        RGBToHSV8(red, green, blue, &hue, &saturation, &value);
        base[0] = hue, base[1] = value, base[2] = saturation;
    } else {
        const int32_t scale = type == 64 ? 256 : 1;
        base[0] = blue * scale, base[1] = green * scale, base[2] = red * scale;
    }
}

// Red ends up lowest, then green, then blue. The 64-bit parameters matter, since blue moves up 32
// bits when shift is 16.
uint64_t PackRgb(uint64_t red, uint64_t green, uint64_t blue, int shift) {
    return red | green << shift | blue << 2 * shift;
}

} // namespace

bool IsFixedThreeByThree(int32_t code) {
    return code == kEmboss || code == kSharpening || code == kHeavySharpening;
}

// k holds raw pointers into rows, the column vectors and the histograms, and rows points into
// window, so none of these may be resized or replaced once Start has filled k. Rotating rows swaps
// its contents in place and keeps k.rows valid.
struct FilterRun::State {
    FilterSettings settings;
    int type = 0, imageWidth = 0, imageHeight = 0, pixelBytes = 0;
    int kw = 1, kh = 1;
    Variant variant = Variant::kGrey8;
    bool hsv = false;
    int filtered = -1;
    RowKernel kernel = nullptr;
    RowSource *source = nullptr;
    std::unique_ptr<RowSource> ownSource;
    std::unique_ptr<uint8_t, FreeBlock> window;
    std::vector<int32_t> columnLow, columnHigh;
    std::vector<uint64_t> columnSum;
    std::vector<uint8_t *> rows;
    std::vector<uint32_t> histograms;
    KernelRow k{};
};

FilterRun::FilterRun() : state_(std::make_unique<State>()) {}
FilterRun::~FilterRun() = default;

// Checks the arguments, allocates the buffers, then primes the window. *run is assigned last, so
// an error leaves the caller's pointer as it was. The source is kept by pointer and must outlive
// the run unless AdoptSource replaces it.
int FilterRun::Start(const FilterSettings &settings, int type, int imageWidth, int imageHeight,
                     const OutputRect &out, RowSource &source, std::unique_ptr<FilterRun> *run) {
    const int pixelBytes = BytesPerPixel(type);
    if (!run || !pixelBytes || imageWidth <= 0 || imageHeight <= 0 || out.width <= 0 || out.height <= 0)
        return kRunBadArgument;
    const bool fixed = IsFixedThreeByThree(settings.code);
    // Zero and negative sizes count as 1, so the kernels can divide by kw and kh.
    const uint64_t kw = fixed ? 3 : static_cast<uint64_t>(std::max(1, settings.width));
    const uint64_t kh = fixed ? 3 : static_cast<uint64_t>(std::max(1, settings.height));
    // Both fit 32 bits, so no product below wraps 64; the limit keeps window indices in int.
    const uint64_t rowBytes = (2 * kw + static_cast<uint64_t>(out.width)) * 6;
    // The extra row is the output row. With kw 5, kh 5 and 100 output pixels a row takes (10 +
    // 100) * 6 = 660 bytes and the window 6 * 660 = 3960.
    const uint64_t windowBytes = (kh + 1) * rowBytes;
    constexpr uint64_t kLimit = uint64_t{1} << 40;
    if (rowBytes > std::numeric_limits<int32_t>::max() || windowBytes > kLimit)
        return kRunOutOfMemory;

    std::unique_ptr<FilterRun> made(new FilterRun);
    State &s = *made->state_;
    s.settings = settings;
    s.type = type, s.imageWidth = imageWidth, s.imageHeight = imageHeight, s.pixelBytes = pixelBytes;
    s.kw = static_cast<int>(kw), s.kh = static_cast<int>(kh);
    s.variant = ChooseVariant(type, settings.mode);
    s.hsv = IsHsvMode(type, settings.mode);
    s.filtered = FilteredElement(s.variant);
    s.kernel = ChooseKernel(settings.code, s.variant);
    s.source = &source;
    if (!s.kernel)
        return kRunBadArgument;
    s.window.reset(static_cast<uint8_t *>(std::calloc(static_cast<size_t>(windowBytes), 1)));
    if (!s.window)
        return kRunOutOfMemory;
    // The vectors report a failed allocation by exception and calloc by null; both reach the
    // caller as kRunOutOfMemory.
    try {
        // Three elements a pixel for every buffer column of a row.
        const size_t elements = static_cast<size_t>(rowBytes / 2);
        s.columnLow.resize(elements);
        s.columnHigh.resize(elements);
        s.columnSum.resize(elements);
        s.rows.resize(static_cast<size_t>(kh) + 1);
        s.histograms.resize(3 * 1024);
        made->packed_.resize(static_cast<size_t>(out.width));
    } catch (const std::bad_alloc &) {
        return kRunOutOfMemory;
    }
    for (size_t r = 0; r < s.rows.size(); ++r)
        s.rows[r] = s.window.get() + r * rowBytes;
    made->out_ = out;

    KernelRow &k = s.k;
    k.rows = s.rows.data();
    k.kw = s.kw, k.kh = s.kh, k.w = out.width, k.x0 = out.x0;
    EmbossCosSin(settings.angle, &k.embossCos, &k.embossSin);
    EmbossBase(settings.background, type, s.variant, k.base);
    k.columnLow = s.columnLow.data();
    k.columnHigh = s.columnHigh.data();
    k.columnSum = s.columnSum.data();
    k.histograms = s.histograms.data();

    // Fills all but row 0 of the window for y0 - 1, so the rotation in the first PreprocessRow
    // puts them in place for y0. With kh 3 and y0 10, rows 1 and 2 get image rows 9 and 10; the
    // first call moves them to 0 and 1 and fetches 11. FetchRow needs out_ and the State fields
    // set by now.
    for (int r = 1; r < s.kh; ++r)
        made->FetchRow(out.y0 + r - s.kh / 2 - 1, s.rows[r]);
    *run = std::move(made);
    return 0;
}

// Rows primed by Start came from the source given there, so the adopted one must deliver the same
// image.
void FilterRun::AdoptSource(std::unique_ptr<RowSource> source) {
    state_->ownSource = std::move(source);
    state_->source = state_->ownSource.get();
}

// Reads out_.width + kw columns from x0 - kw/2, enough for the window of every output pixel, and
// repeats edge pixels where the span leaves the image. If ReadRow returns false, edge filling and
// HSV conversion are skipped.
void FilterRun::FetchRow(int imageRow, uint8_t *buffer) {
    State &s = *state_;
    const int first = out_.x0 - s.kw / 2, count = out_.width + s.kw, bytes = s.pixelBytes;
    if (first >= 0 && first + count <= s.imageWidth && imageRow >= 0 && imageRow < s.imageHeight) {
        if (!s.source->ReadRow(imageRow, first, count, buffer))
            return;
    } else {
        // With an image 100 wide, x0 0, width 100 and kw 5, first is -2 and count 105: columns 0
        // to 99 are read to buffer column 2 on, then 2 pixels are filled on the left and 3 on the
        // right.
        const int row = std::clamp(imageRow, 0, s.imageHeight - 1);
        const int from = std::clamp(first, 0, s.imageWidth - 1);
        const int to = std::max(from + 1, std::min(first + count, s.imageWidth));
        uint8_t *place = buffer + static_cast<ptrdiff_t>(from - first) * bytes;
        if (!s.source->ReadRow(row, from, to - from, place))
            return;
        for (uint8_t *p = buffer; p < place; p += bytes)
            std::copy_n(place, bytes, p);
        const uint8_t *lastRead = place + static_cast<ptrdiff_t>(to - from - 1) * bytes;
        for (uint8_t *p = place + static_cast<ptrdiff_t>(to - from) * bytes; p < buffer + count * bytes;
             p += bytes)
            std::copy_n(lastRead, bytes, p);
    }
    if (!s.hsv)
        return;
    // Hue, value, saturation words; 24-bit pixels widen to 6 bytes, so the last goes first.
    auto *words = reinterpret_cast<uint16_t *>(buffer);
    // Going upward, 24-bit pixel 1 would be written to bytes 6 to 11, over pixels 2 and 3 before
    // they are read. The values pass through locals because pixel 0 overlaps its own result.
    for (int p = count - 1; p >= 0; --p) {
        int hue, saturation, value;
        if (s.type == 64) {
            RGBToHSV16(words[3 * p + 2], words[3 * p + 1], words[3 * p], &hue, &saturation, &value);
        } else {
            const uint8_t *bgr = buffer + 3 * p;
            RGBToHSV8(bgr[2], bgr[1], bgr[0], &hue, &saturation, &value);
        }
        words[3 * p] = static_cast<uint16_t>(hue);
        words[3 * p + 1] = static_cast<uint16_t>(value);
        words[3 * p + 2] = static_cast<uint16_t>(saturation);
    }
}

// Calls must start at out_.y0 and raise y by one each time, because a single new row is fetched
// per call and the others are reused. The result replaces the previous row in packed_.
void FilterRun::PreprocessRow(int y) {
    State &s = *state_;
    // The first kh pointers move up one and the oldest buffer lands in slot kh - 1 to be refilled.
    // Slot kh, the output row, must stay out of the rotation.
    std::rotate(s.rows.begin(), s.rows.begin() + 1, s.rows.begin() + s.kh);
    // The row below the window's centre row at kh/2; for odd kh this is y + kh/2.
    FetchRow(y - s.kh / 2 + s.kh - 1, s.rows[s.kh - 1]);
    // Facetted and Mosaic derive their window row from y; the other kernels don't read it.
    s.k.y = y;
    s.kernel(s.k);

    const uint8_t *out = s.rows[s.kh];
    // Buffer column kw/2 is image column x0, the first output pixel. HSV rows have 6 bytes a pixel
    // even for 24-bit images, since FetchRow widened them.
    const uint8_t *centre = s.rows[s.kh / 2] + static_cast<ptrdiff_t>(s.kw / 2) * (s.hsv ? 6 : s.pixelBytes);
    const auto *outWords = reinterpret_cast<const uint16_t *>(out);
    const auto *centreWords = reinterpret_cast<const uint16_t *>(centre);
    const int w = out_.width;
    uint64_t *packed = packed_.data();
    if (s.type == 8) {
        // The multiplication repeats the grey byte in all three channels: 0x5A becomes 0x5A5A5A.
        for (int i = 0; i < w; ++i)
            packed[i] = uint64_t{out[i]} * 0x010101u;
    } else if (s.type == 32) {
        for (int i = 0; i < w; ++i)
            packed[i] = uint64_t{outWords[i]} * 0x000100010001ull;
    } else if (s.filtered < 0 && s.type == 16) {
        for (int i = 0; i < w; ++i)
            packed[i] = PackRgb(out[3 * i + 2], out[3 * i + 1], out[3 * i], 8);
    } else if (s.filtered < 0) {
        for (int i = 0; i < w; ++i)
            packed[i] = PackRgb(outWords[3 * i + 2], outWords[3 * i + 1], outWords[3 * i], 16);
    } else if (!s.hsv && s.type == 16) {
        // Begins with the unfiltered centre pixel and replaces the one element the kernel wrote;
        // the output row's other two elements aren't valid pixel data.
        for (int i = 0; i < w; ++i) {
            uint8_t e[3] = {centre[3 * i], centre[3 * i + 1], centre[3 * i + 2]};
            e[s.filtered] = out[3 * i + s.filtered];
            packed[i] = PackRgb(e[2], e[1], e[0], 8);
        }
    } else {
        // 48-bit single channels, and the hue, value, saturation words of both RGB types.
        const int shift = s.type == 64 ? 16 : 8;
        for (int i = 0; i < w; ++i) {
            uint32_t e[3] = {centreWords[3 * i], centreWords[3 * i + 1], centreWords[3 * i + 2]};
            e[s.filtered] = outWords[3 * i + s.filtered];
            if (s.hsv) {
                // The words lie as hue, value, saturation, but the converters take hue,
                // saturation, value, hence e[0], e[2], e[1].
                uint32_t red, green, blue;
                (s.type == 64 ? HSVToRGB16 : HSVToRGB8)(e[0], e[2], e[1], &red, &green, &blue);
                packed[i] = PackRgb(red, green, blue, shift);
            } else {
                packed[i] = PackRgb(e[2], e[1], e[0], shift);
            }
        }
    }
}

} // namespace linflt
