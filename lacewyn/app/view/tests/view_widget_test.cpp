/*
 * Drives a real view with a small document and fake services, then compares positions, zoom,
 * cursors and pixels with expected values. The ViewTest fixture builds document and view through
 * Open for charts or OpenPicture for pictures. The fakes count calls, keep what they were last
 * told and let a test choose who takes the mouse. Events are sent straight to the viewport and
 * handled before the call returns, so the result can be checked on the next line.
 */
#include "chart_fixtures.h"
#include "doc/fake_document_ui.h"
#include "project/fake_chart_frame.h"
#include "thumbnail_fixtures.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/view/lacewyn40_view.h>
#include <lacewyn/view/program_picture_display.h>
#include <platform/testing/test_application.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using testing_support::ChartTestApp;
using testing_support::FakeDocumentUi;

struct Widgets {
    // Qt needs its application object before a widget or pixmap is made.
    Widgets() { platform::testing::EnsureApplication<QApplication>("view-test"); }
};

// With takeAll set it takes left presses, releases, double clicks and moves. Presses and double
// clicks are counted before the answer, so refused ones count too. Right buttons and the cursor
// are refused regardless.
class FakeTools : public ViewTools {
public:
    bool OnToolButtonDown(unsigned, QPoint, CLacewyn40View &) override { return ++downs, takeAll; }
    bool OnToolButtonUp(unsigned, QPoint, CLacewyn40View &) override { return takeAll; }
    bool OnToolDoubleClick(unsigned, QPoint, CLacewyn40View &) override { return ++doubleClicks, takeAll; }
    bool OnToolMouseMove(unsigned flags, QPoint, CLacewyn40View &) override {
        lastFlags = flags;
        return takeAll;
    }
    bool OnToolRightButtonDown(unsigned, QPoint, CLacewyn40View &) override { return false; }
    bool OnToolRightButtonUp(unsigned, QPoint, CLacewyn40View &) override { return false; }
    bool OnToolSetCursor(CLacewyn40View &) override { return false; }
    bool takeAll = false;
    int downs = 0, doubleClicks = 0;
    unsigned lastFlags = 0;
};

// Shape -1 means switched off; from 0 up the selection is on. Releases are not counted.
class FakeSelection : public ViewSelection {
public:
    bool IsOn() const override { return shape >= 0; }
    int Shape() const override { return shape; }
    void OnMouseDown(unsigned, QPoint, CLacewyn40View &) override { ++downs; }
    void OnMouseUp(unsigned, QPoint, CLacewyn40View &) override {}
    void OnMouseMove(unsigned, QPoint, CLacewyn40View &) override { ++moves; }
    void OnDoubleClick(unsigned, QPoint, CLacewyn40View &) override { ++doubleClicks; }
    void SetView(CLacewyn40View *) override {}
    int shape = -1;
    int downs = 0, moves = 0, doubleClicks = 0;
};

// SetRulerMetrics and SetRulerFactor write the same scale, so a test sees whichever came later.
// ShowRulers keeps its history, which also tells whether it was called at all.
class FakeFrame : public ViewFrame {
public:
    void ShowRulers(bool show) override { shown.push_back(show); }
    void SetRulerMetrics(int w, int h, unsigned, int u, double s, int, int) override {
        width = w, height = h, units = u, scale = s;
    }
    void SetRulerFactor(double s) override { scale = s; }
    void SetRulerOrigin(int x, int) override { originX = x; }
    void RedrawRulers() override { ++redraws; }
    void TrackRulerMarks(int, int) override {}
    void EnableBars(bool) override {}
    std::vector<bool> shown;
    int width = 0, height = 0, units = -1, originX = 0, redraws = 0;
    double scale = 0;
};

class ViewTest : public ::testing::Test {
protected:
    // A chart of columns x rows cells of 16 pixels in a 300 x 200 view at 1:1.
    void Open(int columns, int rows) {
        doc = std::make_unique<CLacewyn40Doc>();
        doc->SetUi(&ui);
        auto layer = std::make_unique<CLayer>(columns, rows);
        layer->current = 1;
        doc->m_layers.push_back(std::move(layer));
        // The planes come from the document's own layer, so the layer has to be in place first.
        doc->m_pStitchImage = doc->m_layers[0]->first;
        doc->m_pSecondPlane = doc->m_layers[0]->second;
        doc->m_nDisplayMode = DISPLAY_BLOCKS;
        ShowView(nullptr);
        view->ActualSize();
    }

    // A picture of width x height in four quadrants, shown in display mode 0 (or edited) as a
    // picture load leaves it: the view brought up to date, at the initial zoom.
    void OpenPicture(int width, int height, bool editing, PictureDisplay *display) {
        doc = std::make_unique<CLacewyn40Doc>();
        doc->SetUi(&ui);
        doc->m_nDisplayMode = DISPLAY_PICTURE;
        ShowView(display);
        WAPtr picture = testing_support::QuadrantPicture(width, height);
        // The two pictures have swapped sides to tell them apart: had the view used the project's
        // picture, the canvas would be 144 x 192 instead of 192 x 144.
        if (editing) {
            // The project's picture stays as it was; the view shows the edited one.
            doc->m_pPicture = testing_support::QuadrantPicture(height, width);
            doc->m_bPictureEditing = 1;
            doc->m_pEditedPicture = std::move(picture);
        } else {
            doc->m_pPicture = std::move(picture);
        }
        view->OnInitialUpdate();
    }

    void ShowView(PictureDisplay *display) {
        view = std::make_unique<CLacewyn40View>(*doc, ViewServices{&tools, &selection, &frame, display});
        ui.view = view.get();
        // Scroll bars take their share of this size, so the viewport can be smaller.
        view->resize(300, 200);
        view->show();
    }

    // RGB32 pixels read back with full alpha, so they compare equal to qRgb values.
    QImage Shot() const { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The buttons argument is the state after the event: a press includes its button, a release no
    // longer does, and a move has NoButton as its cause.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }

    // The order matters: the application comes first, and since members are destroyed in reverse,
    // the view goes before the document and the fakes it was given.
    Widgets widgets;
    ChartTestApp t;
    FakeDocumentUi ui;
    FakeTools tools;
    FakeSelection selection;
    FakeFrame frame;
    std::unique_ptr<CLacewyn40Doc> doc;
    std::unique_ptr<CLacewyn40View> view;
};

TEST_F(ViewTest, AnUntakenPressPans) {
    Open(100, 80);
    ASSERT_EQ(view->GetScrollPosition(), QPoint(0, 0));
    // The canvas is 1600 x 1280, larger than the window both ways. Tools and selection leave the
    // press alone, so the view pans.
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(view->IsPanning());
    Mouse(QEvent::MouseMove, {50, 70}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(view->GetScrollPosition(), QPoint(50, 30));
    // The view's own position and the bar's value are separate, so both are checked.
    EXPECT_EQ(view->horizontalScrollBar()->value(), 50);
    Mouse(QEvent::MouseButtonRelease, {50, 70}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view->IsPanning());
    // A tool that takes the press leaves the canvas where it is.
    tools.takeAll = true;
    // The view captures nothing here, so the following move of 100 pixels changes nothing.
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {0, 0}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(view->GetScrollPosition(), QPoint(50, 30));
}

TEST_F(ViewTest, PanningDoesNotMoveAlongAnUnscrollableAxis) {
    Open(100, 5); // 1600 x 80: only the width scrolls
    const int centredY = view->GetScrollPosition().y();
    // An axis that fits is centred, which shows as a negative position.
    EXPECT_LT(centredY, 0);
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {60, 20}, Qt::NoButton, Qt::LeftButton);
    // Across, 100 - 60 = 40. Down, the 80 pixels of the drag are dropped and the centring stays.
    EXPECT_EQ(view->GetScrollPosition(), QPoint(40, centredY));
}

TEST_F(ViewTest, PolygonSelectionGetsMovesWithoutAButton) {
    Open(20, 20);
    selection.shape = 0;
    // A rectangle needs a held button, so a free move is not passed on to it.
    Mouse(QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(selection.moves, 0);
    selection.shape = 2;
    Mouse(QEvent::MouseMove, {12, 10}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(selection.moves, 1);
}

TEST_F(ViewTest, DoubleClickNeverReachesThePressHandler) {
    Open(20, 20);
    selection.shape = 1;
    // The fake tools count the double click but refuse it, so it goes on to the selection, while
    // neither press counter moves.
    Mouse(QEvent::MouseButtonDblClick, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(tools.doubleClicks, 1);
    EXPECT_EQ(tools.downs, 0);
    EXPECT_EQ(selection.downs, 0);
    EXPECT_EQ(selection.doubleClicks, 1);
}

TEST_F(ViewTest, SelectionShapesShowTheViewsOwnCursors) {
    Open(20, 20);
    std::vector<QImage> images;
    for (int shape = 0; shape <= 5; ++shape) {
        selection.shape = shape;
        // A move makes the view choose its cursor again for the new shape.
        Mouse(QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
        const QCursor cursor = view->viewport()->cursor();
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << shape;
        const QImage image = cursor.pixmap().toImage();
        EXPECT_EQ(image.size(), QSize(16, 16)) << shape;
        // Black ink on a white rim, transparent around it.
        EXPECT_EQ(qAlpha(image.pixel(15, 15)), 0) << shape;
        images.push_back(image);
    }
    EXPECT_EQ(images[2], images[3]); // polygon and freehand share one
    // Shape 3 is left out because it shares its image with 2. The other five must differ pairwise;
    // a == b covers an image compared with itself.
    for (int a : {0, 1, 2, 4, 5})
        for (int b : {0, 1, 2, 4, 5})
            EXPECT_EQ(a == b, images[size_t(a)] == images[size_t(b)]) << a << " " << b;
    // With the selection off the view unsets its cursor, and the inherited arrow shows.
    selection.shape = -1;
    Mouse(QEvent::MouseMove, {11, 10}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ViewTest, MouseFlagsKeepTheProgramsValues) {
    // The bits are 1 for left, 2 for right, 4 for Shift and 8 for Control; together they make 15.
    EXPECT_EQ(MouseFlags(Qt::LeftButton, Qt::NoModifier), 1u);
    EXPECT_EQ(MouseFlags(Qt::RightButton, Qt::ShiftModifier), 2u | 4u);
    EXPECT_EQ(MouseFlags(Qt::LeftButton | Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier), 15u);
}

TEST_F(ViewTest, SkinnedBackgroundScrollsWithTheCanvasAtNegativePositions) {
    Open(5, 5); // 80 x 80, centred
    const QPoint scroll = view->GetScrollPosition();
    ASSERT_LT(scroll.x(), 0);
    // The sides differ and each pixel has its own colour, so a shift along either axis shows.
    QImage tile(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            tile.setPixel(x, y, qRgb(x * 30, y * 50, 99));
    view->SetBackgroundTile(tile);
    const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The points lie in the margin around the centred canvas, where the tiles are visible.
    const QPoint samples[] = {{0, 0}, {3, 4}, {11, 2}, {2, 150}, {290, 190}, {250, 33}};
    for (const QPoint p : samples) {
        // The % operator keeps the sign, so 7 and 5 are added before the second % below. With a
        // scroll of -110, x = 3 gives -107 % 7 = -2, then 5: tile column 5.
        const QPoint in((p.x() + scroll.x()) % 7 + 7, (p.y() + scroll.y()) % 5 + 5);
        EXPECT_EQ(shot.pixel(p), tile.pixel(in.x() % 7, in.y() % 5)) << p.x() << "," << p.y();
    }
}

TEST_F(ViewTest, ZoomCommands) {
    Open(100, 100); // 1600 x 1600
    // Each step doubles the numerator: 2000, 4000, 8000 and, with the fourth, 16000. The fifth is
    // refused, so it beeps and the zoom stays.
    view->ZoomIn();
    view->ZoomIn();
    view->ZoomIn();
    EXPECT_EQ(ui.beeps, 0);
    view->ZoomIn(); // 25600 x 25600 is allowed
    view->ZoomIn(); // 51200 is not
    EXPECT_EQ(ui.beeps, 1);
    int num = 0, den = 0;
    view->GetZoom(&num, &den);
    EXPECT_EQ(num, 16000);
    const QSize client = view->viewport()->size();
    view->FitInWindow();
    view->GetZoom(&num, &den);
    // The shorter side decides and the division drops the fraction: a side of 200 would give 1000
    // * 200 / 1600 = 125.
    EXPECT_EQ(num, 1000 * std::min(client.width(), client.height()) / 1600);
}

TEST_F(ViewTest, RulerCommands) {
    Open(100, 80);
    AppOptions &options = t.app.Options();
    // The option starts out on, so the first toggle hides the rulers.
    view->OnViewRulers();
    EXPECT_EQ(options.rulersShow, 0);
    EXPECT_EQ(frame.shown.back(), false);
    view->OnViewRulers();
    EXPECT_EQ(options.rulersShow, 1);
    EXPECT_EQ(frame.shown.back(), true);
    EXPECT_EQ(frame.width, 1600);
    EXPECT_DOUBLE_EQ(frame.scale, 1.0);
    view->ZoomIn();
    EXPECT_DOUBLE_EQ(frame.scale, 0.5); // canvas pixels at 1:1 per screen pixel
    view->OnRulerUnits(2);
    EXPECT_EQ(options.rulersUnits, 2);
    // Unit 2 is not copied to the preferred units, which keep their 0.
    EXPECT_EQ(options.prefUnits, 0);
    EXPECT_EQ(frame.units, 2);
    view->OnRulerUnits(1);
    EXPECT_EQ(options.prefUnits, 1);
    EXPECT_EQ(frame.units, 1);
    EXPECT_TRUE(view->HasContent());
}

TEST_F(ViewTest, ScrollBaseMovesItsOwnPosition) {
    Open(5000, 10); // 80000 pixels wide
    // The horizontal code sits in the low byte and the vertical one above it, as << binds tighter
    // than |. The position 40000 is more than a signed 16-bit value can hold.
    EXPECT_TRUE(view->OnScroll(SB_THUMBTRACK | SB_NONE << 8, 40000, true));
    EXPECT_EQ(view->GetScrollPosition().x(), 40000);
    EXPECT_FALSE(view->OnScroll(SB_THUMBPOSITION | SB_NONE << 8, 0, true));
    EXPECT_TRUE(view->ScrollToPosition(100, 0, false));
    EXPECT_EQ(view->GetScrollPosition().x(), 100);
    EXPECT_EQ(view->horizontalScrollBar()->value(), 100);
    view->OnScroll(SB_PAGEDOWN | SB_NONE << 8, 0, true);
    // A page is a tenth of the 80000 pixels, and a line is a tenth of a page.
    EXPECT_EQ(view->GetScrollPosition().x(), 100 + 8000);
    view->OnScroll(SB_LINEUP | SB_NONE << 8, 0, true);
    EXPECT_EQ(view->GetScrollPosition().x(), 100 + 8000 - 800);
    EXPECT_TRUE(view->HasEnabledScrollBar());
    // With its bar disabled the axis refuses to scroll, so the position stays.
    view->horizontalScrollBar()->setEnabled(false);
    EXPECT_FALSE(view->OnScroll(SB_LINEDOWN | SB_NONE << 8, 0, true));
    EXPECT_EQ(view->GetScrollPosition().x(), 100 + 8000 - 800);
}

QRgb Rgb(const testing_support::Bgr &c) {
    // Blue comes first in the array, so the indexes run backwards.
    return qRgb(c[2], c[1], c[0]);
}

TEST_F(ViewTest, PicturesAreDrawnUprightWhereTheInitialZoomPutsThem) {
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "picture editing" : "initial picture");
        ProgramPictureDisplay display;
        // 1:2 makes it 192 x 144, centred in the view without scroll bars.
        OpenPicture(384, 288, editing, &display);
        int num = 0, den = 0;
        view->GetZoom(&num, &den);
        EXPECT_EQ(QPoint(num, den), QPoint(1000, 2000));
        EXPECT_EQ(view->GetTotalSize(), QSize(192, 144));
        // A centred canvas has minus its drawing offset as position; turning the sign gives its
        // top left corner in the window.
        const QPoint origin = -view->GetScrollPosition();
        EXPECT_GT(origin.x(), 0);
        EXPECT_GT(origin.y(), 0);
        const QImage shot = Shot();
        using namespace testing_support;
        // The points are measured from the canvas corner: the middles of the four quadrants, 96 x
        // 72 each, then the first and last pixel. A picture drawn upside down would swap the top
        // and bottom colours.
        const struct {
            QPoint at;
            Bgr colour;
        } samples[] = {{{48, 36}, kTopLeft},       {{144, 36}, kTopRight}, {{48, 108}, kBottomLeft},
                       {{144, 108}, kBottomRight}, {{0, 0}, kTopLeft},     {{191, 143}, kBottomRight}};
        for (const auto &sample : samples)
            EXPECT_EQ(shot.pixel(origin + sample.at), Rgb(sample.colour))
                << sample.at.x() << "," << sample.at.y();
        // One pixel outside the corner must be background, which pins the canvas edge.
        EXPECT_EQ(shot.pixel(origin - QPoint(1, 1)), view->palette().color(QPalette::Button).rgb());
    }
}

// Every pixel of a paint is defined, also where no renderer draws the canvas.
TEST_F(ViewTest, ACanvasNobodyDrawsIsWhite) {
    // With no picture display nothing draws the picture, so the white fill beneath must show.
    // Sampling takes one pixel in seven each way.
    OpenPicture(384, 288, false, nullptr);
    const QImage shot = Shot();
    const QPoint origin = -view->GetScrollPosition();
    for (int y = 0; y < 144; y += 7)
        for (int x = 0; x < 192; x += 7)
            ASSERT_EQ(shot.pixel(origin + QPoint(x, y)), qRgb(255, 255, 255)) << x << "," << y;
}

TEST_F(ViewTest, DocumentUpdatesRenewRulersAndScrollSizes) {
    doc = std::make_unique<CLacewyn40Doc>();
    doc->SetUi(&ui);
    doc->m_nDisplayMode = DISPLAY_PICTURE;
    ShowView(nullptr);
    view->InitialZoom();
    // Without a picture the document has no size, so there is nothing to scroll.
    ASSERT_EQ(view->GetTotalSize(), QSize(0, 0));
    // A load puts a picture in, then updates the views.
    doc->m_pPicture = testing_support::QuadrantPicture(1024, 800);
    view->OnUpdate();
    // 1024 * 1000 / 2000 = 512, and 800 gives 400. Both exceed the window, so the canvas is not
    // centred.
    EXPECT_EQ(view->GetTotalSize(), QSize(512, 400));
    EXPECT_EQ(view->GetScrollPosition(), QPoint(0, 0)) << "drawn from the top left, with scroll bars";
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    ASSERT_FALSE(frame.shown.empty());
    EXPECT_TRUE(frame.shown.back());
    EXPECT_EQ(QSize(frame.width, frame.height), QSize(1024, 800));
    // 1024 document pixels over 512 on screen.
    EXPECT_DOUBLE_EQ(frame.scale, 2.0);
}

TEST_F(ViewTest, AWheelNotchScrollsThreeLines) {
    Open(100, 80); // 1600 x 1280: a line is 16 pixels across and 12 down
    // A line is a hundredth of the canvas: 1600 gives 16, and 1280 gives 12 with the fraction
    // dropped.
    ASSERT_EQ(view->LineSize(), QSize(16, 12));
    // The number of lines is a system setting, so it is read rather than fixed at three.
    const int lines = QApplication::wheelScrollLines();
    auto turn = [this](QPoint angle) {
        const QPointF at(50, 50);
        // The pixel delta is empty, so the angle counts; a notch is 120 units.
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    };
    turn({0, -120});
    EXPECT_EQ(view->GetScrollPosition(), QPoint(0, lines * 12));
    EXPECT_EQ(view->verticalScrollBar()->value(), lines * 12);
    turn({0, -60}); // half a notch waits for the other half
    EXPECT_EQ(view->GetScrollPosition(), QPoint(0, lines * 12));
    turn({0, -60});
    EXPECT_EQ(view->GetScrollPosition(), QPoint(0, 2 * lines * 12));
    turn({120, 0}); // a tilt scrolls sideways, and not before the left edge
    EXPECT_EQ(view->GetScrollPosition(), QPoint(0, 2 * lines * 12));
    // Two notches the other way: twice the lines, now with the line width of 16.
    turn({-240, 0});
    EXPECT_EQ(view->GetScrollPosition(), QPoint(2 * lines * 16, 2 * lines * 12));
}

// The navigator's frame follows every zoom and every move of a scroll bar.
TEST_F(ViewTest, TheOpenNavigatorFollowsZoomAndScrollBars) {
    Open(100, 80);
    testing_support::FakeChartFrame chartFrame;
    doc->m_pFrame = &chartFrame;
    view->ZoomIn();
    // The zoom asks for a refresh here too, but a closed navigator gets no update.
    EXPECT_EQ(chartFrame.navigatorUpdates, 0) << "closed";
    chartFrame.open[Palette::Navigator] = true;
    view->ZoomOut();
    EXPECT_EQ(chartFrame.navigatorUpdates, 1);
    // Moves the bar itself by one line, which must reach both the view's position and the
    // navigator.
    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view->GetScrollPosition().y(), 12);
    EXPECT_EQ(chartFrame.navigatorUpdates, 2);
    // chartFrame ends with this test body, before the fixture's view and document, so the document
    // must not keep its address.
    doc->m_pFrame = nullptr;
}

} // namespace
} // namespace lacewyn
