/*
 * Checks the rulers by their pixels and their state: the mark-inverting function alone on an
 * image, then a whole FrameRulers around a plain view widget. The widget tests share a fixture
 * that shows the rulers at 400 x 300 under a test context. They set metrics, change one thing, let
 * the event loop run and compare grabbed pictures, geometry or labels. Events have to be processed
 * between a change and its check, because widgets lay out and paint from the event loop.
 */
#include <lacewyn/rulers/frame_rulers.h>
#include <lacewyn/rulers/ruler_strip.h>

#include <testing/test_appcontext.h>

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

// Pending events run first, so a repaint or layout already asked for is in the picture. The fixed
// format matters because QImage's comparison also compares formats.
QImage Snapshot(QWidget &widget) {
    QApplication::processEvents();
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Members are built in the order they are declared: scoped_ needs context_, and rulers_ needs both
// the view and the context in place.
class RulerWidgets : public testing::Test {
protected:
    RulerWidgets()
        : context_(kStandardLook, {{149, "cm"}, {155, "in"}, {152, "st"}, {154, "pls"}}), scoped_(context_) {
        view_->setMinimumSize(200, 150);
        rulers_.resize(400, 300);
        rulers_.show();
        QApplication::processEvents();
    }

    // A failed ASSERT_TRUE returns from this helper only; the calling test is marked failed but
    // runs on.
    void ShowMetrics(int units) {
        ASSERT_TRUE(rulers_.SetMetrics(1000, 800, 0x00600060, units, 1.0, 0, 0));
        rulers_.Show(true);
        QApplication::processEvents();
    }

    TestAppContext context_;
    ScopedApp scoped_;
    QWidget *view_ = new QWidget;
    FrameRulers rulers_{view_};
};

TEST(RulerMark, InvertedTwiceLeavesTheStripUnchanged) {
    QImage strip(300, kRulerThickness, QImage::Format_RGB32);
    // Each column and row gets its own colour pattern, so a mark in the wrong place would show.
    // Column 42 holds red 42 and blue 200, which inversion turns into 213 and 55.
    for (int x = 0; x < strip.width(); ++x)
        for (int y = 0; y < strip.height(); ++y)
            strip.setPixel(x, y, qRgb(x % 256, y * 10, 200));
    const QImage original = strip.copy();
    {
        // The painter lives in its own block so that it has ended before the pixels are read.
        QPainter painter(&strip);
        InvertRulerMark(painter, Qt::Horizontal, 42, kRulerThickness);
    }
    EXPECT_NE(strip, original);
    // The mask drops the top byte, which is opaque in both pictures and which the complement would
    // turn to 0.
    for (int y = 0; y < strip.height(); ++y)
        EXPECT_EQ(strip.pixel(42, y) & 0xFFFFFF, ~original.pixel(42, y) & 0xFFFFFF);
    EXPECT_EQ(strip.pixel(41, 3), original.pixel(41, 3));
    {
        QPainter painter(&strip);
        InvertRulerMark(painter, Qt::Horizontal, 42, kRulerThickness);
    }
    EXPECT_EQ(strip, original);
}

TEST_F(RulerWidgets, ShownRulersMoveTheViewInByTheirThickness) {
    ShowMetrics(kRulerCentimetres);
    EXPECT_EQ(view_->geometry().topLeft(), QPoint(kRulerThickness, kRulerThickness));
    EXPECT_FALSE(rulers_.Horizontal().Pixmap().isNull());
    EXPECT_EQ(rulers_.Corner().Label(), QStringLiteral("cm"));

    rulers_.Show(false);
    QApplication::processEvents();
    EXPECT_EQ(view_->geometry().topLeft(), QPoint(0, 0));
    EXPECT_TRUE(rulers_.Horizontal().Pixmap().isNull());
    EXPECT_TRUE(rulers_.Vertical().Pixmap().isNull());

    // No new SetMetrics call comes before this: the metrics given earlier must survive hiding.
    rulers_.Show(true);
    QApplication::processEvents();
    EXPECT_EQ(view_->geometry().topLeft(), QPoint(kRulerThickness, kRulerThickness));
}

TEST_F(RulerWidgets, MarkFollowsTheMouseOnlyOverTheCanvas) {
    ShowMetrics(kRulerInches);
    RulerStrip &strip = rulers_.Horizontal();
    // Taken before any tracking, so it serves both as the base for the inverted pixel and as the
    // picture that must come back.
    const QImage clean = Snapshot(strip);

    rulers_.TrackMarks(50, 40);
    EXPECT_EQ(strip.Mark(), 50);
    EXPECT_EQ(rulers_.Vertical().Mark(), 40);
    const QImage marked = Snapshot(strip);
    EXPECT_NE(marked, clean);
    EXPECT_EQ(marked.pixel(50, 2) & 0xFFFFFF, ~clean.pixel(50, 2) & 0xFFFFFF);

    // Outside the canvas span: no mark, and the strip is as it was.
    rulers_.TrackMarks(strip.Layout().last + 5, 40);
    EXPECT_EQ(strip.Mark(), -1);
    EXPECT_EQ(Snapshot(strip), clean);

    rulers_.TrackMarks(60, 40);
    EXPECT_EQ(strip.Mark(), 60);
}

TEST_F(RulerWidgets, RefusedMetricsKeepTheRulerAsItWas) {
    ShowMetrics(kRulerCentimetres);
    const QImage before = Snapshot(rulers_.Horizontal());
    // One call has a zero upper half in its packed third argument, the other a fifth argument of
    // 0.0. Both ask for inches, so a refused call that stored part of its input would change the
    // units checked below.
    EXPECT_FALSE(rulers_.SetMetrics(1000, 800, 0x00000060, kRulerInches, 1.0, 0, 0));
    EXPECT_FALSE(rulers_.SetMetrics(1000, 800, 0x00600060, kRulerInches, 0.0, 0, 0));
    // Forces a repaint, so that wrongly stored values would become visible.
    rulers_.Redraw();
    EXPECT_EQ(Snapshot(rulers_.Horizontal()), before);
    EXPECT_EQ(rulers_.Metrics().units, kRulerCentimetres);
}

TEST_F(RulerWidgets, CornerNamesTheUnit) {
    const struct {
        int units;
        bool chart;
        const char *label;
    } cases[] = {{kRulerCentimetres, false, "cm"},
                 {kRulerInches, false, "in"},
                 {kRulerStitches, true, "st"},
                 {kRulerStitches, false, "pls"}};
    for (const auto &c : cases) {
        // The stitch unit has two labels, "st" with chart mode on and "pls" with it off, so the
        // mode is set before the metrics.
        rulers_.SetChartMode(c.chart, {16, 16});
        ShowMetrics(c.units);
        rulers_.Redraw();
        EXPECT_EQ(rulers_.Corner().Label(), QString::fromLatin1(c.label));
    }
}

TEST_F(RulerWidgets, UnitsAloneShowAtTheNextRedraw) {
    ShowMetrics(kRulerCentimetres);
    rulers_.SetUnitsOnly(kRulerInches);
    // The old label has to stay until Redraw, although the units have already been set.
    EXPECT_EQ(rulers_.Corner().Label(), QStringLiteral("cm"));
    rulers_.Redraw();
    EXPECT_EQ(rulers_.Corner().Label(), QStringLiteral("in"));
}

} // namespace
} // namespace lacewyn
