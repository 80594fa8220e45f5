/*
 * Checks how a context combines a picture with layers, masks and backgrounds by painting three
 * pixels at 1:1 and comparing them with values worked out here. Each parameterised test runs once
 * in 24-bit colour and once in 8-bit grey. Picture makes the inputs, Bytes reads them back from
 * the work area and PaintedRow reads the painted result in the same channel order, so the vectors
 * can be compared element by element.
 */
#include "kvblit_test_support.h"

#include <gtest/gtest.h>

using namespace kvblit_test;

namespace {

// Both ends and a middle value: one pixel must come from one side unchanged, one from the other,
// and one must be mixed.
const uint8_t kMask[3] = {0, 128, 255};

// The division truncates after both products are added: layer 100 over 10 at mask 128 gives (12800
// + 1270) / 255 = 55.
int Blend(int layer, int out, int m) {
    return (layer * m + out * (255 - m)) / 255;
}

// One row of three pixels painted 1:1, read back per channel as B, G, R (or grey).
std::vector<int> PaintedRow(KV_DRAWCONTEXT &c, bool grey) {
    const QImage out = PaintToImage(c, QSize(3, 1));
    std::vector<int> v;
    for (int x = 0; x < 3; ++x) {
        const QRgb p = out.pixel(x, 0);
        if (grey)
            v.push_back(qRed(p));
        else
            v.insert(v.end(), {qBlue(p), qGreen(p), qRed(p)});
    }
    return v;
}

// Each channel of a colour pixel has its own value, so swapped red and blue would show up. Seeds
// up to 155 keep the grey values within a byte.
WaPtr Picture(bool grey, int seed) {
    if (grey)
        return MakeGrey(3, 1, {uint8_t(seed), uint8_t(seed + 50), uint8_t(seed + 100)});
    return MakeRGB(3, 1,
                   {qRgb(seed, seed + 1, seed + 2), qRgb(seed + 40, seed + 41, seed + 42),
                    qRgb(seed + 80, seed + 81, seed + 82)});
}

std::vector<int> Bytes(const WaPtr &wa, bool grey) {
    auto access = wa->GetReadAccess();
    const unsigned char *row = access->GetReadRow(0);
    // Three grey pixels take 3 bytes, three B, G, R pixels take 9.
    return std::vector<int>(row, row + (grey ? 3 : 9));
}

} // namespace

class KvblitComposition : public ::testing::TestWithParam<bool> {
protected:
    bool grey() const { return GetParam(); }
    void SetGreyOptions(KV_DRAWCONTEXT &c) const {
        // Without this a grey picture would be painted with the context's default options.
        if (grey())
            c.SetDrawOptions(KV_CDOPTFV(0, 0, 256, 0, 0));
    }
};

TEST_P(KvblitComposition, LayerBlendsThroughItsMask) {
    WaPtr base = Picture(grey(), 10);
    WaPtr layer = Picture(grey(), 100);
    WaPtr mask = MakeGrey(3, 1, {kMask[0], kMask[1], kMask[2]});
    // The context is declared after the work areas it uses, so it is destroyed before them.
    ContextPtr c = MakeContext(base.get());
    SetGreyOptions(*c);
    c->AddLayer(layer.get(), mask.get(), KVXFORM(), layer.get());
    const std::vector<int> got = PaintedRow(*c, grey());
    const std::vector<int> b = Bytes(base, grey()), l = Bytes(layer, grey());
    const int bpp = grey() ? 1 : 3;
    // i / bpp finds the mask pixel: in colour, values 3 to 5 all belong to pixel 1 and use mask
    // 128.
    for (int i = 0; i < int(b.size()); ++i)
        EXPECT_EQ(got[size_t(i)], Blend(l[size_t(i)], b[size_t(i)], kMask[i / bpp])) << i;
}

TEST_P(KvblitComposition, HiddenLayerLeavesThePicture) {
    WaPtr base = Picture(grey(), 10);
    WaPtr layer = Picture(grey(), 100);
    // The mask is fully open, so the layer would replace the picture entirely if the null last
    // argument did not hide it.
    WaPtr mask = MakeGrey(3, 1, {255, 255, 255});
    ContextPtr c = MakeContext(base.get());
    SetGreyOptions(*c);
    c->AddLayer(layer.get(), mask.get(), KVXFORM(), nullptr);
    EXPECT_EQ(PaintedRow(*c, grey()), Bytes(base, grey()));
}

TEST_P(KvblitComposition, MaskWithoutBackgroundFadesToWhite) {
    WaPtr base = Picture(grey(), 10);
    WaPtr mask = MakeGrey(3, 1, {kMask[0], kMask[1], kMask[2]});
    ContextPtr c = MakeContext(base.get());
    SetGreyOptions(*c);
    ASSERT_EQ(c->SetDrawContextMask(mask.get()), 1);
    EXPECT_EQ(c->IsMaskAllowed(), 1);
    const std::vector<int> got = PaintedRow(*c, grey());
    const std::vector<int> b = Bytes(base, grey());
    const int bpp = grey() ? 1 : 3;
    for (int i = 0; i < int(b.size()); ++i) {
        const int m = kMask[i / bpp];
        // This equals Blend over white, because 255 * (255 - m) divides by 255 exactly. A value of
        // 10 at mask 128 gives 1280 / 255 = 5, plus 127, which is 132.
        const int want = m == 0 ? 255 : m == 255 ? b[size_t(i)] : b[size_t(i)] * m / 255 + 255 - m;
        EXPECT_EQ(got[size_t(i)], want) << i;
    }
}

TEST_P(KvblitComposition, MaskOverBackgroundPictureShowsThePicture) {
    WaPtr base = Picture(grey(), 10);
    WaPtr mask = MakeGrey(3, 1, {kMask[0], kMask[1], kMask[2]});
    // A 2 x 1 24-bit background, tiled: columns 0, 1, 0.
    struct {
        BITMAPINFOHEADER header{40, 2, 1, 1, 24, 0, 0, 0, 0, 0, 0};
        // DIB rows are padded to a multiple of 4 bytes, so the two pixels take 6 bytes and two
        // zeros follow. The bits must come directly after the header.
        BYTE bits[8] = {200, 150, 100, 30, 60, 90, 0, 0};
    } picture;
    ContextPtr c = MakeContext(base.get());
    SetGreyOptions(*c);
    c->SetDrawContextMask(mask.get());
    ASSERT_EQ(c->SetBackgroundPicture(reinterpret_cast<BITMAPINFO *>(&picture)), 1);
    const std::vector<int> got = PaintedRow(*c, grey());
    const std::vector<int> b = Bytes(base, grey());
    for (int x = 0; x < 3; ++x) {
        const BYTE *bg = picture.bits + (x % 2) * 3;
        const int m = kMask[x];
        for (int ch = 0; ch < (grey() ? 1 : 3); ++ch) {
            const int i = grey() ? x : x * 3 + ch;
            // In grey the background colour is weighted and rounded first and only then blended: B
            // 200, G 150, R 100 gives 141250 / 1000 = 141.
            const int t = grey() ? (bg[2] * 299 + bg[1] * 587 + bg[0] * 114 + 500) / 1000 : bg[ch];
            const int want = m == 0 ? t : m == 255 ? b[size_t(i)] : (b[size_t(i)] * m + (255 - m) * t) / 255;
            EXPECT_EQ(got[size_t(i)], want) << x << "," << ch;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, KvblitComposition, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Grey8" : "Colour24"; });

TEST(KvblitBackground, PicturesWithoutAreaAreRefused) {
    WaPtr base = Picture(false, 10);
    ContextPtr c = MakeContext(base.get());
    struct {
        BITMAPINFOHEADER header{40, 0, 1, 1, 24, 0, 0, 0, 0, 0, 0};
        BYTE bits[4] = {};
    } empty;
    EXPECT_EQ(c->SetBackgroundPicture(reinterpret_cast<BITMAPINFO *>(&empty)), 0);
    empty.header.biWidth = 1;
    // This picture has an area but 8 bits per pixel, and it is refused too.
    empty.header.biBitCount = 8;
    EXPECT_EQ(c->SetBackgroundPicture(reinterpret_cast<BITMAPINFO *>(&empty)), 0);
    // A refused picture must not be left behind as the background.
    EXPECT_EQ(c->GetBackgroundPicture(nullptr), nullptr);
}

TEST(KvblitMask, OnlyGreyMasksOfThePictureSizeAreTaken) {
    WaPtr base = Picture(false, 10);
    // Each bad mask breaks one rule only: this one is grey but too narrow, the next has the right
    // size but the wrong type.
    WaPtr wrongSize = MakeGrey(2, 1, {0, 0});
    WaPtr wrongType(new WA(WA_RGB, 3, 1));
    ContextPtr c = MakeContext(base.get());
    EXPECT_EQ(c->SetDrawContextMask(wrongSize.get()), 0);
    EXPECT_EQ(c->SetDrawContextMask(wrongType.get()), 0);
    EXPECT_EQ(c->IsMaskAllowed(), 0);
    // Null is accepted, unlike a mask that does not fit.
    EXPECT_EQ(c->SetDrawContextMask(nullptr), 1);
}
