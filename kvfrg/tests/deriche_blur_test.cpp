#include "deriche_blur.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Picture {
    int width, height, stride;
    std::vector<uint8_t> bytes;
    Picture(int w, int h, int s) : width(w), height(h), stride(s), bytes(std::size_t(s) * h, 0) {}
    uint8_t &At(int x, int y) { return bytes[std::size_t(y) * stride + x]; }
    void Blur(int edgeWidth) {
        const std::atomic<bool> abort{false};
        ASSERT_TRUE(kvfrg::DericheBlur(bytes.data(), width, height, stride, edgeWidth, abort));
    }
};

struct Case {
    int width, height, edgeWidth;
};

} // namespace

// Lines are filtered in blocks and only between their first and last nonzero samples. A picture
// whose border is zero must therefore blur the same on its own as inside a larger zero picture,
// wherever the blocks fall.
TEST(DericheBlur, ZeroPaddingAndBlockAlignmentChangeNothing) {
    const Case cases[] = {{1, 1, 30},  {3, 2, 5},    {5, 40, 50}, {17, 9, 120},
                          {33, 31, 7}, {64, 3, 400}, {40, 70, 1}};
    std::mt19937 random(11);
    for (const Case &c : cases) {
        Picture alone(c.width + 2, c.height + 2, c.width + 2 + int(random() % 4));
        for (int y = 1; y <= c.height; ++y)
            for (int x = 1; x <= c.width; ++x)
                alone.At(x, y) = random() % 4 == 0 ? 0 : uint8_t(random());
        Picture blurred = alone;
        blurred.Blur(c.edgeWidth);
        for (const int dx : {0, 1, 3, 13, 16}) {
            const int dy = (dx * 7) % 19;
            Picture padded(alone.width + dx + 21, alone.height + dy + 5, alone.width + dx + 24);
            for (int y = 0; y < alone.height; ++y)
                for (int x = 0; x < alone.width; ++x)
                    padded.At(x + dx, y + dy) = alone.At(x, y);
            padded.Blur(c.edgeWidth);
            for (int y = 0; y < alone.height; ++y)
                for (int x = 0; x < alone.width; ++x)
                    ASSERT_EQ(padded.At(x + dx, y + dy), blurred.At(x, y))
                        << c.width << "x" << c.height << " width " << c.edgeWidth << " at " << x << "," << y
                        << " shifted " << dx << "," << dy;
        }
    }
}

TEST(DericheBlur, ZeroPictureStaysZero) {
    Picture zero(37, 23, 40);
    zero.Blur(200);
    EXPECT_EQ(zero.bytes, std::vector<uint8_t>(zero.bytes.size(), 0));
}
