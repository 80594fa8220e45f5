/*
 * Builds the objects the kvblit tests share and ties their lifetime to smart pointers. Work areas
 * are filled from bottom-up pixel lists, contexts are created for a stated display so that results
 * do not depend on the machine's own, and PaintToImage turns a context into an image that can be
 * compared. The recording target and counting correction plug into a context as callbacks and only
 * observe it.
 */
#pragma once
// Work areas, devices and recording callbacks shared by the kvblit tests.
#include "device_contexts.h"

#include <platform/testing/test_application.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <kvblit/drawcontext.h>
#include <kvblit/kvdc.h>
#include <memory>
#include <vector>

namespace kvblit_test {

using KvWA2000::WA;

// The application the dialog and control tests need (offscreen under the test runner).
inline QApplication &App() {
    platform::testing::EnsureApplication<QApplication>("kvblit_tests");
    return *qApp;
}

struct ContextDeleter {
    void operator()(KV_DRAWCONTEXT *c) const { delete c; }
};
using ContextPtr = std::unique_ptr<KV_DRAWCONTEXT, ContextDeleter>;

struct WaDeleter {
    void operator()(WA *wa) const {
        // A work area is reference counted, so this gives up one reference where delete would
        // destroy an object that others may still hold.
        if (wa)
            wa->Release();
    }
};
using WaPtr = std::unique_ptr<WA, WaDeleter>;

// A work area whose pixels come from fill(x, y, bytes) (y = 0 is the bottom row).
template <class Fill> WaPtr MakeWA(int type, int w, int h, Fill fill, const PALETTEENTRY *palette = nullptr) {
    // The palette picks the constructor; without one the area is created from type and size alone.
    WaPtr wa(palette ? new WA(type, w, h, palette) : new WA(type, w, h));
    auto access = wa->GetAccess();
    for (int y = 0; y < h; ++y)
        fill(access->GetWriteRow(y), y);
    return wa;
}

inline WaPtr MakeRGB(int w, int h, const std::vector<QRgb> &pixelsBottomUp) {
    return MakeWA(WA_RGB, w, h, [&](unsigned char *row, int y) {
        for (int x = 0; x < w; ++x) {
            // Pixels are listed row by row from the bottom: in a picture 3 wide, x = 1, y = 1 is
            // entry 4. Bytes are stored blue first, so red and blue trade places compared with the
            // order of qRgb.
            const QRgb c = pixelsBottomUp[size_t(y * w + x)];
            row[x * 3] = uint8_t(qBlue(c)), row[x * 3 + 1] = uint8_t(qGreen(c)),
                    row[x * 3 + 2] = uint8_t(qRed(c));
        }
    });
}

inline WaPtr MakeGrey(int w, int h, const std::vector<uint8_t> &bottomUp) {
    return MakeWA(WA_GRAY, w, h, [&](unsigned char *row, int y) {
        for (int x = 0; x < w; ++x)
            row[x] = bottomUp[size_t(y * w + x)];
    });
}

inline const kvblit::DisplayCaps kTrueColour32{false, 32, 0, 0};
inline const kvblit::DisplayCaps kPalette256{true, 8, 256, 20};
inline const kvblit::DisplayCaps kFourBit{false, 4, 0, 0};

// The defaults give a true-colour context that notifies nobody. The caller owns the result.
inline ContextPtr MakeContext(WA *wa, KV_REDRAWNTF *target = nullptr,
                              const kvblit::DisplayCaps &caps = kTrueColour32) {
    return ContextPtr(kvblit::CreateDrawContextFor(caps, wa, target));
}

// Gives access to members the public interface lacks. The cast is to a reference, so a context of
// another class throws std::bad_cast.
inline KV_BASECONTEXT &Base(KV_DRAWCONTEXT &c) {
    return dynamic_cast<KV_BASECONTEXT &>(c);
}

// Paints the context into a fresh RGB32 image of the given size filled with a marker colour.
inline QImage PaintToImage(KV_DRAWCONTEXT &c, QSize size, int flags = 1, const QRegion *update = nullptr) {
    QImage image(size, QImage::Format_RGB32);
    // The marker shows which pixels a paint left alone, so test pictures should not contain this
    // colour.
    image.fill(qRgb(1, 2, 3));
    QPainter painter(&image);
    KvDC dc(&painter);
    c.Paint(&dc, update, nullptr, 1, flags, nullptr);
    return image;
}

// A copy of one notification, so it can be examined after the call has returned. hasRegion tells a
// null region from an empty one, and sameRegion is also true when both pointers are null.
struct Redraw {
    bool hasRegion;
    QRegion region;
    bool sameRegion;
    int flag;
};

class RecordingTarget : public KV_REDRAWNTF {
public:
    int OnRedraw(KV_DRAWCONTEXT *, const QRegion *region, const QRegion *same, int flag) override {
        calls.push_back({region != nullptr, region ? *region : QRegion(), region == same, flag});
        return 1;
    }
    int OnUpdateColors(KV_DRAWCONTEXT *) override { return 0; }
    std::vector<Redraw> calls;
};

// Leaves every colour as it is, so attaching it does not alter the painted picture. Rows add their
// pixel count to rowPixels, while single-pixel calls are counted in pixels.
class CountingCorrection : public KV_CORRECTCOLORS {
public:
    void Begin() override { ++begins; }
    void End() override { ++ends; }
    void CorrectRow(BYTE *, int, long count) override { rowPixels += count; }
    void CorrectPixel(int, BYTE *, BYTE *, BYTE *, int, int) override { ++pixels; }
    long begins = 0, ends = 0, rowPixels = 0, pixels = 0;
};

} // namespace kvblit_test
