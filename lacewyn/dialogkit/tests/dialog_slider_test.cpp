/*
 * Checks the slider's conversions between value and position, its ticks, and the scroll reports it
 * sends for mouse and keys. Prepare comes first in each test because the thumb size, on which the
 * positions depend, is taken from the skin when the slider is painted. Most tests use a width of
 * 234, which leaves 200 columns of travel for the 34-column thumb.
 */
#include "kit_test_support.h"

#include <lacewyn/dialogkit/dialog_slider.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace lacewyn::test {
namespace {

using DialogSliderTest = LookTest;
LACEWYN_BOTH_LOOKS(DialogSliderTest);

// A shown slider of the width, with its thumb size taken at the first paint.
void Prepare(CDlgSlider &slider, int width, int minimum, int maximum, int value) {
    // The range goes first, because setValue clamps to the range in force.
    slider.setRange(minimum, maximum);
    slider.setValue(value);
    slider.resize(width, 30);
    Grab(slider);
}

TEST_P(DialogSliderTest, ThumbSitsHalfWayAtTheMiddleValue) {
    CDlgSlider slider;
    Prepare(slider, 234, 10, 20, 15);
    ASSERT_EQ(slider.ThumbSize(), QSize(34, 12));
    // 15 is half way from 10 to 20, so the thumb's left edge is at 200 / 2 = 100.
    EXPECT_EQ(slider.ThumbX(), 100);
    const QImage image = Grab(slider);
    EXPECT_EQ(image.pixel(100 + 17, 15 + 6), Skin(kSkinSliderThumb).pixel(17, 6));
}

// With equal ends the value span is 0 and must not be divided by. The thumb stays at the left, and
// the single tick stands under its middle, column 17, one pixel wide.
TEST_P(DialogSliderTest, EmptyRangeAndSingleTickDraw) {
    CDlgSlider slider;
    slider.setTickPosition(QSlider::TicksAbove);
    slider.setTickInterval(100);
    Prepare(slider, 200, 5, 5, 5);
    EXPECT_EQ(slider.ThumbX(), 0);
    EXPECT_EQ(slider.TickCount(), 1);
    EXPECT_EQ(slider.TickX(0, 1), 17);
    const QImage image = Grab(slider);
    EXPECT_EQ(image.pixel(17, 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(18, 2), qRgb(255, 255, 255));
}

TEST_P(DialogSliderTest, TicksSpreadAlongTheChannel) {
    CDlgSlider slider;
    slider.setTickPosition(QSlider::TicksAbove);
    slider.setTickInterval(5);
    Prepare(slider, 234, 0, 20, 0);
    // 0, 5, 10, 15 and 20 make five ticks. They run from thumb centre to thumb centre, column 17
    // to 217, in steps of 50.
    ASSERT_EQ(slider.TickCount(), 5);
    EXPECT_EQ(slider.TickX(0, 5), 17);
    EXPECT_EQ(slider.TickX(4, 5), 17 + 200);
}

TEST_P(DialogSliderTest, ValueUnderTheMouseIsClamped) {
    CDlgSlider slider;
    Prepare(slider, 234, 0, 100, 0);
    struct Case {
        int x;
        int value;
    };
    // The pointer is taken as the thumb's centre: x = 117 is 100 columns past 17, half of 200, so
    // the value is 50. Positions beyond the ends give the end values.
    for (Case c : {Case{17, 0}, Case{117, 50}, Case{217, 100}, Case{0, 0}, Case{400, 100}})
        EXPECT_EQ(slider.ValueAt(c.x), c.value) << c.x;
    slider.resize(20, 30); // no wider than the thumb
    // There is no travel left here, and the minimum is returned.
    EXPECT_EQ(slider.ValueAt(10), 0);
}

TEST_P(DialogSliderTest, MouseAndKeysReportScrolls) {
    CDlgSlider slider;
    Prepare(slider, 234, 0, 100, 0);
    QSignalSpy scrolls(&slider, &CDlgSlider::scrolled);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(117, 20));
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(217, 20));
    ASSERT_EQ(scrolls.count(), 2);
    EXPECT_EQ(scrolls.at(0), (QList<QVariant>{TB_THUMBPOSITION, 50}));
    EXPECT_EQ(scrolls.at(1), (QList<QVariant>{TB_ENDTRACK, 100}));
    // The release reports 100 for its own position, yet the slider's value stays at the pressed
    // 50, and the key then steps from 50 to 51.
    EXPECT_EQ(slider.value(), 50);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&slider, &right);
    ASSERT_EQ(scrolls.count(), 3);
    EXPECT_EQ(scrolls.at(2), (QList<QVariant>{TB_THUMBPOSITION, 51}));
}

} // namespace
} // namespace lacewyn::test
