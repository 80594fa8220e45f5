#pragma once
// Pictures in memory and a naive per-pixel reference of every filter, written from the formulas,
// for the model tests.
#include <linflt/filter_run.h>

#include <cstdint>
#include <vector>

namespace linflt::testing {

struct Picture {
    int type = 8; // 8, 16, 32 or 64
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;

    int PixelBytes() const { return type == 8 ? 1 : type == 16 ? 3 : type == 32 ? 2 : 6; }
    // Elements of pixel (x, y) in the row layout: grey v, or B, G, R.
    void Elements(int x, int y, int32_t (&e)[3]) const;
    void SetElements(int x, int y, const int32_t (&e)[3]);
};

Picture RandomPicture(int type, int width, int height, uint32_t seed);
Picture GreyPicture(int type, int width, int height, const std::vector<int32_t> &values);

class MemoryRows final : public RowSource {
public:
    explicit MemoryRows(const Picture &picture) : picture_(picture) {}
    bool ReadRow(int y, int x, int count, void *pixels) override;

private:
    const Picture &picture_;
};

// Every SetPoint value of the rectangle, row by row, through FilterRun.
std::vector<uint64_t> RunFilter(const FilterSettings &settings, const Picture &picture,
                                const OutputRect &rect, int *answer = nullptr);
// The same from the formulas, pixel by pixel. Scatter starts from the given random state.
std::vector<uint64_t> ReferenceFilter(const FilterSettings &settings, const Picture &picture,
                                      const OutputRect &rect, uint32_t scatterState);

} // namespace linflt::testing
