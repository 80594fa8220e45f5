// The processed-row writer over real work areas and fragments, and the band-buffered row reader.
#include "exec/row_writer.h"

#include <kvapi_exec.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using kvapi::exec::WriterSettings;
using KvWA2000::Ptr;
using KvWA2000::WA;

namespace {

// Owns one fragment for the length of a test, so it is deleted even when a failed ASSERT leaves
// the test early. The tests build it in place and hand out only the plain handle; a copy of the
// holder would delete the same fragment twice.
struct FragmentHolder {
    FRAGMENT f;
    ~FragmentHolder() { DeleteFragment(f); }
};

// Type 8 takes one byte per pixel, so filling width bytes covers every pixel of a row, and padding
// after them is left as it was.
Ptr<WA> Grey(int width, int height, uint8_t fill) {
    Ptr<WA> wa = new WA(8, width, height, nullptr, false);
    auto access = wa->GetAccess();
    for (int y = 0; y < height; ++y)
        std::fill_n(access->GetWriteRow(y), width, fill);
    return wa;
}

// Indexes the row by x directly, so it fits one-byte pixels only. There is no range check: x and y
// must lie inside the picture.
uint8_t PixelOf(WA &wa, int x, int y) {
    return wa.GetReadAccess()->GetReadRow(y)[x];
}

TEST(RowWriter, WritesInsideAHardSelectionOnly) {
    Ptr<WA> output = Grey(10, 6, 50);
    // Left, top, width and height: columns 2 to 4 of rows 1 and 2. Six of the sixty pixels may
    // therefore turn 200, although every row is written at full width.
    VXRect shape{2, 1, 3, 2};
    FragmentHolder selection{CreateRectFrg(&shape, 0)};
    WriterSettings settings;
    settings.output = output.get();
    settings.selection = selection.f;
    settings.rect = {0, 0, 10, 6};
    // Starting from -1 shows that the 0 expected below was stored by Create.
    int error = -1;
    auto writer = KV_ROWWRITER::Create(settings, error);
    ASSERT_TRUE(writer);
    EXPECT_EQ(error, 0);
    const std::vector<uint32_t> values(10, 200);
    for (int y = 0; y < 6; ++y)
        ASSERT_TRUE(writer->Write(y, values.data()));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(PixelOf(*output, x, y), x >= 2 && x < 5 && y >= 1 && y < 3 ? 200 : 50) << x << "," << y;
}

// The mask receives what a value's top byte leaves of 255, and a value with all bits set touches
// neither the mask nor the output.
TEST(RowWriter, MaskGetsCoverageAndNoResultLeavesIt) {
    Ptr<WA> output = Grey(6, 2, 0);
    VXRect whole{0, 0, 6, 2};
    FragmentHolder mask{CreateEmptyMask(&whole)};
    Ptr<WA> maskWA = GetMaskWA(mask.f);
    maskWA->Release(); // GetMaskWA's own reference
    {
        // 77 marks mask pixels that were never written. It differs from 255, 0 and 127, the
        // results expected of the others. The access ends with this block, before the writer is
        // made.
        auto access = maskWA->GetAccess();
        std::fill_n(access->GetWriteRow(0), 6, 77);
    }
    WriterSettings settings;
    settings.output = output.get();
    settings.rect = {0, 0, 6, 2};
    settings.maskFragment = mask.f;
    int error = 0;
    auto writer = KV_ROWWRITER::Create(settings, error);
    ASSERT_TRUE(writer);
    EXPECT_TRUE(writer->Hard());
    // The low byte is the grey and the top byte is taken from 255: 0 gives coverage 255, 255 gives
    // 0, and 128 gives 127. The second value also has 255 on top but is not all ones, so its mask
    // pixel becomes 0 and does not keep 77.
    const uint32_t values[6] = {10, 20 | 255u << 24, 30 | 128u << 24, 0xFFFFFFFFu, 40, 50};
    ASSERT_TRUE(writer->Write(0, values));
    const uint8_t *row = maskWA->GetReadAccess()->GetReadRow(0);
    EXPECT_EQ(row[0], 255);
    EXPECT_EQ(row[1], 0);
    EXPECT_EQ(row[2], 127);
    EXPECT_EQ(row[3], 77);
    EXPECT_EQ(PixelOf(*output, 3, 0), 0);
    EXPECT_EQ(PixelOf(*output, 4, 0), 40);
}

// One setting is wrong at a time, and each is put back to null before the next is tried, so every
// refusal has a single cause.
TEST(RowWriter, RefusesMismatchedCoverageAndMasklessMaskFragment) {
    Ptr<WA> output = Grey(6, 2, 0);
    Ptr<WA> small = Grey(5, 2, 0);
    WriterSettings settings;
    settings.output = output.get();
    settings.rect = {0, 0, 6, 2};
    // Five columns of coverage against an output and rectangle of six.
    settings.coverage = small.get();
    int error = 0;
    EXPECT_FALSE(KV_ROWWRITER::Create(settings, error));
    EXPECT_EQ(error, 256);
    settings.coverage = nullptr;
    VXRect shape{0, 0, 2, 2};
    FragmentHolder notMask{CreateRectFrg(&shape, 0)};
    settings.maskFragment = notMask.f;
    EXPECT_FALSE(KV_ROWWRITER::Create(settings, error));
    EXPECT_EQ(error, 256);
    settings.maskFragment = nullptr;
    settings.output = nullptr;
    EXPECT_FALSE(KV_ROWWRITER::Create(settings, error));
    EXPECT_EQ(error, 256);
}

TEST(RowWriter, RectangleBeyondTheOutputWritesOnlyItsColumns) {
    Ptr<WA> output = Grey(4, 1, 0);
    WriterSettings settings;
    settings.output = output.get();
    // From -3 to 9 is 12 columns, and the row buffer is indexed from the rectangle's left edge,
    // not the output's. Output column 0 thus takes values[3], and column 3 takes values[6].
    settings.rect = {-3, 0, 9, 1};
    int error = 0;
    auto writer = KV_ROWWRITER::Create(settings, error);
    ASSERT_TRUE(writer);
    std::vector<uint32_t> values(12);
    for (int i = 0; i < 12; ++i)
        values[i] = static_cast<uint32_t>(i);
    ASSERT_TRUE(writer->Write(0, values.data()));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(PixelOf(*output, x, 0), x + 3);
    EXPECT_FALSE(writer->Write(1, values.data())); // no such row
}

// Blending a pixel with an equal one must give that pixel back at any coverage, so rounding in the
// feathered edge would show up as a changed byte. The fixed seed makes a failure repeatable.
TEST(RowWriter, FeatheredIdentityLeavesThePictureAlone) {
    std::mt19937 random(5);
    Ptr<WA> output = new WA(16, 60, 40, nullptr, false);
    {
        auto access = output->GetAccess();
        for (int y = 0; y < 40; ++y)
            for (int i = 0; i < 180; ++i)
                access->GetWriteRow(y)[i] = static_cast<uint8_t>(random());
    }
    Ptr<WA> before = new WA(*output, false);
    VXRect shape{10, 8, 30, 20};
    FragmentHolder selection{CreateEllipticFrg(&shape, 0)};
    // The edge is given here in tenths, while the writer's smoothing is in whole units: 100 and 10
    // are the same width.
    SetSmoothEdge(selection.f, 100, 0, nullptr);
    WriterSettings settings;
    settings.output = output.get();
    settings.selection = selection.f;
    settings.rect = {0, 0, 60, 40};
    settings.smoothing = 10;
    int error = 0;
    auto writer = KV_ROWWRITER::Create(settings, error);
    ASSERT_TRUE(writer);
    auto read = before->GetReadAccess();
    std::vector<uint32_t> values(60);
    for (int y = 0; y < 40; ++y) {
        const uint8_t *row = read->GetReadRow(y);
        // The row's first byte goes to bits 16 to 23 and its third to the lowest, so bytes 1, 2, 3
        // become 0x010203. The top byte stays 0, which asks for full coverage.
        for (int x = 0; x < 60; ++x)
            values[x] = row[3 * x + 2] | row[3 * x + 1] << 8 | row[3 * x] << 16;
        ASSERT_TRUE(writer->Write(y, values.data()));
    }
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ(std::memcmp(output->GetReadAccess()->GetReadRow(y), read->GetReadRow(y), 180), 0) << y;
}

// The reader: rows and columns outside repeat the edge; types without a row layout answer 0.
TEST(RowReader, ClampsRowsAndColumns) {
    Ptr<WA> wa = new WA(16, 3, 300, nullptr, false);
    {
        // Bytes wrap at 256: row 260 starts with 2340 mod 256, which is 36. The expectation below
        // makes the same cast.
        auto access = wa->GetAccess();
        for (int y = 0; y < 300; ++y)
            for (int i = 0; i < 9; ++i)
                access->GetWriteRow(y)[i] = static_cast<uint8_t>(y * 9 + i);
    }
    KV_WAROWREADER *reader = nullptr;
    ASSERT_EQ(VXInitGetWARow(nullptr, wa.get(), &reader), 1);
    // y, x and count are the request; row and columns name the source pixels it should return.
    // Columns -2 to 1 of a three-pixel row, for example, read 0, 0, 0, 1.
    struct Case {
        int y, x, count;
        int row;
        std::vector<int> columns;
    } cases[] = {
        {-5, 0, 3, 0, {0, 1, 2}},      {303, 0, 3, 299, {0, 1, 2}}, {260, 1, 2, 260, {1, 2}},
        {10, -2, 4, 10, {0, 0, 0, 1}}, {10, 2, 3, 10, {2, 2, 2}},   {10, 5, 1, 10, {2}},
    };
    // One reader serves all the cases, which go from the last row to row 260 and back to row 10,
    // so it has to follow jumps in both directions.
    for (const Case &c : cases) {
        std::vector<uint8_t> out(3 * c.count, 0xEE);
        ASSERT_EQ(VXGetWARow(nullptr, c.y, out.data(), wa.get(), c.x, c.count, reader), 1);
        for (size_t i = 0; i < c.columns.size(); ++i)
            for (int b = 0; b < 3; ++b)
                EXPECT_EQ(out[3 * i + b], static_cast<uint8_t>(c.row * 9 + c.columns[i] * 3 + b))
                    << "row " << c.y << " x " << c.x << " pixel " << i;
    }
    uint8_t unused = 0;
    // A negative count is answered with 0, where a count reaching past the edge is clamped.
    EXPECT_EQ(VXGetWARow(nullptr, 0, &unused, wa.get(), 0, -1, reader), 0);
    VXEndGetWARow(nullptr, wa.get(), reader);
}

// Row 4 and column -1 both lie outside the single pixel and clamp to it. Types 1, 2 and 4 answer 0
// from both calls, yet Init still hands out a reader, which has to be ended like the others.
TEST(RowReader, TypesAndOnePixel) {
    struct Case {
        int type;
        int answer;
    } cases[] = {{8, 1}, {16, 1}, {32, 1}, {64, 1}, {1, 0}, {2, 0}, {4, 0}};
    for (const Case &c : cases) {
        Ptr<WA> wa = new WA(c.type, 1, 1, nullptr, false);
        KV_WAROWREADER *reader = nullptr;
        EXPECT_EQ(VXInitGetWARow(nullptr, wa.get(), &reader), c.answer) << c.type;
        ASSERT_NE(reader, nullptr);
        uint8_t out[12] = {};
        EXPECT_EQ(VXGetWARow(nullptr, 4, out, wa.get(), -1, 2, reader), c.answer);
        VXEndGetWARow(nullptr, wa.get(), reader);
    }
}

} // namespace
