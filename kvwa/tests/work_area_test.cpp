/*
 * Tests the image class and what surrounds it: row sizes, palettes, resolution, pixel storage,
 * bands of rows, reference counts and the wrapper classes. An image hands out access objects for
 * pixels and rows, and band objects for a block of rows, which either point into the image's own
 * storage or hold a copy that may be written back. Several tests therefore end an inner block
 * first, so that the band is gone before the image is read again.
 */
#include <kvwa/kvwa.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <ostream>

using namespace KvWA2000;

namespace {

// Rows are padded to a multiple of 4 bytes. Seven RGB pixels take 21 bytes and get a stride of 24,
// and 33 one-bit pixels take 5 bytes and get 8. Grey images have a 256-entry palette although
// their pixels are plain levels; the 16, 24 and 48-bit types have none.
struct StrideCase {
    int type;
    int width;
    int stride;
    int bpp;
    int paletteSize;
};

void PrintTo(const StrideCase &c, std::ostream *os) {
    *os << "type" << c.type << "_width" << c.width;
}

class WorkAreaStride : public testing::TestWithParam<StrideCase> {};

TEST_P(WorkAreaStride, StrideBppAndPaletteFollowTheType) {
    const StrideCase &c = GetParam();
    WA wa(c.type, c.width, 1);
    EXPECT_EQ(wa.GetBPLine(), c.stride);
    EXPECT_EQ(wa.GetBPP(), c.bpp);
    EXPECT_EQ(wa.GetPaletteSize(), c.paletteSize);
    EXPECT_EQ(wa.GetBandSize(), 256);
    const WAINFO info = wa.GetInfo();
    EXPECT_EQ(info.type, c.type);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.planes, 1);
    EXPECT_EQ(info.bytesPerLine, c.stride);
}

INSTANTIATE_TEST_SUITE_P(All, WorkAreaStride,
                         testing::Values(StrideCase{WA_1BIT, 1, 4, 1, 2}, StrideCase{WA_4BIT, 1, 4, 4, 16},
                                         StrideCase{WA_8BIT, 1, 4, 8, 256}, StrideCase{WA_GRAY, 1, 4, 8, 256},
                                         StrideCase{WA_RGB, 1, 4, 24, 0}, StrideCase{WA_16GRAY, 1, 4, 16, 0},
                                         StrideCase{WA_48RGB, 1, 8, 48, 0}, StrideCase{WA_1BIT, 33, 8, 1, 2},
                                         StrideCase{WA_RGB, 7, 24, 24, 0}, StrideCase{WA_4BIT, 3, 4, 4, 16}));

TEST(WorkArea, BadSizesTypesAndHugeStridesThrowBadParams) {
    EXPECT_THROW(WA(WA_RGB, 0, 1), BadParams);
    EXPECT_THROW(WA(WA_RGB, 1, 0), BadParams);
    EXPECT_THROW(WA(WA_RGB, -5, 10), BadParams);
    EXPECT_THROW(WA(3, 10, 10), BadParams);
    // At 6 bytes a pixel the stride would be about 12.9 billion bytes, too large for an int. The
    // same width at one bit a pixel needs 268,435,456 bytes, which fits.
    EXPECT_THROW(WA(WA_48RGB, std::numeric_limits<int>::max(), 1), BadParams);
    EXPECT_NO_THROW(WA(WA_1BIT, std::numeric_limits<int>::max(), 1));
}

TEST(WorkArea, BandsHold256Rows) {
    for (const auto &[height, lastBandRows] : {std::pair{256, 256}, std::pair{257, 1}}) {
        WA wa(WA_GRAY, 4, height);
        // The last band is asked for from its first row. A height of 257 leaves one row in the
        // second band, and one row more than that runs past the image and throws.
        auto band = wa.GetBand(height - lastBandRows, lastBandRows, 0);
        EXPECT_NE(band->GetAddress(), nullptr);
        EXPECT_THROW(wa.GetBand(height - lastBandRows, lastBandRows + 1, 0), BadParams);
    }
}

TEST(WorkArea, NewImageReadsZeroEverywhere) {
    for (int type : {WA_1BIT, WA_4BIT, WA_8BIT, WA_GRAY, WA_RGB, WA_16GRAY, WA_48RGB}) {
        WA wa(type, 40, 300);
        auto reader = wa.GetReadAccess();
        // Rows 255 and 256 lie on either side of a band boundary.
        for (int y : {0, 255, 256, 299}) {
            unsigned short c[3] = {9, 9, 9};
            reader->GetPixel(39, y, &c[0], &c[1], &c[2]);
            EXPECT_EQ(c[0], 0) << type;
            // Only the colour types are checked for the second and third channels.
            if (type == WA_RGB || type == WA_48RGB) {
                EXPECT_EQ(c[1], 0);
                EXPECT_EQ(c[2], 0);
            }
        }
    }
}

TEST(WorkArea, CreationPalettes) {
    PALETTEENTRY entries[256];
    WA bits(WA_1BIT, 1, 1);
    // The answer is the number of entries copied, limited to what the palette holds, so 256
    // requested gives 2 here.
    ASSERT_EQ(bits.GetPaletteEntries(0, 256, entries), 2);
    EXPECT_EQ(entries[0].peRed + entries[0].peGreen + entries[0].peBlue, 0);
    // The bitwise and is 255 only if all three channels are.
    EXPECT_EQ(entries[1].peRed & entries[1].peGreen & entries[1].peBlue, 255);

    WA gray(WA_GRAY, 1, 1);
    ASSERT_EQ(gray.GetPaletteEntries(100, 10, entries), 10);
    // The output starts at the first entry asked for, so entries[3] is palette entry 103, whose
    // grey level equals its index.
    EXPECT_EQ(entries[3].peRed, 103);
    EXPECT_EQ(entries[3].peFlags, 0);

    // Three planes of 256 values, red then green then blue, rather than triples. Entry 15 is red
    // 15, green 255 - 15 = 240 and blue 7.
    char planes[768];
    for (int i = 0; i < 256; ++i) {
        planes[i] = char(i);
        planes[256 + i] = char(255 - i);
        planes[512 + i] = char(7);
    }
    WA indexed(WA_4BIT, 1, 1, planes);
    ASSERT_EQ(indexed.GetPaletteEntries(0, 256, entries), 16);
    EXPECT_EQ(entries[15].peRed, 15);
    EXPECT_EQ(entries[15].peGreen, 240);
    EXPECT_EQ(entries[15].peBlue, 7);

    const PALETTEENTRY given[256] = {{1, 2, 3, 4}};
    WA fromEntries(WA_8BIT, 1, 1, given);
    ASSERT_EQ(fromEntries.GetPaletteEntries(0, 1, entries), 1);
    // A palette given as entries keeps its flags byte, whereas the grey palette above has 0 there.
    EXPECT_EQ(entries[0].peFlags, 4);
}

TEST(WorkArea, IndexedImagesWithoutPaletteGetBlack) {
    for (int type : {WA_4BIT, WA_8BIT}) {
        // The cast selects the constructor that takes byte planes, with no planes given.
        WA wa(type, 2, 2, static_cast<const char *>(nullptr));
        PALETTEENTRY entries[256];
        const int n = wa.GetPaletteEntries(0, 256, entries);
        ASSERT_GT(n, 0);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(entries[i].peRed | entries[i].peGreen | entries[i].peBlue, 0);
    }
}

TEST(WorkArea, SetPaletteEntriesOnlyForIndexTypesAndStopsAtTheEnd) {
    const PALETTEENTRY in[10] = {{9, 9, 9, 0}};
    WA indexed(WA_8BIT, 1, 1);
    // Only entries 250 to 255 exist, so 6 of the 10 are stored.
    EXPECT_EQ(indexed.SetPaletteEntries(250, 10, in), 6);
    PALETTEENTRY out{};
    EXPECT_EQ(indexed.GetPaletteEntries(250, 1, &out), 1);
    EXPECT_EQ(out.peRed, 9);
    EXPECT_EQ(WA(WA_RGB, 1, 1).GetPaletteEntries(0, 10, &out), 0);
    // One-bit and grey images have palettes that can be read, but setting their entries is refused
    // with 0.
    EXPECT_EQ(WA(WA_1BIT, 1, 1).SetPaletteEntries(0, 1, in), 0);
    EXPECT_EQ(WA(WA_GRAY, 1, 1).SetPaletteEntries(0, 1, in), 0);
}

TEST(WorkArea, ResolutionPackedAndUnpacked) {
    WA wa(WA_RGB, 1, 1);
    EXPECT_EQ(wa.GetDPI(), 300u * 65536 + 300);
    // The packed form holds the vertical resolution in the high 16 bits and the horizontal in the
    // low 16, so this sets X to 150 and Y to 200. The call returns the value it replaces.
    EXPECT_EQ(wa.SetDPI(200u * 65536 + 150), 300u * 65536 + 300);
    EXPECT_EQ(wa.GetXRes(), 150);
    EXPECT_EQ(wa.GetYRes(), 200);
    int oldX = 0, oldY = 0;
    wa.SetDPI(72, 96, &oldX, &oldY);
    EXPECT_EQ(oldX, 150);
    EXPECT_EQ(oldY, 200);
    int x = 0, y = 0;
    wa.GetDPI(&x, &y);
    EXPECT_EQ(x, 72);
    EXPECT_EQ(y, 96);
    // Null outputs have to be accepted.
    wa.GetDPI(nullptr, nullptr);
}

TEST(WorkArea, GetInfoFillsAGivenRecordAndAlwaysAnswersOne) {
    WA wa(WA_16GRAY, 5, 3);
    WAINFO info{};
    EXPECT_EQ(wa.GetInfo(&info), 1);
    EXPECT_EQ(info.bitsPerPixel, 16);
    // Five 2-byte pixels take 10 bytes, padded to 12.
    EXPECT_EQ(info.bytesPerLine, 12);
    EXPECT_EQ(wa.GetInfo(nullptr), 1);
}

TEST(WorkArea, PixelsOutsideTheImageAreLeftAlone) {
    WA wa(WA_RGB, 3, 3);
    auto access = wa.GetAccess();
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{0, 3}, std::pair{3, 0}, std::pair{0, -1}}) {
        unsigned short c[3] = {7, 8, 9};
        // The answer is 1 even outside the image, so a caller can tell only by the outputs keeping
        // their old values.
        EXPECT_EQ(access->GetPixel(x, y, &c[0], &c[1], &c[2]), 1);
        EXPECT_EQ(c[0], 7);
        EXPECT_EQ(c[2], 9);
        EXPECT_EQ(access->SetPixel(x, y, 1, 1, 1), 1);
    }
    for (int y : {-1, 3}) {
        EXPECT_EQ(access->GetReadRow(y), nullptr);
        EXPECT_EQ(access->GetWriteRow(y), nullptr);
    }
    unsigned short c = 1;
    // Still black, so the SetPixel calls outside did not reach the first pixel.
    access->GetPixel(0, 0, &c, nullptr, nullptr);
    EXPECT_EQ(c, 0);
}

// Input too wide for the type is cut down to its bits: 31 becomes 15 in a 4-bit image and 0x1FF
// becomes 0xFF in an 8-bit one. Bytes left out of firstBytes are zero and are compared too.
struct PixelCase {
    int type;
    unsigned short in[3];
    unsigned short out[3];
    unsigned char firstBytes[6];
};

void PrintTo(const PixelCase &c, std::ostream *os) {
    *os << "type" << c.type;
}

class PixelLayout : public testing::TestWithParam<PixelCase> {};

TEST_P(PixelLayout, SetPixelStoresTheDocumentedBytesAndGetPixelReadsThemBack) {
    const PixelCase &c = GetParam();
    // 48 one-bit pixels fill exactly 6 bytes, so the comparison of 6 bytes below stays inside the
    // pixels for every type.
    WA wa(c.type, 48, 1);
    auto access = wa.GetAccess();
    access->SetPixel(0, 0, c.in[0], c.in[1], c.in[2]);
    unsigned short out[3] = {};
    access->GetPixel(0, 0, &out[0], &out[1], &out[2]);
    EXPECT_EQ(out[0], c.out[0]);
    EXPECT_EQ(out[1], c.out[1]);
    EXPECT_EQ(out[2], c.out[2]);
    // Colour pixels are stored blue first, with the low byte first in wide samples: 0x0102,
    // 0x0304, 0x0506 becomes 06 05 04 03 02 01.
    EXPECT_EQ(std::memcmp(access->GetReadRow(0), c.firstBytes, 6), 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, PixelLayout,
    testing::Values(
        PixelCase{WA_1BIT, {5, 0, 0}, {1, 0, 0}, {0x80}}, PixelCase{WA_4BIT, {31, 0, 0}, {15, 0, 0}, {0xF0}},
        PixelCase{WA_8BIT, {0x1FF, 0, 0}, {0xFF, 0, 0}, {0xFF}},
        PixelCase{WA_GRAY, {12, 0, 0}, {12, 0, 0}, {12}}, PixelCase{WA_RGB, {1, 2, 3}, {1, 2, 3}, {3, 2, 1}},
        PixelCase{WA_16GRAY, {0x1234, 0, 0}, {0x1234, 0, 0}, {0x34, 0x12}},
        PixelCase{WA_48RGB, {0x0102, 0x0304, 0x0506}, {0x0102, 0x0304, 0x0506}, {6, 5, 4, 3, 2, 1}}));

TEST(WorkArea, SubBytePixelsKeepTheirNeighbours) {
    WA nibbles(WA_4BIT, 4, 1);
    auto access = nibbles.GetAccess();
    access->SetPixel(0, 0, 0xA, 0, 0);
    access->SetPixel(1, 0, 0xB, 0, 0);
    access->SetPixel(3, 0, 0xC, 0, 0);
    EXPECT_EQ(access->GetReadRow(0)[0], 0xAB);
    // Pixel 3 is the low half of byte 1; the high half belongs to pixel 2, which was never set.
    EXPECT_EQ(access->GetReadRow(0)[1], 0x0C);

    WA bits(WA_1BIT, 16, 1);
    auto bitAccess = bits.GetAccess();
    for (int x : {0, 2, 9})
        bitAccess->SetPixel(x, 0, 1, 0, 0);
    bitAccess->SetPixel(2, 0, 0, 0, 0);
    // Setting pixels 0 and 2 gives 0xA0, and clearing pixel 2 leaves 0x80. Pixel 9 is the second
    // bit of byte 1, 0x40.
    EXPECT_EQ(bitAccess->GetReadRow(0)[0], 0x80);
    EXPECT_EQ(bitAccess->GetReadRow(0)[1], 0x40);
}

// With flags 0, a range inside one 256-row band points straight into the image, so changes stay. A
// range such as rows 200 to 299 crosses row 256 and has to be a copy. Flag 1 forces a copy, and
// flag 2 writes a copy back, without which its changes are lost.
struct BandCase {
    int first;
    int count;
    unsigned short flags;
    bool inPage;
    bool keepsChanges;
};

void PrintTo(const BandCase &c, std::ostream *os) {
    *os << "first" << c.first << "_count" << c.count << "_flags" << c.flags;
}

class BandBlock : public testing::TestWithParam<BandCase> {};

TEST_P(BandBlock, InPageOrCopyAndWriteBackAsFlagsSay) {
    const BandCase &c = GetParam();
    WA wa(WA_GRAY, 8, 300);
    auto access = wa.GetAccess();
    // Set before the band is taken, so a band that is a copy must start with the image's contents.
    access->SetPixel(0, c.first, 5, 0, 0);
    {
        auto band = wa.GetBand(c.first, c.count, c.flags);
        ASSERT_EQ(band->GetAddress()[0], 5);
        band->GetAddress()[0] = 77;
        // Rows in a band lie one stride apart, whether it is a copy or not, so this is the first
        // pixel of its last row.
        band->GetAddress()[static_cast<size_t>(c.count - 1) * wa.GetBPLine()] = 78;
        auto reader = wa.GetReadAccess();
        // Equal addresses show that the band lies in the image's own storage.
        EXPECT_EQ(reader->GetReadRow(c.first) == band->GetAddress(), c.inPage);
    }
    unsigned short first = 0, last = 0;
    // Read only after the band has gone out of scope, when a copy with flag 2 has been written
    // back.
    auto reader = wa.GetReadAccess();
    reader->GetPixel(0, c.first, &first, nullptr, nullptr);
    reader->GetPixel(0, c.first + c.count - 1, &last, nullptr, nullptr);
    EXPECT_EQ(first, c.keepsChanges ? 77 : 5);
    // The last row was never set before the band, so a discarded change leaves 0 there.
    EXPECT_EQ(last, c.keepsChanges ? 78 : 0);
}

INSTANTIATE_TEST_SUITE_P(All, BandBlock,
                         testing::Values(BandCase{0, 256, 0, true, true}, BandCase{200, 100, 0, false, false},
                                         BandCase{200, 100, 2, false, true},
                                         BandCase{10, 20, 1, false, false}, BandCase{290, 10, 0, true, true},
                                         BandCase{10, 20, 3, false, true}));

TEST(WorkArea, BandRangesOutsideTheImageThrow) {
    WA wa(WA_GRAY, 8, 300);
    EXPECT_THROW(wa.GetBand(0, 0, 0), BadParams);
    EXPECT_THROW(wa.GetBand(-1, 5, 0), BadParams);
    // 290 + 11 is one row past the 300.
    EXPECT_THROW(wa.GetBand(290, 11, 0), BadParams);
    EXPECT_NO_THROW(wa.GetBand(290, 10, 0));
}

// Reports its own deletion through a flag that outlives it, as the object cannot be asked
// afterwards.
struct Counted : RefObj {
    bool *deleted;
    explicit Counted(bool *flag) : deleted(flag) {}
    ~Counted() override { *deleted = true; }
};

TEST(RefObj, CountingSharingAndDeletion) {
    bool deleted = false;
    auto *object = new Counted(&deleted);
    // A new object starts without a reference, so this first one does not make it shared, and the
    // single Release below deletes it.
    object->AddRef();
    EXPECT_FALSE(object->IsShared());
    object->Lock();
    EXPECT_TRUE(object->IsShared());
    object->Unlock();
    EXPECT_FALSE(object->IsShared());
    object->Release();
    EXPECT_TRUE(deleted);
}

TEST(RefObj, PointersAddAndReleaseReferences) {
    bool deleted = false;
    {
        Ptr<Counted> a(new Counted(&deleted));
        Ptr<Counted> b = a;
        EXPECT_TRUE(a->IsShared());
        // Assigning a pointer to the object it already holds must leave the count balanced.
        b = a;
        CPtr<Counted> c(a);
        a = nullptr;
        b = nullptr;
        EXPECT_FALSE(deleted);
        // Only c still refers to the object, and the end of the block drops that last reference.
        EXPECT_FALSE(c->IsShared());
    }
    EXPECT_TRUE(deleted);
}

TEST(WorkArea, AddRefLeavesTheCreatorOneReference) {
    // With true the creator owns a reference, so AddRef makes a second and two Releases are
    // needed. With false, below, the first AddRef is the only reference and the image is not
    // shared.
    auto *owned = new WA(WA_GRAY, 2, 2, nullptr, true);
    EXPECT_FALSE(owned->IsShared());
    owned->AddRef();
    EXPECT_TRUE(owned->IsShared());
    owned->Release();
    owned->Release();
    WA scoped(WA_GRAY, 2, 2, nullptr, false);
    scoped.AddRef();
    EXPECT_FALSE(scoped.IsShared());
}

TEST(WorkArea, AnAccessKeepsTheImageAliveAfterTheHandleGoes) {
    auto *wa = new WA(WA_GRAY, 4, 4);
    wa->GetAccess()->SetPixel(1, 1, 42, 0, 0);
    auto reader = wa->GetReadAccess();
    // Gives up the creator's reference while reader is still open; the pixel must stay readable
    // through it.
    wa->Release();
    unsigned short value = 0;
    reader->GetPixel(1, 1, &value, nullptr, nullptr);
    EXPECT_EQ(value, 42);
}

TEST(Wrappers, PixBandAndDib) {
    WA wa(WA_RGB, 4, 300);
    // The second argument asks for write access; with 0, as further down, SetPixel throws.
    WAPIX writable(&wa, 1);
    writable.SetPixel(1, 1, 10, 20, 30);
    // Pixel 1 starts at byte 3 of the row, and blue comes first.
    EXPECT_EQ(writable.GetAccessToRow(1)[3], 30);
    WAPIX readOnly(&wa, 0);
    unsigned short c[3] = {};
    readOnly.GetPixel(1, 1, &c[0], &c[1], &c[2]);
    EXPECT_EQ(c[1], 20);
    EXPECT_THROW(readOnly.SetPixel(0, 0, 1, 1, 1), BadParams);
    WAPIX copy = writable;
    copy = readOnly;
    EXPECT_EQ(copy.GetAccessToRow(1), readOnly.GetAccessToRow(1));

    // Rows 250 to 259 cross the band boundary at 256, so this band is a copy, and the duplicate
    // below has to share its address.
    WABAND band(&wa, 250, 10, 2);
    band.GetAddress()[0] = 99;
    WABAND other = band;
    EXPECT_EQ(other.GetAddress(), band.GetAddress());

    EXPECT_THROW(WADIB(nullptr), BadParams);
    WADIB dib(&wa);
    POINT origin{};
    // No bitmap is handed out here, and the count of them stays 0.
    EXPECT_EQ(dib.SetDIB(0, 0, origin), nullptr);
    EXPECT_EQ(dib.GetDIBNum(), 0);
    EXPECT_EQ(WADIB::GetDIBNum(&wa), 0);
}

TEST(WorkArea, InterfaceLevelIsThree) {
    EXPECT_EQ(WA_GetCompability(), 3);
}

} // namespace
