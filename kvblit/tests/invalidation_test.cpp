/*
 * Tests which parts of a context become invalid after a change, how that is announced, and how
 * layers are listed. CountingCorrection reveals how many pixels a paint really rendered, and
 * RecordingTarget keeps the notifications in order. Paints with flag 0 can reuse earlier output,
 * so a scroll by whole pixels should render only the newly exposed strip. The layer test is one
 * long sequence in which each step depends on the list left by the one before.
 */
#include "kvblit_test_support.h"

#include <gtest/gtest.h>

using namespace kvblit_test;

namespace {

// Stores x, y and x + y as the three bytes of a pixel, each wrapping at 256 (column 399 stores
// 143), so a shift by a few pixels changes the picture.
WaPtr Gradient(int w, int h) {
    return MakeWA(WA_RGB, w, h, [w](unsigned char *row, int y) {
        for (int x = 0; x < w; ++x)
            row[x * 3] = uint8_t(x), row[x * 3 + 1] = uint8_t(y), row[x * 3 + 2] = uint8_t(x + y);
    });
}

} // namespace

TEST(KvblitInvalidation, WholePixelScrollRendersOnlyWhatWasNeverPainted) {
    WaPtr wa = Gradient(400, 300);
    // Declared before the context that is given its address, so it is destroyed after it.
    CountingCorrection counting;
    ContextPtr c = MakeContext(wa.get());
    c->SetColorCorrection(&counting);
    const QRegion window(0, 0, 200, 150);
    QImage image(200, 150, QImage::Format_RGB32);
    QPainter painter(&image);
    KvDC dc(&painter);
    c->Paint(&dc, &window, nullptr, 1, 0, nullptr);
    EXPECT_EQ(counting.pixels, 200 * 150);

    KVXFORM scrolled = c->GetXF();
    scrolled.shift(10, -7);
    c->SetXF(scrolled, 0);
    // Painted output moves with the picture. What remains invalid is the shifted picture minus the
    // shifted 200 x 150 area that was already rendered.
    EXPECT_EQ(Base(*c).invalidRegion(), QRegion(QRect(0, 0, 400, 300).translated(10, -7)) -
                                            QRegion(QRect(0, 0, 200, 150).translated(10, -7)));
    counting.pixels = 0;
    c->Paint(&dc, &window, nullptr, 1, 0, nullptr);
    // Newly shown: rows 143-149 of columns 10-199.
    EXPECT_EQ(counting.pixels, 190 * 7);
    painter.end();

    // A context that has never painted gives the reference, painted directly with flag 1 at the
    // scrolled position.
    ContextPtr fresh = MakeContext(wa.get());
    fresh->SetXF(scrolled, 0);
    QImage direct(200, 150, QImage::Format_RGB32);
    direct.fill(0);
    {
        QPainter p(&direct);
        KvDC d(&p);
        fresh->Paint(&d, &window, nullptr, 1, 1, nullptr);
    }
    // Columns 0-9 are left out: the picture now starts at column 10, so they hold leftovers of the
    // first paint in one image and the zero fill in the other.
    EXPECT_EQ(image.copy(10, 0, 190, 150), direct.copy(10, 0, 190, 150));
}

TEST(KvblitInvalidation, ChangesAnnounceTheirRegions) {
    WaPtr wa = Gradient(40, 30);
    RecordingTarget target;
    ContextPtr c = MakeContext(wa.get(), &target);
    target.calls.clear();

    const RECT bits{2, 3, 6, 8};
    EXPECT_EQ(c->InvalidateImageBits(&bits), 1);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_TRUE(target.calls[0].hasRegion);
    // Both region arguments must be the same pointer, not merely equal regions.
    EXPECT_TRUE(target.calls[0].sameRegion);
    // Work-area rows 3-7 counted from the bottom are window rows 22-26.
    EXPECT_EQ(target.calls[0].region, QRegion(QRect(2, 22, 4, 5)));
    EXPECT_EQ(target.calls[0].flag, 0);

    target.calls.clear();
    c->InvalidateImageBits(nullptr);
    c->InvalidateAll();
    c->SetDrawOptions(KV_CDOPTFV(1, 0, 256, 5, 0));
    // Setting equal options again announces nothing, so the seven calls in this block that could
    // notify leave six records.
    c->SetDrawOptions(KV_CDOPTFV(1, 0, 256, 5, 0));
    c->SetMonitorGamma(KV_MG(120, 100, 100));
    KVXFORM moved = c->GetXF();
    moved.shift(3, 0);
    c->SetXF(moved, 1);
    c->NotifyRedraw(5, nullptr, 6, 2);
    ASSERT_EQ(target.calls.size(), 6u);
    for (const Redraw &r : target.calls)
        EXPECT_FALSE(r.hasRegion);
    // In call order: the last two flags are the 1 given to SetXF and the 2 given to NotifyRedraw;
    // the changes before them announce 0.
    const int flags[] = {0, 0, 0, 0, 1, 2};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(target.calls[i].flag, flags[i]) << i;

    // A true-colour picture has no palette to invalidate.
    target.calls.clear();
    EXPECT_EQ(c->InvalidatePalette(), 0);
    EXPECT_TRUE(target.calls.empty());
}

TEST(KvblitInvalidation, PaintWithoutTargetNeedsNone) {
    WaPtr wa = Gradient(8, 8);
    ContextPtr c = MakeContext(wa.get());
    EXPECT_EQ(c->InvalidateAll(), 0);
    // A non-null marker that is never dereferenced. It proves that Paint writes a null palette and
    // does not just leave the variable alone.
    KvPalette *palette = reinterpret_cast<KvPalette *>(1);
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter painter(&image);
    KvDC dc(&painter);
    c->Paint(&dc, nullptr, nullptr, 1, 0, &palette);
    // True colour over 256 colours has no palette to hand out.
    EXPECT_EQ(palette, nullptr);
}

TEST(KvblitLayers, IdsAreReusedAndTheListKeepsItsOrder) {
    WaPtr wa = Gradient(16, 16);
    WaPtr image = Gradient(4, 4);
    WaPtr mask(new WA(WA_GRAY, 4, 4));
    WaPtr rgbMask(new WA(WA_RGB, 4, 4));
    RecordingTarget target;
    ContextPtr c = MakeContext(wa.get(), &target);
    KvWA2000::ReadWriteWA *overlay = image.get();

    // Zero means no layer was added. These three fail in turn for an RGB mask, a missing image and
    // a missing mask.
    EXPECT_EQ(c->AddLayer(image.get(), rgbMask.get(), KVXFORM(), overlay), 0);
    EXPECT_EQ(c->AddLayer(nullptr, mask.get(), KVXFORM(), overlay), 0);
    EXPECT_EQ(c->AddLayer(image.get(), nullptr, KVXFORM(), overlay), 0);

    const long first = c->AddLayer(image.get(), mask.get(), KVXFORM(), nullptr);
    const long second = c->AddLayer(image.get(), mask.get(), KVXFORM(), nullptr);
    ASSERT_NE(first, 0);
    // A new layer goes to the front, so the second one added is first in the list and the older
    // one has position 1.
    EXPECT_EQ(c->GetFirstLayer(), second);
    EXPECT_EQ(c->GetLastLayer(), first);
    EXPECT_EQ(c->GetNumberOfLayers(), 2);
    long z = 0;
    EXPECT_EQ(c->GetLayerZPos(first, z), 1);
    EXPECT_EQ(z, 1);

    // -2 stands for the end of the list and -1 for its start: the second layer moves behind the
    // first, and placing the first after -1 keeps it in front. An unknown id fails with 0.
    EXPECT_EQ(c->MoveLayerAfter(second, -2), 1);
    EXPECT_EQ(c->GetFirstLayer(), first);
    EXPECT_EQ(c->PlaceLayer(first, -1, KVXFORM(), 1), 1);
    EXPECT_EQ(c->GetFirstLayer(), first);
    EXPECT_EQ(c->PlaceLayer(first, 999999, KVXFORM(), 1), 0);

    target.calls.clear();
    EXPECT_EQ(c->SetLayerOverlay(first, overlay, nullptr), 1);
    EXPECT_EQ(target.calls.size(), 1u);
    KvWA2000::ReadWriteWA *old = nullptr;
    // Setting the overlay that is already in place succeeds and hands back the old pointer, but
    // asks for no further redraw.
    EXPECT_EQ(c->SetLayerOverlay(first, overlay, &old), 1);
    EXPECT_EQ(old, overlay);
    EXPECT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(c->HideLayer(12345678), 0);

    WA *got = c->GetLayerImage(first);
    EXPECT_EQ(got, image.get());
    // GetLayerImage returns an added reference, which the caller must release.
    got->Release();
    EXPECT_EQ(c->GetLayerImage(12345678), nullptr);

    EXPECT_EQ(c->DeleteLayer(first), 1);
    EXPECT_EQ(c->DeleteLayer(first), 0);
    // The id freed by the deletion is given out again, so an id kept after DeleteLayer may later
    // name a different layer.
    EXPECT_EQ(c->AddLayer(image.get(), mask.get(), KVXFORM(), nullptr), first);
}
