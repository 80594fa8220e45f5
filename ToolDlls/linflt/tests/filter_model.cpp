/*
 * Computes filter results in two independent ways: RunFilter drives FilterRun over rows served
 * from memory, while ReferenceFilter rebuilds the whole window for each pixel and applies the
 * formula directly. Both walk the rectangle row by row from the left and return one number per
 * pixel, so their vectors can be compared index by index. Pictures are tightly packed, with
 * elements in blue, green, red order and 16-bit elements stored low byte first.
 */
#include "filter_model.h"

#include <kvapi_selection.h>
#include <platform/win32/crt_random.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

namespace linflt::testing {

void Picture::Elements(int x, int y, int32_t (&e)[3]) const {
    const uint8_t *p = bytes.data() + (static_cast<size_t>(y) * width + x) * PixelBytes();
    for (int c = 0; c < 3; ++c) {
        // Grey types have one element, so it is read three times and callers can treat every type
        // alike.
        const int at = (type == 8 || type == 32) ? 0 : c;
        // Bytes 0x34, 0x12 give 0x1234.
        e[c] = (type == 8 || type == 16) ? p[at] : p[2 * at] | p[2 * at + 1] << 8;
    }
}

void Picture::SetElements(int x, int y, const int32_t (&e)[3]) {
    uint8_t *p = bytes.data() + (static_cast<size_t>(y) * width + x) * PixelBytes();
    // Grey pictures take e[0] and ignore the rest. Values are cut to the element's width, not
    // clamped.
    const int count = (type == 8 || type == 32) ? 1 : 3;
    for (int c = 0; c < count; ++c) {
        if (type == 8 || type == 16) {
            p[c] = static_cast<uint8_t>(e[c]);
        } else {
            p[2 * c] = static_cast<uint8_t>(e[c]);
            p[2 * c + 1] = static_cast<uint8_t>(e[c] >> 8);
        }
    }
}

Picture RandomPicture(int type, int width, int height, uint32_t seed) {
    Picture picture{type, width, height, {}};
    picture.bytes.resize(static_cast<size_t>(width) * height * picture.PixelBytes());
    std::mt19937 random(seed);
    for (uint8_t &byte : picture.bytes)
        byte = static_cast<uint8_t>(random());
    return picture;
}

Picture GreyPicture(int type, int width, int height, const std::vector<int32_t> &values) {
    Picture picture{type, width, height, {}};
    picture.bytes.resize(static_cast<size_t>(width) * height * picture.PixelBytes());
    // The values run row by row and must number at least width * height. In a picture 4 wide,
    // value 5 goes to x 1, y 1.
    for (int i = 0; i < width * height; ++i) {
        const int32_t v = values[static_cast<size_t>(i)];
        const int32_t e[3] = {v, v, v};
        picture.SetElements(i % width, i / width, e);
    }
    return picture;
}

bool MemoryRows::ReadRow(int y, int x, int count, void *pixels) {
    const int bytes = picture_.PixelBytes();
    // A span reaching outside is refused whole, with nothing copied; edges are not repeated here.
    if (y < 0 || y >= picture_.height || x < 0 || count < 0 || x + count > picture_.width)
        return false;
    std::memcpy(pixels, picture_.bytes.data() + (static_cast<size_t>(y) * picture_.width + x) * bytes,
                static_cast<size_t>(count) * bytes);
    return true;
}

std::vector<uint64_t> RunFilter(const FilterSettings &settings, const Picture &picture,
                                const OutputRect &rect, int *answer) {
    // Declared before run, so it is destroyed after the run that was started on it.
    MemoryRows rows(picture);
    std::unique_ptr<FilterRun> run;
    const int started =
        FilterRun::Start(settings, picture.type, picture.width, picture.height, rect, rows, &run);
    if (answer)
        *answer = started;
    std::vector<uint64_t> values;
    // A nonzero answer means there is no run to ask, and the result stays empty.
    if (started)
        return values;
    for (int y = rect.y0; y < rect.y0 + rect.height; ++y) {
        // Each row is prepared once before its points are asked for.
        run->PreprocessRow(y);
        for (int x = rect.x0; x < rect.x0 + rect.width; ++x)
            values.push_back(run->Point(x));
    }
    return values;
}

namespace {

struct Shape {
    bool grey, deep, hsv;
    int first, count; // the elements filtered
};

Shape ShapeOf(int type, int32_t mode) {
    // Modes outside 0 to 6 count as 0, the composite of all three elements.
    if (mode < 0 || mode > 6)
        mode = 0;
    Shape shape{type == 8 || type == 32, type == 32 || type == 64, false, 0, 3};
    // Grey pictures ignore the mode, since they have a single element.
    if (shape.grey) {
        shape.count = 1;
        shape.hsv = false;
        return shape;
    }
    // Red and Saturation: element 2; Green and Value: 1; Blue and Hue: 0.
    constexpr int kElement[] = {0, 2, 1, 0, 0, 1, 2};
    if (mode != 0) {
        shape.first = kElement[mode];
        shape.count = 1;
    }
    shape.hsv = mode >= 4;
    return shape;
}

// A pixel in window element form: grey v, B G R, or hue, value, saturation in the HSV modes.
void WindowPixel(const Picture &picture, const Shape &shape, int x, int y, int32_t (&e)[3]) {
    // Clamping repeats the edge pixels: x = -2 reads column 0.
    picture.Elements(std::clamp(x, 0, picture.width - 1), std::clamp(y, 0, picture.height - 1), e);
    if (!shape.hsv)
        return;
    int h, s, v;
    (picture.type == 64 ? RGBToHSV16 : RGBToHSV8)(e[2], e[1], e[0], &h, &s, &v);
    // Value goes before saturation to match kElement, where Value is element 1 and Saturation
    // element 2.
    e[0] = h, e[1] = v, e[2] = s;
}

int32_t Clamp(int64_t v, int32_t full) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, full));
}

int32_t ReferenceChannel(const FilterSettings &settings, const Shape &shape, int32_t centre,
                         const std::vector<int32_t> &window) {
    const int32_t full = shape.deep ? 65535 : 255;
    // The window must not be empty, which holds because both kernel sides are at least 1.
    const auto [lo, hi] = std::minmax_element(window.begin(), window.end());
    switch (settings.code) {
    case kAveraging: {
        int64_t sum = 0;
        for (int32_t v : window)
            sum += v;
        return static_cast<int32_t>(sum / static_cast<int64_t>(window.size()));
    }
    case kMinimum:
        return *lo;
    case kMaximum:
        return *hi;
    case kOutlining:
        return centre - *lo;
    case kHandDrawing:
        // The product is 64-bit because 65535 * 65535 overflows int32_t. With hi above 0 the
        // divisor is positive, as lo / 2 is then below hi. For centre 100, lo 50, hi 200 at 8
        // bits: 75 * 255 / 175 = 109.
        return *hi == 0 ? full : static_cast<int32_t>((int64_t{centre} - *lo / 2) * full / (*hi - *lo / 2));
    case kMedian: {
        // Deep values are sorted into coarse bins, so the median loses its low bits: 1000 becomes
        // 960 with shift 6 and 768 with shift 8.
        const int shift = !shape.deep ? 0 : (shape.count == 3 ? 6 : 8);
        std::vector<int32_t> bins;
        for (int32_t v : window)
            bins.push_back(v >> shift);
        std::sort(bins.begin(), bins.end());
        // A rank counted from 1: a window of 9 takes the 4th smallest, not the 5th. The lower
        // bound of 1 serves a window of one pixel.
        const size_t a = std::max<size_t>(1, window.size() / 2);
        return bins[a - 1] << shift;
    }
    case kGraham: {
        // Both bounds are exclusive: at 8 bits a centre of 100 averages the values 61 to 139.
        const int32_t span = shape.deep ? 10240 : 40;
        int64_t sum = 0, count = 0;
        for (int32_t v : window)
            if (centre - span < v && v < centre + span)
                sum += v, ++count;
        return count ? static_cast<int32_t>(sum / count) : centre;
    }
    default:
        break;
    }
    return 0;
}

} // namespace

std::vector<uint64_t> ReferenceFilter(const FilterSettings &settings, const Picture &picture,
                                      const OutputRect &rect, uint32_t scatterState) {
    const Shape shape = ShapeOf(picture.type, settings.mode);
    const bool fixed =
        settings.code == kEmboss || settings.code == kSharpening || settings.code == kHeavySharpening;
    const int kw = fixed ? 3 : std::max(1, settings.width), kh = fixed ? 3 : std::max(1, settings.height);
    const int32_t full = shape.deep ? 65535 : 255;
    // One generator serves the whole rectangle, so each scatter pixel depends on the draws before
    // it.
    platform::win32::CrtRandom random(scatterState);
    int32_t cosine, sine;
    EmbossCosSin(settings.angle, &cosine, &sine);
    std::vector<uint64_t> values;
    for (int y = rect.y0; y < rect.y0 + rect.height; ++y) {
        for (int x = rect.x0; x < rect.x0 + rect.width; ++x) {
            const int i = x - rect.x0;
            // Window pixel (r, j) is image pixel (x - kw/2 + j, y - kh/2 + r), edges repeated.
            auto at = [&](int r, int j, int32_t(&e)[3]) {
                // An even kernel reaches further left and up: kw = 4 covers x - 2 to x + 1.
                WindowPixel(picture, shape, x - kw / 2 + j, y - kh / 2 + r, e);
            };
            int32_t centre[3], result[3];
            at(kh / 2, kw / 2, centre);
            // Elements outside the chosen channel keep the centre's value.
            std::copy(std::begin(centre), std::end(centre), std::begin(result));
            // The displacement filters pick one window pixel by position.
            int pickRow = -1, pickColumn = 0;
            if (settings.code == kScatter) {
                // The column is drawn before the row; swapping the draws would change the picture
                // for a given state.
                const int r1 = random.Next() % kw, r2 = random.Next() % kh;
                // The column stops at the rectangle's right edge, not the picture's: width 10, i =
                // 8 and r1 = 4 give 9 - 8 = 1.
                pickRow = r2, pickColumn = std::min(i + r1, rect.width - 1) - i;
            } else if (settings.code == kFacetted) {
                pickRow = (y + kh / 2) % kh;
                // This reduces to x % kw: for kw = 3, x = 5 picks window column 2, image column 6.
                pickColumn = (x + x % kw - kw / 2) - (x - kw / 2);
            } else if (settings.code == kMosaic) {
                // Every pixel of a block picks the same source: for kw = 3, x = 3, 4 and 5 all
                // read image column 4.
                pickRow = kh - 1 - y % kh;
                pickColumn = (x - x % kw + kw - 1 - kw / 2) - (x - kw / 2);
            }
            int32_t picked[3];
            if (pickRow >= 0)
                at(pickRow, pickColumn, picked);
            for (int c = shape.first; c < shape.first + shape.count; ++c) {
                if (pickRow >= 0) {
                    result[c] = picked[c];
                } else if (settings.code == kEmboss) {
                    int32_t u[3], d[3], l[3], r[3];
                    at(0, 1, u), at(2, 1, d), at(1, 0, l), at(1, 2, r);
                    // Red is the low byte: 0x030201 is red 1, green 2, blue 3.
                    const int32_t red = settings.background & 0xFF, green = settings.background >> 8 & 0xFF,
                                  blue = settings.background >> 16 & 0xFF;
                    int32_t base[3];
                    if (shape.grey) {
                        // The average is truncated before scaling: 10, 20, 31 give 20, or 5120
                        // when deep.
                        base[0] = (red + green + blue) / 3 * (shape.deep ? 256 : 1);
                    } else if (shape.hsv && !shape.deep) {
                        int h, s, v;
                        RGBToHSV8(red, green, blue, &h, &s, &v);
                        base[0] = h, base[1] = v, base[2] = s;
                    } else {
                        const int32_t scale = shape.deep ? 256 : 1;
                        base[0] = blue * scale, base[1] = green * scale, base[2] = red * scale;
                    }
                    // On a flat area both differences are 0 and the background value remains.
                    const int32_t t = cosine * (d[c] - u[c]) + sine * (r[c] - l[c]);
                    // Rounded toward zero: a negative t gives -(|t| / 4096).
                    result[c] = Clamp(base[c] + (t < 0 ? -(-t / 4096) : t / 4096), full);
                } else if (settings.code == kSharpening || settings.code == kHeavySharpening) {
                    int32_t n = 0;
                    for (int r = 0; r < 3; ++r)
                        for (int j = 0; j < 3; ++j) {
                            int32_t e[3];
                            at(r, j, e);
                            if (r != 1 || j != 1)
                                n += e[c];
                        }
                    // Either formula keeps a flat area's value. At 100, sharpening gives (800 -
                    // 1600) / 8 = -100, made positive below, and heavy sharpening (3200 - 2400) /
                    // 8 = 100.
                    const int32_t t = settings.code == kSharpening ? (n - 16 * centre[c]) / 8
                                                                   : (32 * centre[c] - 3 * n) / 8;
                    result[c] = std::min(std::abs(t), full);
                } else {
                    std::vector<int32_t> window;
                    for (int r = 0; r < kh; ++r)
                        for (int j = 0; j < kw; ++j) {
                            int32_t e[3];
                            at(r, j, e);
                            window.push_back(e[c]);
                        }
                    result[c] = ReferenceChannel(settings, shape, centre[c], window);
                }
            }
            uint64_t red = result[2], green = result[1], blue = result[0];
            if (shape.grey) {
                red = green = blue = static_cast<uint64_t>(result[0]);
            } else if (shape.hsv) {
                // Saturation is result[2] and value result[1], undoing the order set in
                // WindowPixel.
                uint32_t r, g, b;
                (shape.deep ? HSVToRGB16 : HSVToRGB8)(result[0], result[2], result[1], &r, &g, &b);
                red = r, green = g, blue = b;
            }
            // Red takes the lowest bits, so 8-bit red 1, green 2, blue 3 pack to 0x030201. Deep
            // pixels need 48 bits, hence the 64-bit operands.
            const int shift = shape.deep ? 16 : 8;
            values.push_back(red | green << shift | blue << 2 * shift);
        }
    }
    return values;
}

} // namespace linflt::testing
