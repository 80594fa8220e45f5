#include "../kvblit_test_support.h"

#include <gtest/gtest.h>

using namespace kvblit_test;

namespace {

QRgb Grey(QRgb c) {
    const int g = (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114 + 500) / 1000;
    return qRgb(g, g, g);
}

} // namespace

// Formats kvdith refuses are painted undithered at the output depth: no row is composed past the
// end of a narrower output row.
TEST(KvblitDitherRefusal, RefusedFormatsPaintGreyWithinTheRow) {
    const KV_CDOPTFV refused[] = {
        {1, 0, 256, 3, 0},         // the image-palette kind without a palette to dither to
        {1, 0, 216, 5 + 8 * 5, 0}, // a dithering method kvdith does not know
    };
    const std::vector<QRgb> pixels = {qRgb(200, 10, 10), qRgb(10, 200, 10), qRgb(10, 10, 200)};
    WaPtr wa = MakeRGB(3, 1, pixels);
    for (const KV_CDOPTFV &o : refused) {
        ContextPtr c = MakeContext(wa.get());
        c->SetDrawOptions(o);
        c->SetXF(RECT{0, 0, 300, 100}, RECT{0, 1, 3, 0}, 0);
        const QImage out = PaintToImage(*c, QSize(300, 100));
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(out.pixel(x * 100 + 50, 50), Grey(pixels[size_t(x)])) << o.flags;
    }
}

TEST(KvblitPaintUnderSanitizer, LayersMasksAndTilesStayInBounds) {
    std::vector<QRgb> pixels(130 * 70);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = qRgb(int(i % 256), int(i / 7 % 256), int(i / 13 % 256));
    WaPtr wa = MakeRGB(130, 70, pixels);
    WaPtr layer = MakeRGB(5, 5, std::vector<QRgb>(25, qRgb(9, 9, 9)));
    WaPtr layerMask = MakeWA(WA_1BIT, 5, 5, [](unsigned char *row, int) { row[0] = 0xA8; });
    WaPtr mask = MakeGrey(130, 70, std::vector<uint8_t>(130 * 70, 128));
    for (int zoomDen : {1, 3, 7}) {
        ContextPtr c = MakeContext(wa.get());
        c->SetXF(RECT{0, 0, 130 * 5 / zoomDen, 70 * 5 / zoomDen}, RECT{-2, 72, 131, -1}, 0);
        c->SetDrawContextMask(mask.get());
        c->AddLayer(layer.get(), layerMask.get(), KVXFORM(RECT{0, 0, 130, 70}, RECT{0, 0, 5, 5}),
                    layer.get());
        c->SetDitherOrigin(-3, 5);
        c->SetDrawOptions(KV_CDOPTFV(1, 0, 216, 13, 0));
        const QImage out = PaintToImage(*c, QSize(700, 400), 0);
        EXPECT_FALSE(out.isNull());
    }
}

// Optimised palettes read every work-area type's rows into the histogram and dither against it,
// on a true-colour display and on a palette display, at reducing and enlarging zooms.
TEST(KvblitPaintUnderSanitizer, OptimisedPalettesOfEveryType) {
    for (int type : {WA_1BIT, WA_4BIT, WA_8BIT, WA_GRAY, WA_RGB, WA_16GRAY, WA_48RGB}) {
        WaPtr wa = MakeWA(type, 37, 11, [type](unsigned char *row, int y) {
            const int bytes = (37 * WATypeBitsPerPixel(type) + 7) / 8;
            for (int i = 0; i < bytes; ++i)
                row[i] = uint8_t(i * 29 + y * 7);
        });
        for (const kvblit::DisplayCaps &caps : {kTrueColour32, kPalette256})
            for (int zoom : {2, 30}) {
                ContextPtr c = MakeContext(wa.get(), nullptr, caps);
                c->SetDrawOptions(KV_CDOPTFV(1, 0, 100, 15, 0));
                c->SetXF(RECT{0, 0, 37 * zoom / 10, 11 * zoom / 10}, RECT{0, 11, 37, 0}, 0);
                if (caps.palette) {
                    QImage display(37 * 3, 11 * 3, QImage::Format_Indexed8);
                    display.setColorTable(QVector<QRgb>(256, qRgb(0, 0, 0)));
                    KvDC dc = KvDC::paletteDisplay(&display, 20);
                    c->Paint(&dc, nullptr, nullptr, 0, 1, nullptr);
                } else {
                    EXPECT_FALSE(PaintToImage(*c, QSize(37 * 3, 11 * 3)).isNull());
                    EXPECT_FALSE(PaintToImage(*c, QSize(37 * 3, 11 * 3)).isNull());
                }
            }
    }
}
