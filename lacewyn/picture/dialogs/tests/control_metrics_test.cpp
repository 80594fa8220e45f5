/*
 * Checks the drop-down width of a combo box and the toolbar hit test against real Qt widgets,
 * computing the expected values from the application font and the laid-out button geometry instead
 * of fixed pixels.
 */
#include <lacewyn/picture/dialogs/control_metrics.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

class ControlMetricsTest : public ::testing::Test {
protected:
    int argc_ = 1;
    char name_[20] = "control_metrics";
    char *argv_[1] = {name_};
    // QApplication keeps references to argc and argv, so those members are declared first and
    // outlive it.
    QApplication app_{argc_, argv_};
};

TEST_F(ControlMetricsTest, ComboDropWidthFitsTheWidestItem) {
    QComboBox combo;
    // An empty list falls back to a width of 200.
    EXPECT_EQ(lacewyn::ComboDropWidth(combo, 7), 200);
    combo.addItems({QStringLiteral("ab"), QStringLiteral("a much longer item"), QStringLiteral("c")});
    const QFontMetrics metrics(QApplication::font());
    // The widest text is measured with two trailing spaces, then 17 is added.
    EXPECT_EQ(lacewyn::ComboDropWidth(combo, 7),
              metrics.horizontalAdvance(QStringLiteral("a much longer item  ")) + 17);
}

TEST_F(ControlMetricsTest, ToolbarHitTestFindsTheButtonUnderThePoint) {
    QToolBar bar;
    for (const char *text : {"one", "two", "three"})
        bar.addAction(QString::fromLatin1(text));
    bar.adjustSize();
    bar.show();
    const QRect second = bar.actionGeometry(bar.actions()[1]);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(lacewyn::ToolbarHitTest(bar, 0, 3, second.center().x(), second.center().y()), 1);
    // The same point misses when the search starts at index 2, past the button at index 1.
    EXPECT_EQ(lacewyn::ToolbarHitTest(bar, 2, 5, second.center().x(), second.center().y()), -1);
    EXPECT_EQ(lacewyn::ToolbarHitTest(bar, 0, 3, -50, -50), -1);
}

} // namespace
