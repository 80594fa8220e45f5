// Rectangle copy of every pixel type against the pixel-by-pixel model, on rectangles and points
// chosen by the input, extremes of int included, between two images or within one.
#include "../../kvwa/tests/copy_model.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class Input {
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t Int() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return static_cast<int32_t>(value);
    }
    // Mostly near the image, sometimes any int at all.
    int32_t Coordinate(int size) {
        const uint8_t mode = Byte();
        const int32_t raw = Int();
        if (mode % 4 == 0)
            return raw;
        return static_cast<int32_t>(static_cast<uint32_t>(raw) % static_cast<uint32_t>(2 * size + 20)) -
               size - 10;
    }

    // Mostly a small size, sometimes any int at all.
    int32_t Size() {
        const uint8_t mode = Byte();
        const int32_t raw = Int();
        return mode % 4 == 0 ? raw : static_cast<int32_t>(static_cast<uint32_t>(raw) % 205u) - 5;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace KvWA2000;
    Input in(data, size);
    const int type = kvwa_test::kAllTypes[in.Byte() % 7];
    const bool sameImage = in.Byte() & 1;
    const int srcW = 1 + in.Byte() % 80, srcH = 1 + in.Byte() % 40;
    const int dstW = 1 + in.Byte() % 80, dstH = 1 + (in.Byte() * 3) % 600;
    WA src(type, srcW, srcH), other(type, dstW, dstH);
    WA &dst = sameImage ? src : other;
    const POINT dstPoint{in.Coordinate(dst.GetW()), in.Coordinate(dst.GetH())};
    const POINT srcPoint{in.Coordinate(src.GetW()), in.Coordinate(src.GetH())};
    const int width = in.Size();
    const int height = in.Size();
    const int code = in.Byte() % 16;
    std::mt19937 random(in.Int());
    kvwa_test::FillRandom(src, random);
    kvwa_test::FillRandom(other, random);

    WA expected(dst), snapshot(src);
    const int answer = kvwa_test::ModelCopy(expected, dstPoint, snapshot, srcPoint, width, height, code);
    if (ReadWriteWA::Copy(&dst, dstPoint, &src, srcPoint, width, height, code) != answer)
        std::abort();
    if (kvwa_test::FirstDifference(dst, expected) != -1)
        std::abort();
    return 0;
}
