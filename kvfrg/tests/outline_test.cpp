/*
 * Checks how fragment outlines are painted, erased, moved and traced into chains. Painting tests
 * wrap an FRGBOUND record in Outline, paint onto a copy of an image and compare whole images or
 * single pixels. In the record's flags, bit 2 selects drawing by inversion, bit 1 announces a
 * move, and bit 4 changes how a polygon outline is drawn. The last two tests call TraceContours
 * directly on raw pixels and compare its chains with boundaries counted pixel by pixel.
 */
#include "contour.h"
#include "test_support.h"

#include <kvfrg/frg_bound.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace kvfrg_test;

namespace {

// Owns the private data that painting attaches to the record, but only refers to the fragment,
// which must outlive it. Changes to bound between two Paint calls are how the tests simulate a
// caller updating its record.
struct Outline {
    FRGBOUND bound{};
    Outline(FRAGMENT f, int flags, int w = 64, int h = 48) {
        bound.picture = {0, 0, w, h};
        bound.fragment = f;
        bound.flags = flags;
    }
    ~Outline() { FreeFrgBoundPrivateData(&bound); }
    // The image is taken by value, so the caller's original stays unpainted and can serve as the
    // reference for comparisons.
    QImage Paint(QImage image) {
        QPainter painter(&image);
        EXPECT_EQ(PaintFrgBound(&bound, &painter, nullptr, nullptr), 1);
        return image;
    }
};

// Varied colours make a wrong restore visible at nearly any pixel, which a flat background might
// hide. Red and green stay below 256 at the default size, and only blue has to be wrapped.
QImage Canvas(int w = 64, int h = 48) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 3, y * 5, (x * y) & 255));
    return image;
}

} // namespace

TEST(Outline, InversionDrawnOutlinesEraseByDrawingAgain) {
    const VXRect r{5, 6, 30, 20};
    const POINT pts[] = {{3, 3}, {40, 10}, {20, 40}};
    Frg rect(CreateRectFrg(&r, 0)), ellipse(CreateEllipticFrg(&r, 0)),
        line(CreateLineFrg(2, 3, 50, 40, 1, 0, 0));
    Frg polygon(CreatePolygonFrg(pts, 3, 1, 0));
    Frg mask(CreateMaskIndirect(ellipse, nullptr));
    FRGITEM items[] = {{14, rect}, {2, ellipse}};
    Frg complex(CreateComplexFrg(2, items));
    const QImage original = Canvas();
    for (FRAGMENT f : {rect.f, ellipse.f, line.f, polygon.f, mask.f, complex.f}) {
        Outline outline(f, 2);
        QImage image = outline.Paint(original);
        EXPECT_NE(image, original) << GetFragmentType(f);
        EXPECT_EQ(GetFrgBoundMethodFlags(&outline.bound), 1);
        QPainter painter(&image);
        // Inverting the same pixels twice restores them, so the second drawing has to hit exactly
        // the pixels of the first.
        EXPECT_EQ(DeleteFrgBound(&outline.bound, &painter, nullptr, nullptr), 1);
        // The painter must be finished before the image is read.
        painter.end();
        EXPECT_EQ(image, original) << GetFragmentType(f);
    }
}

TEST(Outline, PhaseShiftsThePatternByWholePixels) {
    const VXRect r{4, 4, 50, 30};
    Frg rect(CreateRectFrg(&r, 0));
    QImage black(64, 48, QImage::Format_RGB32);
    black.fill(Qt::black);
    Outline base(rect, 0);
    const QImage phase0 = base.Paint(black);
    for (int k = 1; k <= 8; ++k) {
        Outline shifted(rect, 0);
        shifted.bound.phase = k;
        const QImage image = shifted.Paint(black);
        // The top edge covers columns 4 to 53. Starting at 12 keeps x - (k & 7) at 5 or more,
        // still on the edge. Phase 3 makes column 12 look like column 9 of phase 0, and phase 8
        // must equal phase 0 because the pattern repeats every 8 pixels.
        for (int x = 4 + 8; x < 54; ++x)
            ASSERT_EQ(image.pixel(x, 4), phase0.pixel(x - (k & 7), 4)) << k << " at " << x;
    }
}

TEST(Outline, InvertedRectangleAlsoFramesThePicture) {
    const VXRect r{10, 10, 20, 20};
    Frg rect(CreateRectFrg(&r, 1));
    QImage black(64, 48, QImage::Format_RGB32);
    black.fill(Qt::black);
    Outline outline(rect, 0);
    const QImage image = outline.Paint(black);
    int lit = 0;
    // Row 0 is well away from the rectangle, which starts at row 10, so lit pixels here can only
    // come from a frame around the picture.
    for (int x = 0; x < 64; ++x)
        lit += image.pixel(x, 0) != qRgb(0, 0, 0);
    EXPECT_GT(lit, 20);
    EXPECT_EQ(GetFrgBoundMethodFlags(&outline.bound), 0);
}

TEST(Outline, FreshRecordChangeAsksForTheWholeClient) {
    QWidget window;
    window.resize(120, 80);
    const VXRect r{10, 10, 20, 20};
    Frg rect(CreateRectFrg(&r, 0));
    Outline outline(rect, 0);
    QRegion erase(QRect(0, 0, 5, 5)), paint;
    // This record has never been painted, so there is nothing to erase: the region passed in is
    // emptied and the whole window is requested. Without an erase region the call reports 0.
    ASSERT_EQ(ChangeFrgBound(&outline.bound, nullptr, &erase, &paint, &window), 1);
    EXPECT_TRUE(erase.isEmpty());
    EXPECT_EQ(paint, QRegion(window.rect()));
    EXPECT_EQ(ChangeFrgBound(&outline.bound, nullptr, nullptr, &paint, &window), 0);
    EXPECT_EQ(GetFrgBoundMethodFlags(nullptr), -1);
}

TEST(Outline, MoveOnlyChangeIsConsumedAndFollowedWithoutRetracing) {
    const VXRect r{10, 10, 12, 12};
    Frg ellipse(CreateEllipticFrg(&r, 0));
    Frg mask(CreateMaskIndirect(ellipse, nullptr));
    Outline outline(mask, 2);
    const QImage original = Canvas();
    // Painting first gives the record an outline at the old position, which the move then has to
    // carry along.
    outline.Paint(original);
    const POINT to{20, 15};
    SetFragmentOriginPoint(mask, &to);
    // Bit 1 says that only the position changed. ChangeFrgBound clears it, so it has to be set
    // again for each move.
    outline.bound.flags |= 1;
    QRegion erase, paint;
    const QRegion update(QRect(0, 0, 10, 10));
    ASSERT_EQ(ChangeFrgBound(&outline.bound, &update, &erase, &paint, nullptr), 1);
    EXPECT_EQ(outline.bound.flags & 1, 0);
    const QImage moved = outline.Paint(original);
    Outline fresh(mask, 2);
    EXPECT_EQ(moved, fresh.Paint(original));
}

TEST(Outline, ContourThresholdIsHalfway) {
    const VXRect area{10, 10, 20, 20};
    for (int value : {127, 128}) {
        Frg mask(CreateEmptyMask(&area));
        for (int y = 15; y < 25; ++y)
            for (int x = 15; x < 25; ++x)
                SetMaskPixel(mask, x, y, uint8_t(value));
        QImage black(64, 48, QImage::Format_RGB32);
        black.fill(Qt::black);
        Outline outline(mask, 0);
        // A pixel counts as selected from 128 upwards: a square of 127 leaves the image black,
        // while one of 128 gets an outline.
        EXPECT_EQ(outline.Paint(black) != black, value == 128) << value;
    }
}

TEST(Outline, MethodFlagsFollowTheShapeFlag) {
    const VXRect r{5, 5, 20, 10};
    Frg ellipse(CreateEllipticFrg(&r, 0));
    for (int flags : {2, 0}) {
        Outline outline(ellipse, flags);
        outline.Paint(Canvas());
        EXPECT_EQ(GetFrgBoundMethodFlags(&outline.bound), flags ? 1 : 0);
    }
}

TEST(Outline, OpeningAPolygonOutlineAsksForARepaint) {
    QWidget window;
    window.resize(100, 60);
    const POINT pts[] = {{3, 3}, {40, 10}, {20, 40}};
    Frg polygon(CreatePolygonFrg(pts, 3, 1, 0));
    Outline closed(polygon, 2), open(polygon, 6);
    const QImage a = closed.Paint(Canvas()), b = open.Paint(Canvas());
    EXPECT_NE(a, b);
    // Dropping bit 4 changes the drawn shape, so the entire window must be repainted even though
    // the update region is a single pixel.
    open.bound.flags = 2;
    QRegion erase, paint;
    const QRegion update(QRect(0, 0, 1, 1));
    ASSERT_EQ(ChangeFrgBound(&open.bound, &update, &erase, &paint, &window), 1);
    EXPECT_EQ(paint, QRegion(window.rect()));
}

TEST(Outline, JaggedSelectionWithALongContourPaints) {
    const int size = 2000;
    std::mt19937 random(9);
    const VXRect area{0, 0, size, size};
    Frg mask(CreateEmptyMask(&area));
    KvWA2000::WA *wa = GetMaskWA(mask);
    {
        // The inner block ends the access before the work area is released.
        auto access = wa->GetAccess();
        for (int y = 0; y < size; ++y) {
            uint8_t *row = access->GetWriteRow(y);
            for (int x = 0; x < size; ++x)
                row[x] = (random() % 3 != 0) ? 255 : 0;
        }
    }
    wa->Release();
    // These rows were written directly, not through SetMaskPixel, so the fragment has to be told
    // that its pixels changed.
    FrgInternalDataChanged(mask);
    QImage black(size, size, QImage::Format_RGB32);
    black.fill(Qt::black);
    Outline outline(mask, 0, size, size);
    EXPECT_NE(outline.Paint(black), black);
}

// Every unit step of the boundary is in exactly one chain, and no chain passes the code limit.
TEST(Outline, LongBoundariesContinueInNewChains) {
    const int w = 600, h = 600;
    std::mt19937 random(4);
    std::vector<uint8_t> pixels(std::size_t(w) * h);
    for (uint8_t &p : pixels)
        p = random() % 3 != 0 ? 255 : 0;
    auto selected = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && pixels[std::size_t(y) * w + x];
    };
    // Each side of a selected pixel that faces an unselected one is a unit step, so a lone pixel
    // adds 4.
    long expected = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (selected(x, y))
                expected +=
                    !selected(x - 1, y) + !selected(x + 1, y) + !selected(x, y - 1) + !selected(x, y + 1);
    const kvfrg::ContourSource source{pixels.data(), w, h, false, QRect(0, 0, w, h), false};
    const auto chains = kvfrg::TraceContours(source);
    long steps = 0;
    std::size_t longest = 0;
    for (const kvfrg::Chain &c : chains) {
        longest = std::max(longest, c.codes.size());
        for (uint8_t code : c.codes)
            steps += (code & 0x3F) + 1;
    }
    EXPECT_EQ(steps, expected);
    EXPECT_LE(longest, kvfrg::kMaxChainCodes);
    // The longest chain must also come near the limit, otherwise the check above would hold
    // without the limit ever mattering.
    EXPECT_GT(longest, kvfrg::kMaxChainCodes / 2);
}

// Every directed boundary step of the selection appears in exactly one place of one chain, and
// consecutive chains of one traversal meet end to start.
TEST(Outline, ChainsWalkEachBoundaryStepOnce) {
    struct Case {
        int width, height, density;
        bool inverted, borderOff;
    };
    const Case cases[] = {{1, 1, 3, false, false},
                          {9, 7, 1, false, false},
                          {40, 33, 2, true, false},
                          {120, 90, 2, false, true},
                          {300, 300, 2, false, false}};
    std::mt19937 random(21);
    for (const Case &c : cases) {
        std::vector<uint8_t> pixels(std::size_t(c.width) * c.height);
        // Values 200 and 20 lie on either side of the threshold 128. Density 3 selects every
        // pixel, and density 1 about a third of them.
        for (uint8_t &p : pixels)
            p = int(random() % 3) < c.density ? 200 : 20;
        // An inverted selection also covers the pixels around the picture, so the area grows by
        // one on each side to bring the picture's edge into the contours.
        const QRect area =
            c.inverted ? QRect(-1, -1, c.width + 2, c.height + 2) : QRect(0, 0, c.width, c.height);
        auto selected = [&](int x, int y) {
            if (!area.contains(x, y))
                return false;
            if (c.borderOff &&
                (x == area.left() || x == area.right() || y == area.top() || y == area.bottom()))
                return false;
            if (x < 0 || y < 0 || x >= c.width || y >= c.height)
                return c.inverted;
            return (pixels[std::size_t(y) * c.width + x] >= 128) != c.inverted;
        };
        // A step from vertex (x, y) in one of the four directions, keyed with its direction.
        auto key = [](int x, int y, int direction) {
            // Direction fills the low two bits, y the next 32, and x the rest. A negative y also
            // flips the bits of x, but in the same way for every x, so keys stay distinct.
            return (int64_t(x) << 34) ^ (int64_t(y) << 2) ^ direction;
        };
        std::set<int64_t> expected;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!selected(x, y))
                    continue;
                // Steps run clockwise on screen with the selected pixel on their right. For pixel
                // (0,0) they go from (0,0) right, from (1,0) down, from (1,1) left and from (0,1)
                // up.
                if (!selected(x, y - 1))
                    expected.insert(key(x, y, 2));
                if (!selected(x, y + 1))
                    expected.insert(key(x + 1, y + 1, 1));
                if (!selected(x - 1, y))
                    expected.insert(key(x, y + 1, 0));
                if (!selected(x + 1, y))
                    expected.insert(key(x + 1, y, 3));
            }
        const kvfrg::ContourSource source{pixels.data(), c.width, c.height, c.inverted, area, c.borderOff};
        std::set<int64_t> walked;
        for (const kvfrg::Chain &chain : kvfrg::TraceContours(source)) {
            QPoint at = chain.start;
            for (uint8_t code : chain.codes)
                for (int i = 0; i <= (code & 0x3F); ++i) {
                    const int direction = code >> 6;
                    // The top two bits give the direction, so 0x43 is four steps in direction 1,
                    // to the left. A step that was already walked makes the insert fail.
                    ASSERT_TRUE(walked.insert(key(at.x(), at.y(), direction)).second);
                    at += direction == 0   ? QPoint(0, -1)
                          : direction == 1 ? QPoint(-1, 0)
                          : direction == 2 ? QPoint(1, 0)
                                           : QPoint(0, 1);
                }
            EXPECT_EQ(at, chain.end);
            if (chain.closed) {
                EXPECT_EQ(chain.start, chain.end);
            }
        }
        EXPECT_EQ(walked, expected) << c.width << "x" << c.height;
    }
}
