#pragma once
// One run of a window filter: a sliding window of source rows read through a RowSource, the row
// kernel of the filter, pixel type and channel mode, and the output row packed for SetPoint.
#include <cstdint>
#include <memory>
#include <vector>

namespace linflt {

enum FilterCode : int32_t {
    kAveraging = 0,
    kHandDrawing = 1,
    kScatter = 3,
    kFacetted = 4,
    kMosaic = 5,
    kEmboss = 6,
    kGraham = 7,
    kOutlining = 8,
    kMinimum = 9,
    kMaximum = 10,
    kMedian = 11,
    kSharpening = 12,
    kHeavySharpening = 13,
};

// Channel modes; values outside 0..6 count as Composite.
enum ChannelMode : int32_t { kComposite, kRed, kGreen, kBlue, kHue, kValue, kSaturation };

// Error answers of a run's start.
enum : int { kRunOutOfMemory = 16, kRunBadArgument = 256 };

struct FilterSettings {
    int32_t code = kAveraging;
    int32_t width = 3; // below 1 counts as 1
    int32_t height = 3;
    int32_t mode = kComposite;
    int32_t angle = 0;       // degrees, emboss
    uint32_t background = 0; // R in the low byte, then G, then B
};

// Reads count pixels of image row y from column x, in the work area's own layout (1 byte grey,
// 2 bytes 16-bit grey, B, G, R bytes, or B, G, R 16-bit words). False leaves the buffer as it was.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual bool ReadRow(int y, int x, int count, void *pixels) = 0;
};

struct OutputRect {
    int x0 = 0, y0 = 0, width = 0, height = 0;
};

class FilterRun {
public:
    // type: 8, 16, 32 or 64; imageWidth and imageHeight those of the source. Answers 0, 16 when
    // the window cannot be allocated or 256 for an empty rectangle or an unknown type.
    static int Start(const FilterSettings &settings, int type, int imageWidth, int imageHeight,
                     const OutputRect &out, RowSource &source, std::unique_ptr<FilterRun> *run);
    ~FilterRun();
    FilterRun(const FilterRun &) = delete;
    FilterRun &operator=(const FilterRun &) = delete;

    // Moves the window to image row y (top to bottom) and filters the row.
    void PreprocessRow(int y);
    // The output colour of image column x of the current row: grey v | v << 8 | v << 16, 24-bit
    // R | G << 8 | B << 16, 16-bit grey v | v << 16 | v << 32, 48-bit R | G << 16 | B << 32.
    uint64_t Point(int x) const {
        const unsigned i = static_cast<unsigned>(x - out_.x0);
        return i < packed_.size() ? packed_[i] : 0;
    }
    const std::vector<uint64_t> &Row() const { return packed_; }
    // Keeps the row source the run was started with for as long as the run lives.
    void AdoptSource(std::unique_ptr<RowSource> source);

private:
    struct State;
    FilterRun();
    void FetchRow(int imageRow, uint8_t *buffer);

    std::unique_ptr<State> state_;
    OutputRect out_;
    std::vector<uint64_t> packed_;
};

// The emboss cosine and sine: trunc(cos/sin(angle / 180 * 3.14) * 4096).
void EmbossCosSin(int32_t angle, int32_t *cosine, int32_t *sine);

// Whether the filter always runs 3×3, whatever kernel size it is given.
bool IsFixedThreeByThree(int32_t code);

// HSV back to RGB: hue 0..61439 (10240 a sixth) with saturation and value 0..65535, and hue
// 0..239 (40 a sixth) with 0..255; larger hues wrap.
void HSVToRGB16(uint32_t hue, uint32_t saturation, uint32_t value, uint32_t *red, uint32_t *green,
                uint32_t *blue);
void HSVToRGB8(uint32_t hue, uint32_t saturation, uint32_t value, uint32_t *red, uint32_t *green,
               uint32_t *blue);

// The scatter filter's random sequence: one for the whole module, starting from 1 at load.
uint32_t ScatterSeed();
void SetScatterSeed(uint32_t seed);

} // namespace linflt
