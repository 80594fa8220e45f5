/*
 * Checks DericheBlur for exact bytes, first against a plain reference made of single-line
 * FilterLines calls, then against itself with the same content placed inside a larger zero
 * picture. The blur works in place, so each test copies its picture before blurring it. The random
 * generators have fixed seeds, which makes a failing case repeatable.
 */
#include "deriche_blur.h"
#include "deriche_lines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Rows are stride bytes apart and stride may exceed width. The spare bytes start at zero and
// belong to bytes, so comparing whole vectors also catches a blur that writes past the end of a
// row.
struct Picture {
    int width, height, stride;
    std::vector<uint8_t> bytes;
    Picture(int w, int h, int s) : width(w), height(h), stride(s), bytes(std::size_t(s) * h, 0) {}
    uint8_t &At(int x, int y) { return bytes[std::size_t(y) * stride + x]; }
    // A failed ASSERT_TRUE leaves only this helper, and the calling test goes on. The abort flag
    // stays false, so the blur has to run to its end.
    void Blur(int edgeWidth) {
        const std::atomic<bool> abort{false};
        ASSERT_TRUE(kvfrg::DericheBlur(bytes.data(), width, height, stride, edgeWidth, abort));
    }
};

struct Case {
    int width, height, edgeWidth;
};

// The blur line by line: every column, then every row, each filtered on its own.
void PlainBlur(Picture &p, int edgeWidth) {
    const kvfrg::DericheCoefficients c = kvfrg::MakeDericheCoefficients(edgeWidth);
    kvfrg::DericheScratch scratch;
    // A column's samples lie stride bytes apart, and each call filters one line. The pass stores
    // its result back as bytes, so the rows below start from rounded values and swapping the two
    // passes could change the output.
    for (int x = 0; x < p.width; ++x)
        kvfrg::FilterLines(p.bytes.data() + x, p.stride, p.height, 1, c, scratch);
    for (int y = 0; y < p.height; ++y)
        kvfrg::FilterLines(&p.At(0, y), 1, p.width, 1, c, scratch);
}

enum class Shape { Rectangle, TouchingBorder, Ellipse, Noise, RepeatedRows, StripedColumns, OnePixel };

struct ShapeCase {
    Shape shape;
    int width, height, edgeWidth;
};

// Shapes with runs of equal columns and rows, near and far apart, and with none.
uint8_t ShapePixel(const ShapeCase &c, int x, int y, std::mt19937 &random) {
    const int w = c.width, h = c.height;
    switch (c.shape) {
    case Shape::Rectangle:
        // A 220 by 140 picture gets columns 55 to 175 and rows 46 to 116, which leaves zero lines
        // on all four sides.
        return x >= w / 4 && x < w - w / 5 && y >= h / 3 && y < h - h / 6 ? 255 : 0;
    case Shape::TouchingBorder:
        return x < w / 2 || y >= h - 2 ? 255 : 0;
    case Shape::Ellipse: {
        // Pixel centres are mapped to the range -1 to 1 on both axes. The limit of 0.8 keeps the
        // ellipse off the border in larger pictures: at width 90, column 0 has dx of about -0.99
        // and stays zero.
        const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
        return dx * dx + dy * dy < 0.8 ? 255 : 0;
    }
    case Shape::Noise:
        // A nonzero pixel takes two draws and a zero pixel one, so the picture depends on the
        // order in which pixels are filled.
        return random() % 3 == 0 ? 0 : uint8_t(random());
    case Shape::RepeatedRows:
        // Rows y and h - 1 - y are equal, which puts matching rows far apart. The product also
        // wraps at 256, so in the picture 1100 rows high, rows 1 and 257 both hold 37.
        return x > w / 8 && x < w - 3 ? uint8_t((std::min(y, h - 1 - y) * 37) & 0xFF) : 0;
    case Shape::StripedColumns:
        // Every seventh column is 90 and the others alternate between 0 and 255 in bands of 20, so
        // equal columns occur both side by side and apart.
        return y > 1 && y < h - h / 3 ? uint8_t(x % 7 == 0 ? 90 : (x / 20) % 2 * 255) : 0;
    case Shape::OnePixel:
        return x == w / 2 && y == h / 3 ? 255 : 0;
    }
    return 0;
}

} // namespace

// Zero lines are skipped, equal lines copied and distinct lines filtered side by side; the
// result is the line-by-line blur's, byte for byte.
TEST(DericheBlur, EqualsTheLineByLineBlur) {
    // The sizes include empty and one-pixel-wide pictures, and the edge widths include zero and a
    // negative value.
    const ShapeCase cases[] = {
        {Shape::Rectangle, 0, 5, 50},         {Shape::Rectangle, 5, 0, 50},
        {Shape::Rectangle, 1, 1, 50},         {Shape::TouchingBorder, 1, 9, 30},
        {Shape::TouchingBorder, 9, 1, 30},    {Shape::Rectangle, 2, 3, 0},
        {Shape::Rectangle, 220, 140, 50},     {Shape::Rectangle, 260, 250, 2000},
        {Shape::TouchingBorder, 70, 45, 120}, {Shape::TouchingBorder, 33, 18, 1},
        {Shape::Ellipse, 90, 61, 200},        {Shape::Ellipse, 7, 5, 50},
        {Shape::Noise, 41, 37, 80},           {Shape::Noise, 3, 70, 400},
        {Shape::RepeatedRows, 150, 300, 150}, {Shape::RepeatedRows, 40, 1100, 20},
        {Shape::StripedColumns, 300, 40, 60}, {Shape::StripedColumns, 17, 16, -30},
        {Shape::OnePixel, 31, 29, 100},
    };
    // One generator serves the cases in turn, so inserting a noise case changes the pixels of the
    // noise cases after it.
    std::mt19937 random(3);
    for (const ShapeCase &c : cases) {
        Picture fast(c.width, c.height, c.width + 3);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                fast.At(x, y) = ShapePixel(c, x, y, random);
        Picture plain = fast;
        PlainBlur(plain, c.edgeWidth);
        fast.Blur(c.edgeWidth);
        ASSERT_EQ(fast.bytes, plain.bytes)
            << "shape " << int(c.shape) << " " << c.width << "x" << c.height << " width " << c.edgeWidth;
    }
}

// Lines are filtered in blocks and only between their first and last nonzero samples. A picture
// whose border is zero must therefore blur the same on its own as inside a larger zero picture,
// wherever the blocks fall.
TEST(DericheBlur, ZeroPaddingAndBlockAlignmentChangeNothing) {
    const Case cases[] = {{1, 1, 30},  {3, 2, 5},    {5, 40, 50}, {17, 9, 120},
                          {33, 31, 7}, {64, 3, 400}, {40, 70, 1}};
    std::mt19937 random(11);
    for (const Case &c : cases) {
        // The extra row and column on each side stay zero, giving the zero border that the
        // comparison depends on.
        Picture alone(c.width + 2, c.height + 2, c.width + 2 + int(random() % 4));
        for (int y = 1; y <= c.height; ++y)
            for (int x = 1; x <= c.width; ++x)
                alone.At(x, y) = random() % 4 == 0 ? 0 : uint8_t(random());
        Picture blurred = alone;
        blurred.Blur(c.edgeWidth);
        // The shifts move the content to different positions in both directions; dx 13, for
        // instance, goes with dy 91 % 19 = 15.
        for (const int dx : {0, 1, 3, 13, 16}) {
            const int dy = (dx * 7) % 19;
            // The stride is three bytes more than the width, so row padding is present here too.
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
