/*
 * Runs the pixel row converters over a table of small inputs with worked outputs. Converters with
 * and without a palette are brought to one call shape, so the same table serves both the check of
 * converted values and the check that empty counts write nothing. Destinations are filled with a
 * marker byte beforehand, which is how writes past the end or on rejected input are noticed.
 */
#include <kvwa/wa_conv.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Converter = std::function<void(const void *src, int first, int count, void *dst)>;

const std::array<PALETTEENTRY, 256> &TestPalette() {
    // Entries not set here stay black. The static lifetime keeps the pointer handed to the
    // converters valid.
    static const std::array<PALETTEENTRY, 256> palette = [] {
        std::array<PALETTEENTRY, 256> p{};
        p[2] = {255, 0, 0, 0};
        p[3] = {0, 0, 255, 7};
        p[4] = {255, 255, 255, 0};
        p[200] = {10, 20, 30, 0};
        return p;
    }();
    return palette;
}

// Binds the test palette as the last argument, so that five-argument converters fit the
// four-argument Converter type.
Converter WithPalette(void (*convert)(const void *, int, int, void *, const PALETTEENTRY *)) {
    return [convert](const void *src, int first, int count, void *dst) {
        convert(src, first, count, dst, TestPalette().data());
    };
}

struct ConvCase {
    const char *name;
    Converter convert;
    Bytes src;
    // Counted in pixels, not bytes: for 1-bit data a first of 6 with 3 pixels reads the last two
    // bits of byte 0 and the top bit of byte 1.
    int first;
    int count;
    Bytes expected;
};

// RGB bytes are stored blue, green, red, so palette entry 200 (10, 20, 30) comes out as 30, 20,
// 10. Its grey is 0.299 * 10 + 0.587 * 20 + 0.114 * 30 = 18.15, stored as 18. Wide samples are
// little-endian and keep their high byte without rounding: FF 00 is 0x00FF and becomes 0.
std::vector<ConvCase> Cases() {
    return {
        {"1 to 8 across a byte", WA_Conv_1_To_8, {0x02, 0x80}, 6, 3, {1, 0, 1}},
        {"1 to grey from pixel 7", WA_Conv_1_To_Gray, {0x01, 0x80}, 7, 2, {255, 255}},
        {"1 to grey clear bits", WA_Conv_1_To_Gray, {0xBF}, 0, 3, {255, 0, 255}},
        {"1 to RGB", WA_Conv_1_To_RGB, {0x80}, 0, 2, {255, 255, 255, 0, 0, 0}},
        {"4 to 8 from pixel 1", WA_Conv_4_To_8, {0x12, 0x34}, 1, 3, {2, 3, 4}},
        {"4 to 8 from pixel 0", WA_Conv_4_To_8, {0xF0}, 0, 2, {15, 0}},
        {"4 to grey", WithPalette(WA_Conv_4_To_Gray), {0x23, 0x40}, 0, 3, {76, 29, 255}},
        {"4 to RGB from pixel 1",
         WithPalette(WA_Conv_4_To_RGB),
         {0x23, 0x40},
         1,
         2,
         {255, 0, 0, 255, 255, 255}},
        {"8 to grey", WithPalette(WA_Conv_8_To_Gray), {200, 2, 0}, 0, 3, {18, 76, 0}},
        {"8 to RGB", WithPalette(WA_Conv_8_To_RGB), {200, 2}, 0, 2, {30, 20, 10, 0, 0, 255}},
        {"grey to RGB", WA_Conv_Gray_To_RGB, {7, 9}, 0, 2, {7, 7, 7, 9, 9, 9}},
        {"RGB to grey of red", WA_Conv_RGB_To_Gray, {0, 0, 255}, 0, 1, {76}},
        {"RGB to grey of white", WA_Conv_RGB_To_Gray, {255, 255, 255}, 0, 1, {255}},
        {"RGB to grey of blue then green", WA_Conv_RGB_To_Gray, {255, 0, 0, 0, 255, 0}, 0, 2, {29, 150}},
        {"16 grey to grey", WA_Conv_16Gray_To_Gray, {0x34, 0x12, 0xFF, 0x00}, 0, 2, {0x12, 0x00}},
        {"16 grey to RGB", WA_Conv_16Gray_To_RGB, {0x34, 0x12}, 0, 1, {0x12, 0x12, 0x12}},
        {"48 RGB to RGB",
         WA_Conv_48RGB_To_RGB,
         {0x22, 0x11, 0x44, 0x33, 0x66, 0x55},
         0,
         1,
         {0x11, 0x33, 0x55}},
        {"48 RGB to grey of green", WA_Conv_48RGB_To_Gray, {0, 0, 0xFF, 0xFF, 0, 0}, 0, 1, {150}},
        {"48 RGB to grey of white", WA_Conv_48RGB_To_Gray, Bytes(6, 0xFF), 0, 1, {255}},
    };
}

// No expected output contains this value, so a byte left unwritten inside the run fails as well.
constexpr uint8_t kUntouched = 0xEE;

TEST(WaConv, ConvertsPixelsAndWritesNothingPastTheCount) {
    for (const auto &c : Cases()) {
        Bytes dst(c.expected.size() + 4, kUntouched);
        c.convert(c.src.data(), c.first, c.count, dst.data());
        EXPECT_EQ(Bytes(dst.begin(), dst.begin() + static_cast<long>(c.expected.size())), c.expected)
            << c.name;
        EXPECT_EQ(Bytes(dst.end() - 4, dst.end()), Bytes(4, kUntouched)) << c.name;
    }
}

TEST(WaConv, EmptyOrNegativeCountWritesNothing) {
    const Bytes src(16, 0xFF);
    for (const auto &c : Cases()) {
        for (int count : {0, -1}) {
            Bytes dst(8, kUntouched);
            c.convert(src.data(), 0, count, dst.data());
            EXPECT_EQ(dst, Bytes(8, kUntouched)) << c.name << " count " << count;
        }
    }
}

TEST(WaConv, MissingRowsOrPaletteWriteNothing) {
    const Bytes src(16, 0x12);
    Bytes dst(8, kUntouched);
    // Each call has one bad argument: no palette, no source row, a negative first pixel or no
    // destination. The four that receive dst share it, so one comparison at the end covers them.
    WA_Conv_8_To_Gray(src.data(), 0, 4, dst.data(), nullptr);
    WA_Conv_4_To_RGB(src.data(), 0, 2, dst.data(), nullptr);
    WA_Conv_Gray_To_RGB(nullptr, 0, 2, dst.data());
    WA_Conv_1_To_8(src.data(), -3, 2, dst.data());
    WA_Conv_RGB_To_Gray(src.data(), 0, 2, nullptr);
    EXPECT_EQ(dst, Bytes(8, kUntouched));
}

} // namespace
