/*
 * Checks the navigator in two layers: the plain geometry that turns view positions into a
 * thumbnail frame and back, and the palette as its frame is dragged. The geometry tests use fixed
 * rectangles, including ones whose products exceed 32 bits. The drag tests set up a large canvas
 * in the frame's view, send mouse events to the navigator window and read the scroll position
 * back. Rendering is covered through the inverting frame outline and through thumbnails of
 * one-colour pictures.
 */
#include "palette_test_support.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/document/model/display_mode.h>
#include <lacewyn/palettes/navigator_math.h>
#include <lacewyn/palettes/navigator_pal.h>

#include <QPainter>
#include <QTest>

#include <limits>

namespace lacewyn::test {
namespace {

struct ViewRectCase {
    const char *name;
    RECT canvas;
    RECT view;
    RECT thumbnail;
    RECT expected;
};

// Lets GoogleTest name a failing case instead of dumping its bytes.
void PrintTo(const ViewRectCase &c, std::ostream *out) {
    *out << c.name;
}

class NavigatorViewRectTest : public ::testing::TestWithParam<ViewRectCase> {};

TEST_P(NavigatorViewRectTest, ScalesTheViewIntoTheThumbnail) {
    const ViewRectCase &c = GetParam();
    const std::optional<RECT> rect = NavigatorViewRect(c.canvas, c.view, c.thumbnail);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->left, c.expected.left);
    EXPECT_EQ(rect->top, c.expected.top);
    EXPECT_EQ(rect->right, c.expected.right);
    EXPECT_EQ(rect->bottom, c.expected.bottom);
}

// A canvas from -kBig to 10 is exactly 2^31 - 1 wide, the largest width an int32_t can express.
constexpr int32_t kBig = std::numeric_limits<int32_t>::max() - 10;

// Expected edges are the view's edges relative to the canvas, cut off at the canvas edge, scaled
// to the thumbnail and shifted by its origin. In the negative origin case the left edge is (0 +
// 800) * 240 / 1600 + 10 = 130. Near 2^31 the left edge comes to just under 240 and is cut to 239.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorViewRectTest,
    ::testing::Values(
        // The canvas fits inside the view: the frame covers the whole thumbnail.
        ViewRectCase{"fits", {100, 50, 300, 250}, {0, 0, 800, 600}, {0, 0, 240, 200}, {0, 0, 240, 200}},
        // Part of the canvas: a quarter of each side shows.
        ViewRectCase{"partial", {0, 0, 1600, 1600}, {0, 0, 400, 400}, {0, 0, 240, 200}, {0, 0, 60, 50}},
        // Scrolled: the canvas starts left of and above the view.
        ViewRectCase{"negative origin",
                     {-800, -400, 800, 1200},
                     {0, 0, 400, 400},
                     {10, 5, 250, 205},
                     {130, 55, 190, 105}},
        // Offsets near 2^31 overflow 32-bit products.
        ViewRectCase{
            "near 2^31", {-kBig, -kBig, 10, 10}, {0, 0, 800, 600}, {0, 0, 240, 200}, {239, 199, 240, 200}}),
    [](const ::testing::TestParamInfo<ViewRectCase> &info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores here, so "near 2^31" becomes
        // near_2_31.
        std::ranges::replace_if(
            name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST(NavigatorMath, EmptyCanvasOrThumbnailLeavesTheFrameAlone) {
    // No width or height means no scale to divide by, so the functions return no value; one empty
    // side is enough.
    EXPECT_FALSE(NavigatorViewRect({0, 0, 0, 100}, {0, 0, 10, 10}, {0, 0, 240, 200}));
    EXPECT_FALSE(NavigatorViewRect({0, 0, 100, 100}, {0, 0, 10, 10}, {0, 0, 0, 0}));
    EXPECT_FALSE(NavigatorScrollPosition({0, 0, 10, 10}, {5, 5, 5, 50}, {100, 100}));
}

TEST(NavigatorMath, DragIsPushedBackTopFirstThenLeft) {
    const RECT thumbnail{0, 0, 240, 200};
    // Taller than the thumbnail: the top edge wins over the bottom edge.
    const RECT tall = DragNavigatorFrame({0, 0, 20, 250}, {-5, 30}, thumbnail);
    // The move puts the bottom at 280, so the frame goes up by 80 to meet 200 and its top ends at
    // -50.
    EXPECT_EQ(tall.top, -50);
    EXPECT_EQ(tall.left, 0);
    // Wider than the thumbnail: the right edge is pushed last.
    const RECT wide = DragNavigatorFrame({0, 0, 300, 20}, {10, 0}, thumbnail);
    EXPECT_EQ(wide.right, 240);
    const RECT corner = DragNavigatorFrame({10, 10, 60, 60}, {500, -500}, thumbnail);
    // The right edge lands at 560 and is pushed back to 240, which leaves the 50 wide frame at
    // 190.
    EXPECT_EQ(corner.left, 190);
    EXPECT_EQ(corner.top, 0);
}

TEST(NavigatorMath, ScrollPositionMultipliesBeforeDividing) {
    const std::optional<QPoint> position =
        NavigatorScrollPosition({120, 100, 130, 110}, {0, 0, 240, 200}, {2000000000, 1999999999});
    ASSERT_TRUE(position);
    // 120 * 2000000000 / 240 needs a 64-bit product; dividing 120 by 240 first would give 0.
    // Vertically 999999999.5 is cut to 999999999.
    EXPECT_EQ(position->x(), 1000000000);
    EXPECT_EQ(position->y(), 999999999);
}

TEST(NavigatorFrame, DrawingTwiceRestoresTheImage) {
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    const QImage original = image.copy();
    // The thin rectangles are the hard ones: where two edges share a pixel, inverting it twice
    // would cancel out and leave it unmarked.
    for (const RECT &rect : {RECT{5, 6, 40, 30}, RECT{0, 0, 1, 1}, RECT{3, 3, 4, 40}, RECT{2, 2, 50, 4}}) {
        {
            // The painter's scope ends before the comparison, so its drawing is finished by then.
            QPainter painter(&image);
            DrawXorFrame(painter, rect);
        }
        EXPECT_NE(image, original);
        EXPECT_EQ(image.pixel(rect.left, rect.top), original.pixel(rect.left, rect.top) ^ 0x00FFFFFF);
        {
            QPainter painter(&image);
            DrawXorFrame(painter, rect);
        }
        EXPECT_EQ(image, original);
    }
}

class NavigatorDragTest : public PaletteTest {
protected:
    // The canvas is much larger than the 800 by 600 client area, so both axes have room to scroll.
    // UpdateFromView then places the frame, which the drag tests need for their grab point.
    NavigatorDragTest() {
        frame.hasView = true;
        frame.view.canvas = QRect(0, 0, 16000, 16000);
        frame.view.client = QRect(0, 0, 800, 600);
        frame.view.total = QSize(16000, 16000);
        palette = new CNavigatorPal(doc.get(), frame, &open, &frame.main);
        palette->show();
        palette->UpdateFromView();
    }

    CNavigatorWnd &Wnd() const { return palette->Navigator(); }

    bool open = false;
    CNavigatorPal *palette;
};

TEST_F(NavigatorDragTest, DragToTheRightEdgeScrollsToTheEnd) {
    const RECT start = Wnd().ViewRect();
    ASSERT_GT(start.right, start.left);
    const QPoint grab(start.left + 1, start.top + 1);
    QTest::mousePress(&Wnd(), Qt::LeftButton, {}, grab);
    ASSERT_TRUE(Wnd().Dragging());
    // Built by hand so that the event reports the left button as held during the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(5000, 0)), Wnd().mapToGlobal(QPointF(grab)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Wnd(), &move);
    QTest::mouseRelease(&Wnd(), Qt::LeftButton, {}, grab + QPoint(5000, 0));
    EXPECT_FALSE(Wnd().Dragging());
    EXPECT_EQ(Wnd().ViewRect().right, Wnd().ThumbnailRect().right);
    // The farthest position still shows a full client width: 16000 - 800 = 15200.
    EXPECT_EQ(frame.view.scroll.x(), 16000 - 800);
    EXPECT_EQ(frame.view.scroll.y(), 0);
    EXPECT_EQ(frame.viewUpdates, 1);
}

TEST_F(NavigatorDragTest, OnlyAxesWithAScrollBarMove) {
    frame.view.verticalBar = false;
    const RECT start = Wnd().ViewRect();
    const QPoint grab(start.left + 1, start.top + 1);
    QTest::mousePress(&Wnd(), Qt::LeftButton, {}, grab);
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(20, 20)), Wnd().mapToGlobal(QPointF(grab)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Wnd(), &move);
    QTest::mouseRelease(&Wnd(), Qt::LeftButton, {}, grab + QPoint(20, 20));
    EXPECT_GT(frame.view.scroll.x(), 0);
    // The drag moves 20 pixels both ways, but without a vertical bar y must stay at 0.
    EXPECT_EQ(frame.view.scroll.y(), 0);
}

TEST_F(NavigatorDragTest, APressOutsideTheFrameDoesNothing) {
    const RECT start = Wnd().ViewRect();
    const QPoint outside(start.right + 20, start.bottom + 20);
    QTest::mousePress(&Wnd(), Qt::LeftButton, {}, outside);
    EXPECT_FALSE(Wnd().Dragging());
    QTest::mouseRelease(&Wnd(), Qt::LeftButton, {}, outside + QPoint(10, 0));
    EXPECT_EQ(frame.view.scroll, QPoint(0, 0));
    EXPECT_EQ(frame.viewUpdates, 0);
    EXPECT_EQ(Wnd().ViewRect().left, start.left);
}

// A one-colour 24-bit picture (blue, green, red bytes).
WAPtr FlatPicture(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
    WAPtr picture(new KvWA2000::WA(WA_RGB, width, height, nullptr, false));
    auto access = picture->GetAccess();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t *pixel = access->GetWriteRow(y) + 3 * x;
            pixel[0] = blue, pixel[1] = green, pixel[2] = red;
        }
    return picture;
}

// The thumbnail is cached between paints; a changed canvas is rendered again, in its new shape.
TEST_F(NavigatorDragTest, ANewDocumentCanvasIsRenderedAgain) {
    // Picture mode makes the thumbnail come from m_pPicture, which the test replaces.
    doc->m_nDisplayMode = DISPLAY_PICTURE;
    doc->m_pPicture = FlatPicture(40, 20, 0, 0, 200);
    palette->SetDocument(doc.get());
    const auto middle = [this] {
        const RECT box = Wnd().ThumbnailRect();
        return Wnd().Thumbnail().pixel((box.right - box.left) / 2, (box.bottom - box.top) / 2);
    };
    EXPECT_EQ(qRed(middle()), 200);
    const RECT wide = Wnd().ThumbnailRect();
    EXPECT_GT(wide.right - wide.left, wide.bottom - wide.top);
    doc->m_pPicture = FlatPicture(20, 40, 200, 0, 0);
    palette->SetDocument(doc.get());
    // Blue 200 and red 0 mean that the earlier red thumbnail is no longer used.
    EXPECT_EQ(qBlue(middle()), 200);
    EXPECT_EQ(qRed(middle()), 0);
    const RECT tall = Wnd().ThumbnailRect();
    EXPECT_LT(tall.right - tall.left, tall.bottom - tall.top);
}

TEST_F(NavigatorDragTest, ZoomButtonsSendTheirCommands) {
    palette->Button(1287).click();
    palette->Button(1289).click();
    EXPECT_EQ(frame.commands, (std::vector<int>{kZoomIn, kZoomOut}));
    EXPECT_EQ(palette->Button(1288).toolTip(), "Press to set 1:1 view");
    EXPECT_EQ(Wnd().toolTip(), "Drag and drop black rectangle to navigate");
}

} // namespace
} // namespace lacewyn::test
